/*
 * Guards the authoring screens with the stored edit password. AskEditPassword lets the user
 * through when no password is stored. Otherwise it asks through Dialogs with the typing hidden and
 * checks the answer with PasswordMatches. A wrong answer is reported as incorrect, unless the
 * stored value looks like a hash but fails IsPasswordHash; in that case DamagedPasswordText
 * explains how to clear it.
 */
#include "EditPassword.h"

#include "core/Common.h"
#include "core/SettingsFile.h"
#include "platform/files/AppPaths.h"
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
    // A key that is damaged matches no password, the right one included: saying "Incorrect"
    // would send the teacher looking for a mistake in what they typed.
    if (LooksLikePasswordHash(Common::strEditPassword) &&
        !IsPasswordHash(Common::strEditPassword)) {
        // The path is the program's Set file, so the message names the settings file that must be
        // emptied before a new password can be chosen.
        dialogs.MsgBox(DamagedPasswordText(AppPaths::programFile(QStringLiteral("Set"))));
        return false;
    }
    dialogs.MsgBox(QStringLiteral("Incorrect password"));
    return false;
}

QString DamagedPasswordText(const QString &setFile)
{
    return QStringLiteral("The stored password is damaged, so no password can open this screen. "
                          "To set a new one, empty the second line of the settings file \"%1\" "
                          "(or have whoever looks after this computer do it), then start the "
                          "program and choose a new password in Settings.")
        .arg(setFile);
}
