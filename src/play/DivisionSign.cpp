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

    // Drawn in a square centred in the box, so the sign keeps its shape when the board is
    // scaled unevenly.
    const double side = std::min(width(), height());
    const double cx = width() / 2.0;
    const double cy = height() / 2.0;
    const double barWidth = side * 0.80;
    const double barHeight = std::max(1.5, side * 0.13);
    p.drawRoundedRect(QRectF(cx - barWidth / 2, cy - barHeight / 2, barWidth, barHeight),
                      barHeight / 3, barHeight / 3);
    const double r = std::max(1.2, side * 0.11);
    const double gap = side * 0.27;
    p.drawEllipse(QPointF(cx, cy - gap), r, r);
    p.drawEllipse(QPointF(cx, cy + gap), r, r);
}
