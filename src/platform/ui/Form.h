#pragma once

// A screen of the game. Each screen class has a single instance (T::instance() creates and
// loads it on first use; after Unload the next use creates a fresh one), is shown on the
// stage, and gets the lifecycle hooks its design names: Form_Load, Form_Activate,
// Form_QueryUnload, Form_Unload and Form_Terminate.
//
// Controls are placed at their designed rectangles in twips through the form's FormScaler,
// which scales them to the size the form really has.

#include "FormScaler.h"
#include "RuntimeError.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractButton;

enum FormShowMode { vbModeless = 0, vbModal = 1 };

class Form : public QWidget
{
    Q_OBJECT
public:
    enum class Placement {
        FullScreen, // fills the stage and is scaled to it
        Centered,   // designed size, centred in the stage, not scaled
        Window,     // a window of its own centred on the screen (the splash)
    };

    explicit Form(QSize designedTwips, Placement placement = Placement::FullScreen,
                  QWidget *parent = nullptr);
    ~Form() override;

    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_QueryUnload(int &cancel) { Q_UNUSED(cancel); }
    virtual void Form_Unload(int &cancel) { Q_UNUSED(cancel); }
    virtual void Form_Terminate() {}

    // Runs Form_Load once. T::instance() calls it; a screen rarely needs to.
    void load();
    bool isFormLoaded() const { return m_loaded && !m_unloaded; }
    bool isUnloaded() const { return m_unloaded; }

    // Shows the form on the stage (in front of the screens shown before it). A modal form
    // returns only when it has been hidden or unloaded.
    void Show(int mode = vbModeless);
    void Hide();
    // Unloads the form: false when Form_QueryUnload or Form_Unload cancelled.
    bool Unload();

    bool isModal() const { return m_modal; }
    Placement placement() const { return m_placement; }
    FormScaler &scaler() { return m_scaler; }
    const FormScaler &scaler() const { return m_scaler; }

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }

    // Places a control at its designed rectangle in twips.
    void place(QWidget *control, int left, int top, int width, int height, bool scaled = true);

    // Runs a handler: a run-time error that escapes it shows the standard error box
    // (Yes ends the program). Nothing escapes into the event loop.
    static void guarded(const std::function<void()> &handler);
    // One statement of a handler whose trap shows the standard error box and, after No, goes
    // on with the next statement. A character that is not there (91) is not reported: the
    // statement is left out. False when the program is ending (Yes, or earlier).
    static bool statement(const std::function<void()> &body);
    // Connects a button's click to a handler, guarded.
    void onClick(QAbstractButton *button, std::function<void()> handler);

    // The form's Form_Terminate runs and it is deleted once no wait is running.
    static void reapUnloaded();
    static QList<Form *> loadedForms();
    // The screen a control is on (the control itself when it is one), or null.
    static Form *containing(QWidget *control);

    // Activation bookkeeping for the stage.
    void activate();

    // Enter presses this button wherever the focus is on the form, unless the user put the
    // focus on another button (Enter presses that one) or it is in a box that takes Enter
    // itself.
    void setDefaultButton(QAbstractButton *button);
    QAbstractButton *defaultButton() const;

    // Where the keyboard goes when the control that has it is disabled or hidden: the first
    // of these controls that is shown and enabled, else the form itself. Qt would hand it on
    // to the next control of the tab chain, and a button reached that way (Exit, Help ...)
    // would take the next Enter meant for the screen's default button.
    void setFocusHomes(const QList<QWidget *> &homes);

    // False while the screen gives the characters no part: when it comes to the front, the
    // characters another screen left standing leave it (they stay loaded).
    virtual bool usesCharacters() const { return true; }
    // The stage calls this with each screen that has just come to the front, before its
    // Form_Activate; the characters' service listens to it.
    static void setOnFront(std::function<void(Form &)> hook);
    static void cameToFront(Form &form);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class Stage;
    Placement m_placement;
    FormScaler m_scaler;
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_modal = false;
    bool m_terminated = false;
    QPointer<QAbstractButton> m_defaultButton;
    QList<QPointer<QWidget>> m_focusHomes;
};

// Gives a form class its single instance.
template <class T> class SingleForm : public Form
{
public:
    using Form::Form;

    static T &instance()
    {
        if (!s_instance || s_instance->isUnloaded()) {
            T *f = new T();
            s_instance = f;
            f->load();
        }
        return *s_instance;
    }
    // The loaded instance, or null; never creates one.
    static T *loaded()
    {
        return (s_instance && !s_instance->isUnloaded()) ? s_instance.data() : nullptr;
    }
    static bool isLoaded() { return loaded() != nullptr; }
    // Unloads the instance if there is one.
    static bool unloadInstance()
    {
        if (T *f = loaded())
            return f->Unload();
        return true;
    }

private:
    static inline QPointer<T> s_instance;
};
