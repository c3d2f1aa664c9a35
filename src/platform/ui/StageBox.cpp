/*
 * Three helpers give a plain widget the look of a box on the stage: a grey palette, a caption
 * label that follows the window title, and a two-tone raised edge that drawEdge paints when called
 * from the box's paintEvent.
 */
#include "StageBox.h"

#include <QLabel>
#include <QPainter>

namespace {
// The caption bar stands out from the stage's own dark blue behind the box.
const QColor kCaptionBlue(0x1C, 0x5C, 0xD8);
} // namespace

void StageBox::paintGreyFace(QWidget *box)
{
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    pal.setColor(QPalette::WindowText, Qt::black);
    box->setPalette(pal);
}

QLabel *StageBox::captionBar(QWidget *box)
{
    auto *bar = new QLabel(box);
    bar->setObjectName(QStringLiteral("lblCaption"));
    // Plain text, so a caption containing markup characters shows as written.
    bar->setTextFormat(Qt::PlainText);
    bar->setAutoFillBackground(true);
    bar->setContentsMargins(6, 0, 6, 0);
    QPalette cp = bar->palette();
    cp.setColor(QPalette::Window, kCaptionBlue);
    cp.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(cp);
    QFont f = bar->font();
    f.setBold(true);
    bar->setFont(f);
    // The bar starts empty: only titles set after this call reach it.
    QObject::connect(box, &QWidget::windowTitleChanged, bar, &QLabel::setText);
    return bar;
}

void StageBox::drawEdge(QWidget *box)
{
    QPainter p(box);
    // Shrunk by one pixel so the lines fall on the last row and column inside the box.
    const QRect r = box->rect().adjusted(0, 0, -1, -1);
    p.setPen(Qt::white);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}
