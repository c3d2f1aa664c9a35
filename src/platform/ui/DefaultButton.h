#pragma once

// Enter on a screen: a focused button takes it, otherwise the screen's default
// button does, when it is visible and enabled.

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace DefaultButton {

// True when the key was Enter or Return and a button was clicked.
bool press(QKeyEvent *event, QWidget *form, QAbstractButton *defaultButton);

} // namespace DefaultButton
