#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// An arithmetic quiz: the file "MathList\<name>" of the data folder, one question per line:
//   question "_" answer "@" words CR LF
// The question is as the author typed it with its blanks removed, the answer the evaluator's
// result for it (14, 3.5, .3333, 3 over 4, 2 and 1 over 2 ...), the words the question spoken
// in English. All three are computed once, when the question is added or edited; readers
// never evaluate again.
//
// Writing is atomic (a refusal or a failure leaves the old file whole) and goes to the file
// the game finds, whatever the case of the name it was given. Errors are RuntimeErrors whose
// description names the file (see lists/ListFile.h for the numbers).
class MathQuizFile
{
public:
    struct Entry
    {
        QString question;
        QString answer;
        QString words;

        bool operator==(const Entry &o) const = default;
    };

    // The entry for a question as the author typed it: its answer from EvaluateQuestion, its
    // words from QuestionToWords, the question with every blank removed. Nothing when the
    // question does not evaluate; evalError (when given) then receives the evaluator's code
    // for ShowEvalError.
    static std::optional<Entry> makeEntry(const QString &typed, QString *evalError = nullptr);

    // The record of one question without its line end: question "_" answer "@" words.
    static QString buildRecord(const Entry &entry);

    // The split every reader makes: the question ends at the first "_", the answer at the
    // first "@" after it, the words are the rest (further "_" and "@" included). Nothing is
    // trimmed. False when the line has no "_" (the whole line is then the question) or no "@"
    // after it (the rest is then the answer).
    static bool splitRecord(const QString &line, Entry &entry);

    // A new quiz, written whole (no questions: an empty file), and one new question at the
    // end of a quiz (a last line without its line end is ended first). Refused: a field
    // holding "_", "@", CR or LF, more than 32,767 questions.
    static void save(const QString &path, const QList<Entry> &entries);
    static void append(const QString &path, const Entry &entry);

    // The editor's list written back after a change or a deletion. Questions read from the
    // file go back as they were read, so a quiz read and rewritten is byte for byte the same.
    // Refused: a question that would not read back as itself (a "_" in the question, an "@"
    // in the answer), CR or LF anywhere, more than 32,767 questions.
    static void rewrite(const QString &path, const QList<Entry> &entries);

    // The editor's reader: one entry per line. Each line that splitRecord cannot read whole
    // adds a sentence to problems (when given) naming the line by its number.
    static QList<Entry> readForEdit(const QString &path, QStringList *problems = nullptr);

    // Every line of the file for the game, unparsed: blank lines included, a line end after
    // the last line adds no empty item, an empty file gives no lines. Throws RuntimeError on
    // any failure (53 missing, 75 a folder or not text, 6 over 32,767 lines, 7 over 16 MB ...)
    // with a description that names the file.
    static QStringList readForPlay(const QString &path);
};
