#include "GraphicalButton.h"

#include "platform/files/AppPaths.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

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
    const QPixmap face(AppPaths::programFile(QStringLiteral("bBut.bmp")));
    if (face.isNull())
        return;
    for (GraphicalButton *b : buttons)
        b->setFace(face);
}

void GraphicalButton::paintEvent(QPaintEvent *event)
{
    if (m_face.isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool down = isDown() || isChecked();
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
