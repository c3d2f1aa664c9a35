/*
 * Checks and prepares one question before it is stored. oneLine turns every line break in the text
 * fields into a blank, and fieldMessages then gathers a message for each field that is empty or
 * holds "_" or a bad number, plus at most one message about a character the file cannot hold.
 * firstLineBreak finds the break that Enter left in a question box.
 */
#include "QuizQuestionChecks.h"

#include "lists/SpellingWordChecks.h"
#include "platform/files/TextFile.h"

QString QuizQuestionChecks::fieldMessages(const QuizFile::Entry &e)
{
    const QChar underscore(QLatin1Char('_'));
    QString text;
    // An empty question and an answer 3 holding "_" give "Please enter a question. Answer 3 cannot
    // contain an underscore. ".
    if (e.question.isEmpty())
        text += QStringLiteral("Please enter a question. ");
    else if (e.question.contains(underscore))
        text += QStringLiteral("The question cannot contain an underscore. ");

    const QString *const answers[] = {&e.answer1, &e.answer2, &e.answer3, &e.answer4};
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        if (answers[i]->isEmpty())
            text += QStringLiteral("Please enter an answer %1. ").arg(n);
        else if (answers[i]->contains(underscore))
            text += QStringLiteral("Answer %1 cannot contain an underscore. ").arg(n);
    }

    if (e.correct.isEmpty())
        text += QStringLiteral("Please enter the number of the correct answer. ");
    else if (e.correct != QLatin1String("1") && e.correct != QLatin1String("2") &&
             e.correct != QLatin1String("3") && e.correct != QLatin1String("4"))
        text += QStringLiteral("The number of the correct answer must be 1,2,3 or 4. ");

    // The quiz file is 8-bit text: a character it cannot hold is refused, never replaced, and
    // so is a pasted control character, which would make the quiz unreadable as text.
    for (int i = 0; i < 5; ++i) {
        const QString box =
            i == 0 ? QStringLiteral("question") : QStringLiteral("answer %1").arg(i);
        const QString &value = i == 0 ? e.question : *answers[i - 1];
        if (const QString why = TextFile::refusedCharacter(box, value); !why.isEmpty()) {
            text += why + QLatin1Char(' ');
            break;
        }
    }
    return text;
}

QuizFile::Entry QuizQuestionChecks::oneLine(const QuizFile::Entry &e)
{
    // The correct number passes through unchanged; fieldMessages then judges it exactly as typed.
    return {SpellingWordChecks::oneLine(e.question), SpellingWordChecks::oneLine(e.answer1),
            SpellingWordChecks::oneLine(e.answer2),  SpellingWordChecks::oneLine(e.answer3),
            SpellingWordChecks::oneLine(e.answer4),  e.correct};
}

qsizetype QuizQuestionChecks::firstLineBreak(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Carriage return and line feed are caught, along with the Unicode line and paragraph
        // separators (U+2028 and U+2029).
        if (c == u'\n' || c == u'\r' || c == QChar(0x2029) || c == QChar(0x2028))
            return i;
    }
    return -1;
}
