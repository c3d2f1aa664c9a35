#include "DefaultButton.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

namespace DefaultButton {

bool press(QKeyEvent *event, QWidget *form, QAbstractButton *defaultButton)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    QAbstractButton *target = defaultButton;
    if (auto *focused = qobject_cast<QAbstractButton *>(form->focusWidget());
        focused && form->isAncestorOf(focused) && !focused->isCheckable())
        target = focused;
    if (!target || !target->isVisible() || !target->isEnabled())
        return false;
    target->click();
    return true;
}

} // namespace DefaultButton
