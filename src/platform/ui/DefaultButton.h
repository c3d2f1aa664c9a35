#pragma once

// Enter on a screen: a button the user put the focus on (with Tab or a click) takes it,
// otherwise the screen's default button does, when it is visible and enabled. A button that
// got the focus some other way (the program gave it, or it was the next in the tab chain when
// the focused control went away) does not: the child pressing Enter to go on in a game means
// GO, never the Exit Game or Help button that happens to hold the focus. On a screen without
// a default button the focused button takes Enter however it got the focus (the about box
// gives its OK button the focus so that Enter closes it).

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace DefaultButton {

// True when the key was Enter or Return and a button was clicked.
bool press(QKeyEvent *event, QWidget *form, QAbstractButton *defaultButton);

// Starts noting how each button got the focus; the first form calls it, later calls do nothing.
void watchFocus();

// Whether the user put the focus on this button: a click, Tab, Shift+Tab or its access key.
bool focusedByUser(const QAbstractButton *button);

} // namespace DefaultButton
