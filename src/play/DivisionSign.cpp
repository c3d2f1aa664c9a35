#include "DivisionSign.h"

#include <QPainter>

#include <algorithm>

DivisionSign::DivisionSign(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DivisionSign::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);

    // Sized by the smaller side, so the sign keeps its shape when the board is scaled
    // unevenly. The box starts lower on the line than the text does: the sign's middle sits
    // a third of the way down, level with the middle of "+" and "-" beside it.
    const double side = std::min(width(), height());
    const double barWidth = side * 0.80;
    const double barHeight = std::max(1.5, side * 0.13);
    const double r = std::max(1.2, side * 0.11);
    const double gap = side * 0.27;
    const double cx = width() / 2.0;
    const double cy = std::max(height() * 0.35, gap + r + 0.5);
    p.drawRoundedRect(QRectF(cx - barWidth / 2, cy - barHeight / 2, barWidth, barHeight),
                      barHeight / 3, barHeight / 3);
    p.drawEllipse(QPointF(cx, cy - gap), r, r);
    p.drawEllipse(QPointF(cx, cy + gap), r, r);
}
