#include "core/Evaluator.h"

#include <QRegularExpression>
#include <QtTest>

#include <numeric>

// The evaluator. Each table row is a question as typed and the result EvaluateQuestion returns.
class TestEvaluator : public QObject
{
    Q_OBJECT

    static void addRows(std::initializer_list<std::pair<const char *, const char *>> rows)
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("result");
        for (const auto &[q, r] : rows)
            QTest::newRow(q) << QString::fromLatin1(q) << QString::fromLatin1(r);
    }

    static void check()
    {
        QFETCH(QString, question);
        QFETCH(QString, result);
        QString variable = question;
        QCOMPARE(EvaluateQuestion(variable), result);
    }

    static bool isErrorCode(const QString &r)
    {
        static const QStringList codes = {
            EvalError::Empty,           EvalError::Length, EvalError::Brackets, EvalError::Percent,
            EvalError::OperatorsInARow, EvalError::Sign,   EvalError::Token,    EvalError::Division,
            EvalError::NumberTooBig,    EvalError::Unknown};
        return codes.contains(r);
    }

    static bool isAnswer(const QString &r)
    {
        static const QRegularExpression answer(QStringLiteral(
            "^(-?(\\d+|\\d*\\.\\d{0,3}[1-9])|-?\\d+ over \\d+|\\d+ and \\d+ over \\d+)$"));
        return answer.match(r).hasMatch() && !r.contains(QLatin1String("ERR"));
    }

private Q_SLOTS:
    // Worked examples.
    void workedExamples_data()
    {
        addRows({{"2+3*4", "14"},
                 {"(2+3)*4", "20"},
                 {"10-4-3", "3"},
                 {"8/2/2", "2"},
                 {"2E3E2", "64"},
                 {"-2E2", "4"},
                 {"2E-1", ".5"},
                 {"1/3", ".3333"},
                 {"1/3*3", "1"},
                 {"(1/3)*3", ".9999"},
                 {"7/2", "3.5"},
                 {"1|2+1|4", "3 over 4"},
                 {"5|2", "2 and 1 over 2"},
                 {"1|2-1", "-1 over 2"},
                 {"12|8", "1 and 1 over 2"},
                 {"1.5|2", ".75"},
                 {"50*20%", "10"},
                 {"20%*50", "10"},
                 {"2(3+4)", "14"},
                 {"(2)(3)", "6"},
                 {"2(3)4", "24"},
                 {"(1+2)(3+4)", "21"},
                 {"5*-3", "-15"},
                 {"2-(1-4)", "5"},
                 {"2 + 3", "5"},
                 {"5--3", "*ERR-2OPERATORSINAROW"},
                 {"20%", "*ERR-%"},
                 {"5+20%", "*ERR-%"},
                 {"(2+3", "*ERR-()"},
                 {"2x3", "*ERR-TOKEN"},
                 {"+5", "*ERR-SIGN"},
                 {"5/(2-2)", "*ERR-DIV"},
                 {"999999999999999*10", "*ERR-NUMBERTOOBIG"}});
    }
    void workedExamples() { check(); }

    // Edge cases, with the trailing operators that are refused.
    void edgeCases_data()
    {
        addRows({{"1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+"
                  "1+1+1+1+1+1+1+1+1+10",
                  "59"}, // 100 characters
                 {"1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+"
                  "1+1+1+1+1+1+1+1+1+100",
                  "*ERR-LENGTH"}, // 101 characters
                 {"5/", "*ERR-DIV"},
                 {"5+", "*ERR-SIGN"},
                 {"5-", "*ERR-SIGN"},
                 {"3(4)", "12"},
                 {"1|3", "1 over 3"},
                 {"1|2*4", "2"},
                 {"(999999999999999*10)/10", "*ERR-NUMBERTOOBIG"},
                 {"1|2-1|4*2", "0 over 8"}});
    }
    void edgeCases() { check(); }

    // One row for every eval error code at least.
    void errorCodes_data()
    {
        addRows({{"", "*ERR-?"},
                 {"    ", "*ERR-?"},
                 {"123456789012345678901234567890123456789012345678901234567890123456789012345"
                  "67890123456789012345678901",
                  "*ERR-LENGTH"},
                 {"2,5", "*ERR-TOKEN"},
                 {"2\t3", "*ERR-TOKEN"},
                 {"2^3", "*ERR-TOKEN"},
                 {"5-+3", "*ERR-2OPERATORSINAROW"},
                 {"5+*3", "*ERR-2OPERATORSINAROW"},
                 {"5*/3", "*ERR-2OPERATORSINAROW"},
                 {"1||2", "*ERR-2OPERATORSINAROW"},
                 {"%*5", "*ERR-%"},
                 {"5*%", "*ERR-%"},
                 {"50*20%%", "*ERR-%"},
                 {"(50)%*2", "*ERR-%"},
                 {"2+3)", "*ERR-()"},
                 {")(", "*ERR-()"},
                 {"((1)", "*ERR-()"},
                 {"*5", "*ERR-SIGN"},
                 {"(+5)", "*ERR-SIGN"},
                 {"E2", "*ERR-SIGN"},
                 {"5-E2", "*ERR-SIGN"},
                 {"1|0", "*ERR-DIV"},
                 {"5/0", "*ERR-DIV"},
                 {"1/(1/100000)", "*ERR-DIV"}, // the bracket's value is rounded to 0
                 {"10E400", "*ERR-NUMBERTOOBIG"},
                 {"922337203685478*1", "*ERR-NUMBERTOOBIG"},
                 {"922337203685477+1", "*ERR-NUMBERTOOBIG"},
                 {"1|65536*1|65536", "*ERR-NUMBERTOOBIG"},
                 {"0E-1", "*ERR-UNKNOWN"},
                 {"(0-8)E.5", "*ERR-UNKNOWN"},
                 {"4E(1|2)+1/(2)", "*ERR-UNKNOWN"}}); // no exact value: from the decimal
    }
    void errorCodes() { check(); }

    // Decimal arithmetic: 15 significant digits for powers,
    // quotients and products, 4 decimals (halves to even) for sums and bracket values.
    void decimalArithmetic_data()
    {
        addRows({{"2/3", ".6667"},
                 {"-2/3", "-.6667"},
                 {"0-1/2", "-.5"},
                 {"1.23456", "1.2346"},
                 {"007", "7"},
                 {"7.", "7"},
                 {".5+.5", "1"},
                 {"922337203685477*1", "922337203685477"},
                 {"10E14", "100000000000000"},
                 {"2E0.5*2E0.5", "2"},
                 {"(2E0.5)*(2E0.5)*100", "199.9962"},
                 {"2E0.5*2E0.5*100", "200"},
                 {"5-2E2", "9"}, // the sign belongs to the number, as -2E2 is 4
                 {"2*(0-3)", "-6"},
                 {"2*-(0-3)", "6"},
                 {"2+-(0-3)*2", "8"},
                 {"((((((((((1))))))))))", "1"},
                 {"0E0", "1"},
                 {"100*12.5%", "12.5"},
                 {"2*50%E2", ".5"},
                 {"1.0|4", ".25"}});
    }
    void decimalArithmetic() { check(); }

    // Fraction answers are exact (a rounded value multiplied by the product of the
    // denominators would give wrong numerators); answers that were right stay as they were.
    void fractionAnswers_data()
    {
        addRows({{"13|101+17|103", "3056 over 10403"},
                 {"1|3+1|3+1|3", "1"},
                 {"1|7+1|7", "2 over 7"},
                 {"1|99999+1|99999", "2 over 99999"},
                 {"1|2*50%", "1 over 4"},
                 {"1|2E2", "1 over 4"},
                 {"(1|3)*3", "1"},
                 {"1|3-1|3", "0 over 9"},
                 {"0|5", "0 over 5"},
                 {"1|1-1", "0"},
                 {"1|2/(1+1)", "1 over 4"},
                 {"-5|2", "-5 over 2"},
                 {"(1)|2", "1 over 2"},
                 {"((1|2))", "1 over 2"},
                 {"1|2|3", "1 over 6"},
                 {"2E(0-1)+1|2", "1"},
                 {"2E-2+1|4", "1 over 2"},
                 {"3|4*2-1|2", "1"},
                 {"7|3", "2 and 1 over 3"},
                 {"1|2-3", "-5 over 2"},
                 {"4E(1|2)", "2"}, // no exact value: answered from the decimal
                 {"2147483647|1", "2147483647"},
                 {"2147483648|1", "*ERR-NUMBERTOOBIG"},
                 // The whole 32-bit range of numerators, the most negative included.
                 {"-2147483648|1", "-2147483648"},
                 {"-2147483648|3", "-2147483648 over 3"},
                 {"-4294967296|2", "-2147483648"},
                 {"-2147483649|1", "*ERR-NUMBERTOOBIG"},
                 {"1|3E40", "*ERR-NUMBERTOOBIG"}});
    }
    void fractionAnswers() { check(); }

    // Exact answers against arithmetic done here, for many simple fraction questions.
    void fractionsAreExact()
    {
        const char ops[] = {'+', '-', '*', '/'};
        quint32 seed = 2024;
        auto next = [&seed](int n) {
            seed = seed * 1664525u + 1013904223u;
            return int((seed >> 8) % quint32(n));
        };
        for (int i = 0; i < 4000; ++i) {
            const qint64 a = next(300), b = 1 + next(300), c = next(300), d = 1 + next(300);
            const char op = ops[next(4)];
            QString q = QStringLiteral("%1|%2%3%4|%5").arg(a).arg(b).arg(op).arg(c).arg(d);
            qint64 n = 0, m = 1;
            switch (op) {
            case '+':
                n = a * d + c * b;
                m = b * d;
                break;
            case '-':
                n = a * d - c * b;
                m = b * d;
                break;
            case '*':
                n = a * c;
                m = b * d;
                break;
            case '/':
                n = a * d;
                m = b * c;
                break;
            }
            QString expected;
            if (m == 0) {
                expected = EvalError::Division;
            } else if (n == 0) {
                const qint64 denominators = b * d * (op == '/' ? c : 1);
                expected = QStringLiteral("0 over %1").arg(denominators);
            } else {
                const qint64 g = std::gcd(n < 0 ? -n : n, m);
                n /= g;
                m /= g;
                if (m == 1)
                    expected = QString::number(n);
                else if (n > m)
                    expected = QStringLiteral("%1 and %2 over %3").arg(n / m).arg(n % m).arg(m);
                else
                    expected = QStringLiteral("%1 over %2").arg(n).arg(m);
            }
            QCOMPARE(EvaluateQuestion(q), expected);
        }
    }

    // Each mended fault, with the case that shows it.
    void mends_data()
    {
        addRows({// A number with two points is refused rather than read as 1.2; brackets and
                 // per cent signs are checked first, so those faults get their own messages.
                 {"1.2.3", "*ERR-UNKNOWN"},
                 {"1.2.3+1", "*ERR-UNKNOWN"},
                 {"5.5.5%*2", "*ERR-UNKNOWN"},
                 {"(1.2.3", "*ERR-()"},
                 {"1.2.3)", "*ERR-()"},
                 {"1.2.3%", "*ERR-%"},
                 {"5+1.2.3%", "*ERR-%"},
                 {"(1.2.3)", "*ERR-UNKNOWN"},
                 {"5+.", "*ERR-UNKNOWN"},
                 // A missing operand was read as 0: 5* gave 0, 2E gave 1, 2EE3 gave 4.
                 {"5*", "*ERR-SIGN"},
                 {"2E", "*ERR-SIGN"},
                 {"(5*)", "*ERR-SIGN"},
                 {"2EE3", "*ERR-2OPERATORSINAROW"},
                 {"2*E3", "*ERR-2OPERATORSINAROW"},
                 {"2E*3", "*ERR-2OPERATORSINAROW"},
                 {"()", "*ERR-()"},
                 {"2+()", "*ERR-()"},
                 // A group of 100 entries that ends in an operator ran past the token table.
                 {"1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*"
                  "1*1*1*1*1*1*1*1*1*1*1*",
                  "*ERR-SIGN"},
                 {"1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-"
                  "1-1-1-1-1-1-1-1-1-1-1",
                  "-48"},
                 // "*" was put between E and a bracket: 2E(1+2) gave 4, (1+2)E2 gave 3.
                 {"2E(1+2)", "8"},
                 {"(1+2)E2", "9"},
                 {"2E(0-1)", ".5"},
                 // A % before a digit was run into it (50*20%5 was 50*.25); a % number behind a
                 // bracket was a crash.
                 {"50*20%5", "*ERR-%"},
                 {"(20%*2)", ".4"},
                 {"3*(20%*2)", "1.2"},
                 // A fraction bar next to a bracket cut into it: (1+2)|3 was 1+2|3 (1 and 2
                 // over 3), 1.5|(1+2) was 1.5+2; 1|(2+3) was refused.
                 {"(1+2)|3", "1"},
                 {"1.5|(1+2)", ".5"},
                 {"1|(2+3)", "1 over 5"},
                 {"1|(2)", "1 over 2"},
                 {"(2*3)|4", "1 and 1 over 2"},
                 {"2*(1+1)|4", "1"},
                 {"1|20%*3", "15"}});
    }
    void mends() { check(); }

    void callersQuestionIsTrimmedOnly()
    {
        QString q = QStringLiteral("   2 + 3e1  ");
        QCOMPARE(EvaluateQuestion(q), QStringLiteral("5")); // 3e1 is 3 to the power 1
        QCOMPARE(q, QStringLiteral("2 + 3e1"));

        QString s = QStringLiteral("  1 | 2  ");
        QCOMPARE(RemoveSpaces(s), QStringLiteral("1|2"));
        QCOMPARE(s, QStringLiteral("1 | 2"));
    }

    void isEvalError()
    {
        QVERIFY(IsEvalError(QStringLiteral("*ERR-DIV")));
        QVERIFY(!IsEvalError(QStringLiteral("2 and 1 over 2")));
    }

    // Whatever is typed, the answer is an answer or an eval error code: nothing throws, hangs or
    // returns anything else.
    void alwaysAnAnswerOrACode()
    {
        const QString alphabet = QStringLiteral("()0123456789+-/*.E%|e ()1|%E-");
        quint32 seed = 99;
        for (int i = 0; i < 30000; ++i) {
            QString q;
            seed = seed * 1664525u + 1013904223u;
            const int len = int((seed >> 10) % 40u);
            for (int j = 0; j < len; ++j) {
                seed = seed * 1664525u + 1013904223u;
                q += alphabet[int((seed >> 12) % quint32(alphabet.size()))];
            }
            const QString typed = q;
            const QString r = EvaluateQuestion(q);
            QVERIFY2(isErrorCode(r) || isAnswer(r), qPrintable(typed + " -> " + r));
            QString again = typed;
            QCOMPARE(EvaluateQuestion(again), r);
        }
    }
};

QTEST_GUILESS_MAIN(TestEvaluator)
#include "tst_Evaluator.moc"
