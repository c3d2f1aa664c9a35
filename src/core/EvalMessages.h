#pragma once

// What the author is told about a question that did not evaluate.

#include <QString>

// The message for an eval error code, compared exactly; any other text gets the general one.
QString EvalErrorMessage(const QString &code);

// Shows that message in an OK box with the program's title (through Dialogs) and returns when
// the author closes it.
void ShowEvalError(const QString &code);
