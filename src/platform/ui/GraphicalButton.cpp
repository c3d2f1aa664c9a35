#include "GraphicalButton.h"

#include "platform/files/AppPaths.h"
#include "platform/files/ProgramFile.h"

#include <QPainter>
#include <QPointer>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QTimer>

GraphicalButton::GraphicalButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
}

void GraphicalButton::setFace(const QPixmap &face)
{
    m_face = face;
    setFlat(!m_face.isNull());
    update();
}

void GraphicalButton::putGameFace(const QList<GraphicalButton *> &buttons)
{
    const QPixmap face = ProgramFile::pixmap(AppPaths::programFile(QStringLiteral("bBut.bmp")));
    if (face.isNull())
        return;
    for (GraphicalButton *b : buttons)
        b->setFace(face);
}

bool GraphicalButton::event(QEvent *event)
{
    if (event->type() != QEvent::Shortcut || static_cast<QShortcutEvent *>(event)->isAmbiguous() ||
        !isEnabled())
        return QPushButton::event(event);
    pressByKey();
    return true;
}

void GraphicalButton::pressByKey()
{
    if (!isEnabled())
        return;
    // As a pushed button takes its access key, but pressed now rather than a tenth of a second
    // later: the focus comes to it as from the keyboard, it shows down, and it is clicked.
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::ShortcutFocusReason);
    window()->setAttribute(Qt::WA_KeyboardFocusChange);
    m_keyDown = true;
    update();
    QPointer<GraphicalButton> self(this);
    QTimer::singleShot(KeyPressLookMs, this, [self] {
        if (self) {
            self->m_keyDown = false;
            self->update();
        }
    });
    // The handler may wait inside (GO waits for the characters): the look goes back by its
    // timer meanwhile.
    click();
}

void GraphicalButton::initStyleOption(QStyleOptionButton *option) const
{
    QPushButton::initStyleOption(option);
    if (m_keyDown)
        option->state |= QStyle::State_Sunken;
}

void GraphicalButton::paintEvent(QPaintEvent *event)
{
    if (m_face.isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool down = isDown() || isChecked() || m_keyDown;
    // Pressed, the face and caption sink by a pixel, as a raised button does.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    const QPoint shift = down ? QPoint(1, 1) : QPoint(0, 0);
    p.drawPixmap(rect().translated(shift), m_face);
    if (down) {
        p.setPen(QColor(0, 0, 0, 110));
        p.drawRect(r);
    }
    p.setFont(font());
    p.setPen(isEnabled() ? palette().color(QPalette::ButtonText)
                         : palette().color(QPalette::Disabled, QPalette::ButtonText));
    const QRect textRect = rect().adjusted(4, 2, -4, -2).translated(shift);
    p.drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(4, 4, -4, -4);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}
