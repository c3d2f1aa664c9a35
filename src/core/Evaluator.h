#pragma once

// The arithmetic expression evaluator of the arithmetic quizzes.
//
// Language: decimal numbers; + and - (a "-" may also stand right after *, +, / or | as the sign
// of the next number); * and /; E (either case) for powers, left to right, the sign belonging
// to the number (-2E2 is 4); | the fraction bar (3|4); % only as a*b% or b%*a; brackets, a
// bracket next to a number or another bracket meaning a product. Blanks are ignored.
// Inside a bracket-free group: signs, then every E, every /, every *, then the sum.
//
// The answer is a decimal with up to 4 decimals and no leading zero (14, 3.5, .3333, -.5), each
// bracket's value rounded to 4 decimals in currency arithmetic, so
// (1/3)*3 is .9999. A question written with "|" and without "." is answered as a reduced
// fraction (3 over 4, 2 and 1 over 2, -1 over 2), computed exactly.
//
// Failures come back as an eval error code in place of the answer; every code holds "ERR".

#include <QLatin1String>
#include <QString>

namespace EvalError {
inline constexpr QLatin1String Empty{"*ERR-?"};                          // nothing to evaluate
inline constexpr QLatin1String Length{"*ERR-LENGTH"};                    // over 100 characters
inline constexpr QLatin1String Brackets{"*ERR-()"};                      // brackets do not pair
inline constexpr QLatin1String Percent{"*ERR-%"};                        // % misplaced
inline constexpr QLatin1String OperatorsInARow{"*ERR-2OPERATORSINAROW"}; // two operators
inline constexpr QLatin1String Sign{"*ERR-SIGN"};                        // misplaced sign/operand
inline constexpr QLatin1String Token{"*ERR-TOKEN"};                      // character not allowed
inline constexpr QLatin1String Division{"*ERR-DIV"};                     // division by 0
inline constexpr QLatin1String NumberTooBig{"*ERR-NUMBERTOOBIG"};        // overflow
inline constexpr QLatin1String Unknown{"*ERR-UNKNOWN"};                  // anything else
} // namespace EvalError

// The longest question, after its blanks are removed.
inline constexpr int kMaxQuestionLength = 100;

// Evaluates the question. The caller's variable is trimmed of outer blanks (and only that);
// upper-casing and blank removal happen on a copy. Returns the answer or an eval error code.
// Never throws, whatever the text.
QString EvaluateQuestion(QString &question);

// Trims the caller's variable of outer blanks in place; returns it with every blank removed.
QString RemoveSpaces(QString &text);

// How callers recognise a failure: the result holds "ERR".
inline bool IsEvalError(const QString &result)
{
    return result.contains(QLatin1String("ERR"));
}
