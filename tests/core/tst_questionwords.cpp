/*
 * Checks how a typed question is read aloud, and which message box each evaluator error code
 * shows. The question rows pin down the operator words, including "over" for "|" and "to the power
 * of" for E or e. Blanks in the question are dropped, and the numbers are spelled as NumberToWords
 * spells them. The error rows run ShowEvalError against a scripted dialog layer, so the box is
 * recorded instead of shown and each field can be compared.
 */
#include "core/EvalMessages.h"
#include "core/Evaluator.h"
#include "core/QuestionWords.h"
#include "platform/ui/Dialogs.h"

#include <QtTest>

// The question in words, and the message for each eval error code.
class TestQuestionWords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Blanks in the expected words are exact. A minus sign after an operator becomes " minus "
    // with its own blank, so "5*-3" has two blanks, and "%" becomes " percent " with a trailing
    // blank. Brackets stay as characters, joined straight to the words inside them.
    void questionToWords_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("words");
        // Worked examples.
        QTest::newRow("5*6") << "5*6"
                             << "five multiplied by six";
        QTest::newRow("8/2") << "8/2"
                             << "eight divided by two";
        QTest::newRow("1|2+1|4") << "1|2+1|4"
                                 << "one over two plus one over four";
        QTest::newRow("(2+3)*4") << "(2+3)*4"
                                 << "(two plus three) multiplied by four";
        QTest::newRow("8-2") << "8-2"
                             << "eight minus two";
        QTest::newRow("50*20%") << "50*20%"
                                << "fifty multiplied by twenty percent ";
        QTest::newRow("5*-3") << "5*-3"
                              << "five multiplied by  minus three";
        QTest::newRow("2.5*4") << "2.5*4"
                               << "two point five multiplied by four";
        // Mended: E is the power, not a letter run into the numbers ("twoEthree").
        QTest::newRow("2E3") << "2E3"
                             << "two to the power of three";
        QTest::newRow("2E-1") << "2E-1"
                              << "two to the power of  minus one";
        // Edge cases (2e3 is said as 2E3).
        QTest::newRow("blanks") << "  5 *   6 "
                                << "five multiplied by six";
        QTest::newRow("2e3") << "2e3"
                             << "two to the power of three";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("45") << "45+40"
                            << "forty five plus forty";
        QTest::newRow("brackets") << "2(3)"
                                  << "two(three)";
        QTest::newRow("negative first") << "-1|2"
                                        << " minus one over two";
    }
    void questionToWords()
    {
        QFETCH(QString, question);
        QFETCH(QString, words);
        const QString typed = question;
        QCOMPARE(QuestionToWords(question), words);
        QCOMPARE(question, typed); // by value
    }

    // Five codes have their own message. Every other code listed here, and any text that is not
    // one of the five, such as "*ERR-length" or the empty string, gets the same general message.
    void showEvalError_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        const QString general =
            QStringLiteral("Your question seems to have a problem. Please check it and try again.");
        QTest::newRow("LENGTH") << QString(EvalError::Length)
                                << "The numbers in your question are too long. Please try again "
                                   "with shorter numbers.";
        QTest::newRow("()") << QString(EvalError::Brackets)
                            << "There is a problem with your use of brackets. Please check the "
                               "question and try again.";
        QTest::newRow("%") << QString(EvalError::Percent)
                           << "There is a problem with your use of the % sign. Please check your "
                              "question and try again.";
        QTest::newRow("TOKEN") << QString(EvalError::Token)
                               << "The only characters allowed in the question are numbers and "
                                  "the following signs:   .+-*/|%()   Please check your question "
                                  "and try again.";
        QTest::newRow("2OPERATORSINAROW")
            << QString(EvalError::OperatorsInARow)
            << "There is a problem with the way you have placed the operators in the question. "
               "Please check your question and try again.";
        QTest::newRow("?") << QString(EvalError::Empty) << general;
        QTest::newRow("SIGN") << QString(EvalError::Sign) << general;
        QTest::newRow("DIV") << QString(EvalError::Division) << general;
        QTest::newRow("NUMBERTOOBIG") << QString(EvalError::NumberTooBig) << general;
        QTest::newRow("UNKNOWN") << QString(EvalError::Unknown) << general;
        QTest::newRow("anything else") << "*ERR-length" << general;
        QTest::newRow("empty") << "" << general;
    }
    // The scripted dialogs are removed right after the call, before any QCOMPARE can return early,
    // so a failing row does not leave this local object installed for later tests.
    void showEvalError()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        Dialogs::install(&dialogs);
        const QString before = code;
        ShowEvalError(code);
        Dialogs::install(nullptr);
        QCOMPARE(code, before);
        // Each code shows exactly one box: an OK-only MsgBox under the program's own title.
        QCOMPARE(dialogs.shown().size(), 1);
        const auto &box = dialogs.shown().first();
        QCOMPARE(box.kind, QStringLiteral("MsgBox"));
        QCOMPARE(box.prompt, message);
        QCOMPARE(box.style, int(vbOKOnly));
        QCOMPARE(box.title, Dialogs::programTitle()); // no title of its own
    }
};

QTEST_GUILESS_MAIN(TestQuestionWords)
#include "tst_questionwords.moc"
