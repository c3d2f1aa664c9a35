#pragma once

// Enter on a screen: a button the user put the focus on (with Tab or a click) takes it,
// otherwise the screen's default button does, when it is visible and enabled. A button that
// got the focus some other way (the program gave it, or it was the next in the tab chain when
// the focused control went away) does not: the child pressing Enter to go on in a game means
// GO, never the Exit Game or Help button that happens to hold the focus. On a screen without
// a default button the focused button takes Enter however it got the focus (the about box
// gives its OK button the focus so that Enter closes it).
//
// Space follows the same rule: on a screen with a default button, a button the program gave
// the focus to (a game gives Help the focus while the characters come in) takes no Space
// until the user puts the focus there; the default button and check and option boxes still
// do.
//
// A key held down is one press: its auto-repeat presses no button again, neither through
// Enter on a screen nor on a button or in a message box, nor through an access key, however
// late or bunched its events arrive. An access key (Alt and a letter) whose button is
// disabled or hidden presses nothing and types nothing into the box that has the focus.
// Two quick Enters are one press too: an Enter that reaches a screen within 0.5 s of an Enter
// a message box took (and closed it on) presses nothing.
//
// An access key reaches only the screen in front of the stage: a button with that letter on a
// screen behind it is not pressed, and the front screen's button is, once, even when a screen
// behind has the same letter (the about box's Sys Info over the menu's Play Spelling).

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace DefaultButton {

// True when the key was Enter or Return and was taken: a button was clicked, or the key was
// Enter's auto-repeat, which presses nothing.
bool press(QKeyEvent *event, QWidget *form, QAbstractButton *defaultButton);

// Starts noting how each button got the focus, keeps Space and auto-repeated keys from the
// buttons that must not take them, and access keys from the screens behind the front one;
// the first form calls it, later calls do nothing.
void watchFocus();

// Whether a key press is the auto-repeat of a key held down, by the window system's time
// stamps as well as Qt's own mark (which a busy computer can miss); a release is noted
// and answered by Qt's mark alone.
bool heldRepeat(const QKeyEvent *event);

// Whether the user put the focus on this button: a click, Tab, Shift+Tab or its access key.
bool focusedByUser(const QAbstractButton *button);

} // namespace DefaultButton
