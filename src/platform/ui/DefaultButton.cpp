#include "DefaultButton.h"

#include "Form.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

const char *const kByUser = "quorbelFocusedByUser";

// Watches every focus that comes to a button and notes whether the user brought it.
class FocusWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // An access key held down is one press: its auto-repeat is taken from the shortcuts
            // (the override, accepted, keeps it from them) and from every control.
            if (key->isAutoRepeat() && key->modifiers().testFlag(Qt::AltModifier)) {
                event->accept();
                return true;
            }
            if (event->type() == QEvent::KeyPress)
                return keyTaken(watched, key);
            return false;
        }
        if (event->type() != QEvent::FocusIn)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button)
            return false;
        switch (static_cast<QFocusEvent *>(event)->reason()) {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            button->setProperty(kByUser, true);
            break;
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason:
            // The focus comes back to where it was: it keeps what it was.
            break;
        default:
            button->setProperty(kByUser, false);
            break;
        }
        return false;
    }

private:
    static bool pressKey(int key)
    {
        return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space ||
               key == Qt::Key_Select;
    }

    // True for a key press no control may see: the auto-repeat of a key that presses buttons,
    // at a button or a message box, and Space at a button that the program gave the focus to
    // on a screen with a default button.
    static bool keyTaken(QObject *watched, const QKeyEvent *key)
    {
        if (!pressKey(key->key()))
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (key->isAutoRepeat())
            return button || qobject_cast<QDialog *>(watched);
        if (!button || key->key() != Qt::Key_Space || button->isCheckable() ||
            DefaultButton::focusedByUser(button))
            return false;
        // As with Enter: on a screen without a default button the focused button takes it
        // however it got the focus (the about box gives its OK button the focus for that).
        const Form *form = Form::containing(button);
        return form && form->defaultButton() && button != form->defaultButton();
    }
};

} // namespace

namespace DefaultButton {

void watchFocus()
{
    static QPointer<QObject> watch;
    if (watch || !QCoreApplication::instance())
        return;
    watch = new FocusWatch(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watch);
}

bool focusedByUser(const QAbstractButton *button)
{
    return button && button->property(kByUser).toBool();
}

bool press(QKeyEvent *event, QWidget *form, QAbstractButton *defaultButton)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // Enter held down presses once.
    if (event->isAutoRepeat())
        return true;
    QAbstractButton *target = defaultButton;
    if (auto *focused = qobject_cast<QAbstractButton *>(form->focusWidget());
        focused && form->isAncestorOf(focused) && !focused->isCheckable() &&
        (focused == defaultButton || !defaultButton || focusedByUser(focused)))
        target = focused;
    if (!target || !target->isVisible() || !target->isEnabled())
        return false;
    target->click();
    return true;
}

} // namespace DefaultButton
