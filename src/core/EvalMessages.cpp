/*
 * Turns an error code from the question evaluator into a sentence the author can act on, and shows
 * it. EvalErrorMessage checks the code against five EvalError values in turn and falls back to a
 * general message. ShowEvalError passes that text to the shared Dialogs instance in an OK-only
 * box.
 */
#include "EvalMessages.h"

#include "Evaluator.h"
#include "platform/ui/Dialogs.h"

QString EvalErrorMessage(const QString &code)
{
    if (code == EvalError::Length)
        return QStringLiteral("The numbers in your question are too long. Please try again with "
                              "shorter numbers.");
    if (code == EvalError::Brackets)
        return QStringLiteral("There is a problem with your use of brackets. Please check the "
                              "question and try again.");
    if (code == EvalError::Percent)
        return QStringLiteral("There is a problem with your use of the % sign. Please check your "
                              "question and try again.");
    if (code == EvalError::Token)
        return QStringLiteral("The only characters allowed in the question are numbers and the "
                              "following signs:   .+-*/|%()   Please check your question and try "
                              "again.");
    if (code == EvalError::OperatorsInARow)
        return QStringLiteral("There is a problem with the way you have placed the operators in "
                              "the question. Please check your question and try again.");
    // Codes without their own text, such as the empty-question, division, sign and too-big codes,
    // end up here.
    return QStringLiteral("Your question seems to have a problem. Please check it and try again.");
}

void ShowEvalError(const QString &code)
{
    Dialogs::instance().MsgBox(EvalErrorMessage(code), vbOKOnly);
}
