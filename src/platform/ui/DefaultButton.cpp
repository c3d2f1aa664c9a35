#include "DefaultButton.h"

#include "Form.h"
#include "GraphicalButton.h"
#include "Stage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcutEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

const char *const kByUser = "quorbelFocusedByUser";

// Which keys are down, by the window system's own account. Under X a held key's auto-repeat
// comes as a release and a press with the same time stamp; Qt marks the two as auto-repeated
// only when, as it reads the release, the press is already queued behind it, which on a busy
// computer it often is not: the pair then looks like the key let go and pressed again, and an
// access key pressed its button once for every pair. So a press is taken as the auto-repeat
// of a key held down when it follows a release of the same key at the same time stamp once
// the key has been down for kRepeatAfterMs (no one lets a key go and presses it again within
// a millisecond, but a program typing keys may), or comes while the key is still down (no
// release since its last press, which a held key repeats within kHeldMs), however Qt
// marked it. Time stamps are the window system's, so how late or how bunched the events
// reach the program does not matter.
class HeldKeys
{
public:
    // Notes a press, its shortcut override or a release, and says whether it is an
    // auto-repeat. One event is seen several times on its way (the shortcut override, the
    // window, the focused control, its parents): every sighting gets the first one's answer.
    bool repeat(const QKeyEvent *key)
    {
        const auto time = quint32(key->timestamp());
        // A key event made by the program itself carries no time: its own mark is all there is.
        if (time == 0)
            return key->isAutoRepeat();
        const qint64 id = key->nativeScanCode() ? qint64(key->nativeScanCode())
                                                : (qint64(1) << 32) | quint32(key->key());
        Key &k = m_keys[id];
        if (key->type() == QEvent::KeyRelease) {
            k.down = false;
            k.released = time;
            return key->isAutoRepeat();
        }
        if (k.down && k.pressed == time)
            return k.repeat;
        // The difference of two time stamps, taken in their own 32 bits, comes right across
        // the wrap of the server's clock.
        k.repeat = key->isAutoRepeat() ||
                   (k.released == time && quint32(time - k.since) >= kRepeatAfterMs) ||
                   (k.down && quint32(time - k.pressed) < kHeldMs);
        if (!k.repeat)
            k.since = time;
        k.down = true;
        k.pressed = time;
        return k.repeat;
    }

private:
    // A key starts repeating only once it has been held a while (X: 660 ms unless the user
    // chose otherwise, and no desktop offers much under a tenth of a second).
    static constexpr quint32 kRepeatAfterMs = 50;
    // A held key repeats more often than this (X: after 660 ms, then every 40 ms); a key seen
    // down for longer with no press since lost its release on the way (to another window, as
    // when Enter closes a file box), and its next press is a new one: Enter on the box that
    // comes a moment later must be taken.
    static constexpr quint32 kHeldMs = 700;

    struct Key
    {
        quint32 since = 0; // when it went down, its repeats aside
        quint32 pressed = 0;
        quint32 released = 0;
        bool down = false;
        bool repeat = false; // what its last press was
    };
    QHash<qint64, Key> m_keys;
};

HeldKeys &heldKeys()
{
    static HeldKeys keys;
    return keys;
}

// A child presses Enter twice to be sure: the first closes a message box ("Your quiz has been
// saved."), and the second would press the screen's default button (Save Quiz again) a moment
// later. So an Enter that reaches a screen within kAfterBoxMs of an Enter that a box (a message,
// input or file box) took is the same press, and nothing takes it, as nothing takes a held
// Enter's auto-repeat. Judged by the window system's time stamps, as the held keys are.
class EnterAfterBox
{
public:
    // Notes an Enter a box took; true for a second Enter at a screen that comes too soon.
    bool taken(QObject *watched, const QKeyEvent *key)
    {
        const auto time = quint32(key->timestamp());
        auto *widget = qobject_cast<QWidget *>(watched);
        if (time == 0 || !widget || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter))
            return false;
        if (qobject_cast<QDialog *>(widget->window())) {
            m_boxTime = time;
            m_noted = true;
            return false;
        }
        return m_noted && time != m_boxTime && quint32(time - m_boxTime) < kAfterBoxMs;
    }

private:
    // Two presses of one finger come a tenth to a third of a second apart.
    static constexpr quint32 kAfterBoxMs = 500;
    quint32 m_boxTime = 0;
    bool m_noted = false;
};

EnterAfterBox &enterAfterBox()
{
    static EnterAfterBox keys;
    return keys;
}

// Watches every focus that comes to a button and notes whether the user brought it.
class FocusWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            heldKeys().repeat(static_cast<QKeyEvent *>(event));
            return false;
        }
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const bool repeat = heldKeys().repeat(key);
            if (event->type() == QEvent::ShortcutOverride)
                stageHasTheKeyboard(watched);
            // An access key held down is one press: its auto-repeat is taken from the shortcuts
            // (the override, accepted, keeps it from them) and from every control.
            if (repeat && key->modifiers().testFlag(Qt::AltModifier)) {
                event->accept();
                return true;
            }
            if (event->type() == QEvent::KeyPress)
                return altLetterAtBox(watched, key) || keyTaken(watched, key, repeat) ||
                       (!repeat && enterAfterBox().taken(watched, key));
            return false;
        }
        if (event->type() == QEvent::Shortcut)
            return accessKeyToOwner(watched, static_cast<QShortcutEvent *>(event));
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

    // A key came to the stage, so the stage has the window system's keyboard; but Qt may count
    // no window of the program active. That is so once a message box has closed while the
    // window system's focus was already back on the stage (a child pressing Next's key at the
    // game's window while the chooser's offer was up, which the key then answered): the stage
    // never hears that it has the focus again. Typing and Enter still reach its focused control,
    // but Qt looks up access keys only in its active window, so Alt+E (Exit Game) and Alt+P
    // (Pass) would do nothing for the rest of the run. The stage is made the active window as
    // the key comes, before its access keys are looked up.
    static void stageHasTheKeyboard(QObject *watched)
    {
        if (QApplication::activeWindow() || QApplication::activeModalWidget() ||
            QApplication::activePopupWidget() || !Stage::exists())
            return;
        Stage &stage = Stage::instance();
        const QWindow *window = stage.windowHandle();
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!window || !stage.isVisible() ||
            (watched != window && (!widget || widget->window() != &stage)))
            return;
        QApplication::setActiveWindow(&stage);
    }

    // The screen whose access keys are live: the one that holds the focus, or the screen in
    // front when none does. A modeless screen (the about box over the menu) takes its letters
    // while the focus is in it, and leaves them to the screen behind it once the user puts the
    // focus there with a click; a screen behind a modal one, or hidden behind a full-screen one,
    // takes none, whatever the focus.
    static Form *keysOwner(const Stage &stage)
    {
        const QList<Form *> screens = stage.screens();
        Form *front = stage.front();
        Form *focused = Form::containing(QApplication::focusWidget());
        const qsizetype at = screens.indexOf(focused);
        if (at < 0)
            return front;
        for (qsizetype i = at + 1; i < screens.size(); ++i)
            if (screens[i]->isModal() || screens[i]->placement() == Form::Placement::FullScreen)
                return front;
        return focused;
    }

    // An access key belongs to the screen that owns the keys (keysOwner). Every screen is a
    // child of the one stage window, so for Qt the access keys of all of them are live: a letter
    // that two screens share is ambiguous (a press then only moves the focus, in turn to each
    // button), and a letter only another screen has presses that screen's button. So the
    // owner's shown and enabled button with that key is pressed, once, whichever button Qt
    // chose, and a key no such button has presses nothing and types nothing. True when the
    // event was dealt with here.
    static bool accessKeyToOwner(QObject *watched, const QShortcutEvent *shortcut)
    {
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !Stage::exists())
            return false;
        const Stage &stage = Stage::instance();
        const QList<Form *> screens = stage.screens();
        Form *owner = keysOwner(stage);
        if (!owner || std::none_of(screens.begin(), screens.end(),
                                   [button](Form *s) { return s->isAncestorOf(button); }))
            return false;
        QList<QAbstractButton *> keyed;
        for (QAbstractButton *b : owner->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->isEnabled() && b->shortcut() == shortcut->key())
                keyed << b;
        // Qt's own way when only the owner has the key (two buttons of one screen with the
        // same letter take turns, as Qt has them).
        if (owner->isAncestorOf(button) && (!shortcut->isAmbiguous() || keyed.size() != 1))
            return false;
        if (keyed.size() == 1) {
            if (auto *graphical = qobject_cast<GraphicalButton *>(keyed.first()))
                graphical->pressByKey();
            else if (!keyed.first()->isDown())
                keyed.first()->animateClick(); // as Qt presses a button by its key
        }
        return true;
    }

    // An Alt+letter that reaches a text box found no button to press (its button is disabled
    // or hidden, or there is none): it is a press of a button that is not there, never typing.
    static bool altLetterAtBox(QObject *watched, const QKeyEvent *key)
    {
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        if (!modifiers.testFlag(Qt::AltModifier) ||
            (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) || key->text().isEmpty() ||
            !key->text().at(0).isPrint())
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        return widget && widget->testAttribute(Qt::WA_InputMethodEnabled);
    }

    // True for a key press no control may see: the auto-repeat of a key that presses buttons,
    // at a button or a message box, and Space at a button that the program gave the focus to
    // on a screen with a default button.
    static bool keyTaken(QObject *watched, const QKeyEvent *key, bool repeat)
    {
        if (!pressKey(key->key()))
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (repeat)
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

bool heldRepeat(const QKeyEvent *event)
{
    return heldKeys().repeat(event);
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
    if (heldRepeat(event))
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
