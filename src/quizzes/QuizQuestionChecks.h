#pragma once

// The checks both quiz screens make on one question before it goes into a quiz: the
// creator's Add to Quiz, and the editor's Add to Quiz and Save Changes.

#include "QuizFile.h"

#include <QString>

class QuizQuestionChecks
{
public:
    // The gathered messages, in field order (question, answers 1 to 4, the number of the
    // correct answer), each ending with a blank; empty when the question may be stored. A
    // box is empty only when it holds no character at all; the underscore test runs only on
    // a box that is not empty. A character the quiz file cannot hold is refused, naming it.
    static QString fieldMessages(const QuizFile::Entry &entry);

    // The question as it is stored: every line break (a pasted one, or one Enter left)
    // becomes one blank, so a question is always one record of the file. The answers are
    // one-line boxes, but text can be pasted into them too, so they go through it as well.
    static QuizFile::Entry oneLine(const QuizFile::Entry &entry);

    // Where the first line break of a question box's text stands, or -1: Enter in a question
    // box takes out the first break of the text, wherever it is.
    static qsizetype firstLineBreak(const QString &text);
};
