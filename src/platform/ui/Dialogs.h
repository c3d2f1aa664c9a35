#pragma once

#include <QList>
#include <QString>
#include <optional>

// Message box styles and answers, with the run time's values.
enum MsgBoxStyle {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};
enum MsgBoxResult {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7
};

class QWidget;

// The window a message or file box belongs to: the active window, else the visible stage.
QWidget *dialogParentWindow();

// Every message and input box of the game goes through here, so that tests can answer
// them and read what was shown. A box without a title of its own shows "Quorbel".
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    virtual int MsgBox(const QString &prompt, int style = vbOKOnly, const QString &title = {}) = 0;
    // nullopt when the user cancels. With hidden set the typed text is not shown.
    virtual std::optional<QString> InputBox(const QString &prompt, const QString &title = {},
                                            const QString &defaultText = {},
                                            bool hidden = false) = 0;

    static Dialogs &instance();
    static void install(Dialogs *dialogs); // nullptr restores the real boxes
    static QString programTitle() { return QStringLiteral("Quorbel"); }
    static QString supportPage();
    // Where users write to for help (the lesson editing screen's error box names it).
    static QString supportEmail();

    // The standard error box: Yes ends the program at once (and true is returned, so the
    // caller returns too); No goes on with the caller's next statement.
    enum class ErrorVariant {
        Standard, // "An error has occurred. Please go to ..."
        StartUp,  // begins with the product name and " has detected a problem."
        // The animation preview: "An error has occurred. ", a line break, " Please go to ..."
        ActionPreview,
        // The same on the lesson editing screen: "An error has occurred. Please email ..."
        ActionPreviewEditor,
        LessonEditor, // "An error has occurred. Please email ..." (the lesson editing screen)
    };
    static bool StandardError(int number, const QString &description,
                              ErrorVariant variant = ErrorVariant::Standard,
                              const QString &productName = {});
    static QString standardErrorText(int number, const QString &description,
                                     ErrorVariant variant = ErrorVariant::Standard,
                                     const QString &productName = {});

    // The box shown when a character cannot speak. The list chooser words it its own way:
    // one line break after the first sentence and the two causes run together.
    // The box shown when a character could not speak. Its first cause tells what is true of
    // this program on Linux: the speech or sound components are missing, and the set-up run
    // again installs them.
    enum class SpeechFailureVariant { Standard, Chooser };
    static QString speechFailureText(SpeechFailureVariant variant = SpeechFailureVariant::Standard);
    static void SpeechFailure(SpeechFailureVariant variant = SpeechFailureVariant::Standard);
};

// Tests: answers boxes from a script and records every box shown.
class ScriptedDialogs : public Dialogs
{
public:
    struct Shown
    {
        QString kind; // "MsgBox" or "InputBox"
        QString prompt;
        QString title;
        int style = 0;
        bool hidden = false;
    };

    int MsgBox(const QString &prompt, int style = vbOKOnly, const QString &title = {}) override;
    std::optional<QString> InputBox(const QString &prompt, const QString &title = {},
                                    const QString &defaultText = {}, bool hidden = false) override;

    // Answers in order; a message box takes an int, an input box a QString or nullopt.
    void answerMsgBox(int answer) { m_msgAnswers.append(answer); }
    void answerInput(std::optional<QString> text) { m_inputAnswers.append(text); }

    const QList<Shown> &shown() const { return m_shown; }
    QStringList prompts() const;
    void clear();

    // With no scripted answer left: OK for an OK box, No for Yes/No, Cancel otherwise;
    // an input box is cancelled.
    static int defaultAnswer(int style);

private:
    QList<int> m_msgAnswers;
    QList<std::optional<QString>> m_inputAnswers;
    QList<Shown> m_shown;
};
