/*
 * Shows the game's message and input boxes through a replaceable Dialogs object. instance()
 * returns the installed one if there is one, else a static RealDialogs built on QMessageBox and
 * QInputDialog, while ScriptedDialogs answers from queued lists and records each box. The real
 * boxes are parented to dialogParentWindow(), hold a Waits::DepthGuard while open, and release the
 * early splash picture before running their modal loop. The standard error and speech failure
 * texts are built here and shown through whichever instance is current; a Yes on the error box
 * calls EndProgram.
 */
#include "Dialogs.h"

#include "EndProgram.h"
#include "Waits.h"
#include "platform/display/EarlySplashGame.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

QWidget *dialogParentWindow()
{
    if (auto *w = QApplication::activeWindow())
        return w;
    // With no active window (for example while focus is in another application), the first visible
    // top-level widget whose quorbelStage property is true becomes the owner; nullptr leaves the
    // box as a top-level window of its own.
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops) {
        if (w->isVisible() && w->property("quorbelStage").toBool())
            return w;
    }
    return nullptr;
}

namespace {

class RealDialogs : public Dialogs
{
public:
    int MsgBox(const QString &prompt, int style, const QString &title) override
    {
        Waits::DepthGuard depth; // forms unloaded meanwhile stay alive until the box closes
        QMessageBox box(dialogParentWindow());
        box.setWindowTitle(title.isEmpty() ? programTitle() : title);
        box.setText(prompt);
        box.setTextFormat(Qt::PlainText);
        // The mask keeps the icon field as a whole value, not as single bits: vbYesNo | vbCritical
        // is 20, and 20 & 0x70 is 16, which gives the Critical icon. vbExclamation (48) is matched
        // as its own value even though it is 16 | 32, and values outside the four cases show no
        // icon.
        switch (style & 0x70) {
        case vbCritical:
            box.setIcon(QMessageBox::Critical);
            break;
        case vbQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case vbExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case vbInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
            break;
        }
        // Pairs each Qt button with the answer it returns, in the order shown, so that list
        // indexes 0, 1 and 2 match the default-button choice below.
        struct B
        {
            QMessageBox::StandardButton b;
            int result;
        };
        QList<B> buttons;
        // The low three bits pick the button set (0 to 5); 6 and 7 fall to the default and show OK
        // alone.
        switch (style & 0x7) {
        case vbOKCancel:
            buttons = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
            break;
        case vbAbortRetryIgnore:
            buttons = {{QMessageBox::Abort, vbAbort},
                       {QMessageBox::Retry, vbRetry},
                       {QMessageBox::Ignore, vbIgnore}};
            break;
        case vbYesNoCancel:
            buttons = {{QMessageBox::Yes, vbYes},
                       {QMessageBox::No, vbNo},
                       {QMessageBox::Cancel, vbCancel}};
            break;
        case vbYesNo:
            buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
            break;
        case vbRetryCancel:
            buttons = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
            break;
        default:
            buttons = {{QMessageBox::Ok, vbOK}};
            break;
        }
        for (const B &b : buttons)
            box.addButton(b.b);
        // vbDefaultButton3 wins over vbDefaultButton2. For example vbYesNo | vbDefaultButton2 is
        // 260, which gives index 1, so No is the default.
        const int def = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
        // A default past the end, such as Button3 on a two-button box, is ignored and Qt's own
        // choice stands.
        if (def < buttons.size())
            box.setDefaultButton(buttons[def].b);
        // A box at the start may come before the splash window: the early picture of the
        // splash must not cover it.
        EarlySplash::release();
        box.exec();
        // The clicked button is mapped back through the table; anything that matches no entry
        // falls through to the search below.
        const auto clicked = box.standardButton(box.clickedButton());
        for (const B &b : buttons)
            if (b.b == clicked)
                return b.result;
        // Closed with Escape or the window's close button.
        for (const B &b : buttons)
            if (b.result == vbCancel || b.result == vbNo)
                return b.result;
        // With neither Cancel nor No in the set, the first button's answer is returned, so an
        // OK-only box closed without a click still gives vbOK.
        return buttons.first().result;
    }

    std::optional<QString> InputBox(const QString &prompt, const QString &title,
                                    const QString &defaultText, bool hidden) override
    {
        Waits::DepthGuard depth;
        QInputDialog dlg(dialogParentWindow());
        dlg.setWindowTitle(title.isEmpty() ? programTitle() : title);
        dlg.setLabelText(prompt);
        dlg.setTextValue(defaultText);
        dlg.setTextEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
        EarlySplash::release();
        // A rejected box returns nullopt, which callers can tell apart from an accepted empty
        // text.
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.textValue();
    }
};

// Null means nothing is installed, so instance() falls back to the real boxes.
Dialogs *g_installedDialogs = nullptr;

} // namespace

Dialogs &Dialogs::instance()
{
    // Created on the first call and used whenever no Dialogs is installed.
    static RealDialogs real;
    return g_installedDialogs ? *g_installedDialogs : real;
}

void Dialogs::install(Dialogs *dialogs)
{
    g_installedDialogs = dialogs;
}

QString Dialogs::supportPage()
{
    return QStringLiteral("www.quorbel.org/support");
}

QString Dialogs::supportEmail()
{
    return QStringLiteral("support@quorbel.org");
}

// Builds one of three shapes. LessonEditor and both ActionPreview variants return early; Standard
// and StartUp share the "Please go to" wording. For Standard with number 5 and description "x",
// the text reads "An error has occurred. Please go to " + supportPage() + " and look for help on
// error number 5 : x", then a line break and the close-down question. productName is used only by
// StartUp.
QString Dialogs::standardErrorText(int number, const QString &description, ErrorVariant variant,
                                   const QString &productName)
{
    if (variant == ErrorVariant::LessonEditor)
        return QStringLiteral("An error has occurred. Please email ") + supportEmail() +
               QStringLiteral(" \r\n Please quote the following information ") +
               QString::number(number) + QLatin1Char(' ') + description +
               QStringLiteral("\r\nWe apologise for this inconvenience. Would you like to "
                              "close down the program now ?");
    if (variant == ErrorVariant::ActionPreview || variant == ErrorVariant::ActionPreviewEditor) {
        // The animation preview's box: its first line on a line of its own.
        const QString first = variant == ErrorVariant::ActionPreview
                                  ? QStringLiteral("An error has occurred. ")
                                  : QStringLiteral("An error has occurred. Please email ") +
                                        supportEmail() + QLatin1Char(' ');
        return first + QStringLiteral("\r\n Please go to ") + supportPage() +
               QStringLiteral(" and look for information on error number: ") +
               QString::number(number) + QLatin1Char(' ') + description +
               QStringLiteral("\r\nWe apologise for this inconvenience. Would you like to "
                              "close down the program now ?");
    }
    QString text;
    if (variant == ErrorVariant::StartUp)
        text = productName + QStringLiteral(" has detected a problem. Please go to ");
    else
        text = QStringLiteral("An error has occurred. Please go to ");
    text += supportPage();
    text += QStringLiteral(" and look for help on error number ");
    text += QString::number(number) + QStringLiteral(" : ") + description + QStringLiteral("\r\n") +
            QStringLiteral("We apologise for this inconvenience. Would you like to close down the "
                           "program now ?");
    return text;
}

bool Dialogs::StandardError(int number, const QString &description, ErrorVariant variant,
                            const QString &productName)
{
    // The box is always Yes/No with the Critical icon. Under ScriptedDialogs with no answer
    // queued, defaultAnswer gives vbNo, so the caller goes on.
    const int answer =
        instance().MsgBox(standardErrorText(number, description, variant, productName),
                          vbYesNo | vbCritical, QStringLiteral("Error Occurred"));
    if (answer == vbYes) {
        // EndProgram returns when a test hook is set, so true still tells the caller to return.
        EndProgram();
        return true;
    }
    return false;
}

QString Dialogs::speechFailureText(SpeechFailureVariant variant)
{
    // Chooser puts one line break after the first sentence and runs the two causes together;
    // Standard puts a blank line before and between them.
    const bool chooser = variant == SpeechFailureVariant::Chooser;
    return QStringLiteral(
               "An error has occurred. There are two possible causes for this problem.") +
           (chooser ? QStringLiteral("\r\n") : QStringLiteral("\r\n\r\n")) +
           QStringLiteral(
               "1. The most likely cause is that the installation didn't complete properly "
               "and the speech or sound parts of the program are missing. To resolve this you "
               "should reinstall the program, or ask whoever installed it on this computer to "
               "do so. Make sure the game is installed from its installation package and not "
               "just copied from another computer.") +
           (chooser ? QString() : QStringLiteral("\r\n\r\n")) +
           QStringLiteral("2. If the above does not work, you may have a problem with your "
                          "soundcard. Please check that your soundcard is working correctly and "
                          "the soundcard drivers are installed properly.");
}

void Dialogs::SpeechFailure(SpeechFailureVariant variant)
{
    // The box has OK alone, so its answer is not used.
    instance().MsgBox(speechFailureText(variant), vbOKOnly);
}

int ScriptedDialogs::defaultAnswer(int style)
{
    // Only the button bits count: vbOKOnly gives vbOK, vbYesNo gives vbNo, and every other set,
    // including vbAbortRetryIgnore, gives vbCancel.
    switch (style & 0x7) {
    case vbOKOnly:
        return vbOK;
    case vbYesNo:
        return vbNo;
    default:
        return vbCancel;
    }
}

int ScriptedDialogs::MsgBox(const QString &prompt, int style, const QString &title)
{
    // The title is recorded as the real box would show it, so tests see programTitle() for an
    // empty title. Queued answers are taken first in, first out, whatever the box's style.
    m_shown.append(
        {QStringLiteral("MsgBox"), prompt, title.isEmpty() ? programTitle() : title, style, false});
    if (!m_msgAnswers.isEmpty())
        return m_msgAnswers.takeFirst();
    return defaultAnswer(style);
}

std::optional<QString> ScriptedDialogs::InputBox(const QString &prompt, const QString &title,
                                                 const QString &defaultText, bool hidden)
{
    // The default text is neither recorded nor returned.
    Q_UNUSED(defaultText);
    m_shown.append(
        {QStringLiteral("InputBox"), prompt, title.isEmpty() ? programTitle() : title, 0, hidden});
    if (!m_inputAnswers.isEmpty())
        return m_inputAnswers.takeFirst();
    return std::nullopt;
}

// Prompts of every recorded box, message and input alike, in the order they were shown.
QStringList ScriptedDialogs::prompts() const
{
    QStringList out;
    for (const Shown &s : m_shown)
        out << s.prompt;
    return out;
}

// Drops unused queued answers as well as the record of shown boxes.
void ScriptedDialogs::clear()
{
    m_msgAnswers.clear();
    m_inputAnswers.clear();
    m_shown.clear();
}
