#include "EditPassword.h"

#include "core/Common.h"
#include "core/SettingsFile.h"
#include "platform/ui/Dialogs.h"

bool AskEditPassword()
{
    if (Common::strEditPassword.isEmpty())
        return true;
    Dialogs &dialogs = Dialogs::instance();
    const std::optional<QString> answer = dialogs.InputBox(
        QStringLiteral("Enter Password"), Dialogs::programTitle(), QString(), true);
    if (!answer || answer->isEmpty())
        return false;
    if (PasswordMatches(*answer, Common::strEditPassword))
        return true;
    dialogs.MsgBox(QStringLiteral("Incorrect password"));
    return false;
}
