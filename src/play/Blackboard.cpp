/*
 * Turns an arithmetic question into widgets on a black frame. The constructor makes one hidden
 * template per element kind, and addTemplatesTo hands them to the screen's scaler. LayOutBoard
 * then reads the templates' current places in twips (templates()) and their fonts (measure()) into
 * a BoardLayout, and creates a label or division sign for each element placed, converting twips to
 * pixels. ClearBoard deletes everything but the templates. Every method indexes element 0 of each
 * list, so the constructor must always have filled them.
 */
#include "Blackboard.h"

#include "DivisionSign.h"
#include "platform/ui/FormScaler.h"

#include <QFontMetricsF>
#include <QLabel>

#include <cmath>

namespace {

// Plain text keeps characters such as "<" from being read as markup, and the translucent
// background lets the board's black show through.
QLabel *makeTemplate(QWidget *parent, double pointSize, bool underline)
{
    auto *label = new QLabel(parent);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(pointSize);
    f.setUnderline(underline);
    label->setFont(f);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->hide();
    return label;
}

} // namespace

Blackboard::Blackboard(QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    // Element 0 of each list is the template that later code reads by index, so these must exist
    // before any layout or clear.
    m_lblBig.append(makeTemplate(this, 20.25, false));
    m_lblNumerator.append(makeTemplate(this, 13.5, true));
    m_lblDenom.append(makeTemplate(this, 14.25, false));
    auto *sign = new DivisionSign(this);
    sign->hide();
    m_picDiv.append(sign);
    // Designed places inside the board, for a board that is not scaled.
    const BoardTemplates designed;
    // Twips divided by 15 give pixels for an unscaled board, using integer division: 960/15 = 64
    // and 120/15 = 8, while divisionTop 200/15 truncates to 13.
    m_lblBig[0]->setGeometry(960 / 15, designed.textTop / 15, 67, 33);
    m_lblNumerator[0]->setGeometry(120 / 15, designed.numeratorTop / 15, 41, 22);
    m_lblDenom[0]->setGeometry(120 / 15, designed.denominatorTop / 15, 41, 23);
    sign->setGeometry(360 / 15, designed.divisionTop / 15, designed.divisionWidth / 15,
                      designed.divisionHeight / 15);
}

void Blackboard::addTemplatesTo(FormScaler &scaler)
{
    const BoardTemplates designed;
    // These are the constructor's twip rectangles before division. For example, 1005 x 495 twips
    // matches the 67 x 33 pixels set there.
    scaler.add(m_lblBig[0], QRect(960, designed.textTop, 1005, 495));
    scaler.add(m_lblNumerator[0], QRect(120, designed.numeratorTop, 615, 330));
    scaler.add(m_lblDenom[0], QRect(120, designed.denominatorTop, 615, 345));
    scaler.add(m_picDiv[0],
               QRect(360, designed.divisionTop, designed.divisionWidth, designed.divisionHeight));
}

BoardTemplates Blackboard::templates() const
{
    // Pixels are converted back to twips and rounded. A sign at y 13 with 15 twips per pixel gives
    // 195, not the designed 200, because the constructor truncated.
    auto twips = [this](int pixels) { return int(std::lround(pixels * m_twipsPerPixel)); };
    BoardTemplates t;
    t.textTop = twips(m_lblBig[0]->y());
    t.numeratorTop = twips(m_lblNumerator[0]->y());
    t.denominatorTop = twips(m_lblDenom[0]->y());
    t.divisionTop = twips(m_picDiv[0]->y());
    t.divisionWidth = twips(m_picDiv[0]->width());
    t.divisionHeight = twips(m_picDiv[0]->height());
    return t;
}

BoardLayout::Measure Blackboard::measure() const
{
    // The fonts are copied into the returned function, so it measures with the fonts as they are
    // at this call and does not refer back to the board.
    const QFont text = m_lblBig[0]->font();
    const QFont numerator = m_lblNumerator[0]->font();
    const QFont denominator = m_lblDenom[0]->font();
    const double tpp = m_twipsPerPixel;
    return [=](BoardLayout::Part part, const QString &s, double scale) {
        QFont f = part == BoardLayout::Part::Text        ? text
                  : part == BoardLayout::Part::Numerator ? numerator
                                                         : denominator;
        // A scaled font never drops below 1 point. The advance is rounded up to whole pixels
        // before conversion, so 40.3 px becomes 41 * 15 = 615 twips.
        if (scale != 1.0)
            f.setPointSizeF(std::max(1.0, f.pointSizeF() * scale));
        // A label is sized to its text in whole pixels.
        return std::ceil(QFontMetricsF(f).horizontalAdvance(s)) * tpp;
    };
}

// The label is a child of the board, so Qt deletes it with the board. It is not shown here; the
// caller sizes and shows it.
QLabel *Blackboard::newLabel(QLabel *from, const QString &caption, double scale)
{
    auto *label = new QLabel(this);
    QFont f = from->font();
    if (scale != 1.0)
        f.setPointSizeF(std::max(1.0, f.pointSizeF() * scale));
    label->setFont(f);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setText(caption);
    return label;
}

// Left and top round to the nearest pixel, and the width rounds up so text is not clipped. The
// 1e-9 keeps an exact multiple, such as 615/15 = 41, from gaining a pixel through floating error.
QRect Blackboard::pixels(int leftTwips, int topTwips, double widthTwips, int heightPixels) const
{
    return QRect(int(std::lround(leftTwips / m_twipsPerPixel)),
                 int(std::lround(topTwips / m_twipsPerPixel)),
                 int(std::ceil(widthTwips / m_twipsPerPixel - 1e-9)), heightPixels);
}

void Blackboard::LayOutBoard(QString &strMathExpr)
{
    if (m_lblBig.size() > 1 || m_lblDenom.size() > 1 || m_picDiv.size() > 1)
        ClearBoard();
    // width() is in pixels. The layout also rewrites the caller's strMathExpr, turning "*" into
    // "x".
    BoardLayout layout(width(), m_twipsPerPixel, templates(), measure());
    m_elements = layout.LayOutBoard(strMathExpr);

    for (const BoardElement &e : std::as_const(m_elements)) {
        switch (e.kind) {
        case BoardElement::Kind::Text: {
            QLabel *label = newLabel(m_lblBig[0], e.caption, e.scale);
            // The layout gives only widths, so the height comes from the label's own font metrics.
            label->setGeometry(pixels(e.left, e.top, e.width, label->fontMetrics().height()));
            label->show();
            m_lblBig.append(label);
            break;
        }
        case BoardElement::Kind::Division: {
            auto *sign = new DivisionSign(this);
            // The sign takes the template's current, scaled height.
            sign->setGeometry(pixels(e.left, e.top, e.width, m_picDiv[0]->height()));
            sign->show();
            m_picDiv.append(sign);
            break;
        }
        case BoardElement::Kind::Fraction: {
            // Fractions are never scaled. Numerator and denominator share e.left.
            QLabel *numerator = newLabel(m_lblNumerator[0], e.caption, 1.0);
            numerator->setGeometry(
                pixels(e.left, e.top, e.width, numerator->fontMetrics().height()));
            QLabel *denominator = newLabel(m_lblDenom[0], e.denominator, 1.0);
            denominator->setGeometry(pixels(e.left, e.denominatorTop, e.denominatorWidth,
                                            denominator->fontMetrics().height()));
            numerator->show();
            denominator->show();
            m_lblNumerator.append(numerator);
            m_lblDenom.append(denominator);
            break;
        }
        }
    }
}

void Blackboard::ClearBoard()
{
    // Deleting a widget removes it from the board. Only each template survives, hidden.
    for (QList<QLabel *> *array : {&m_lblBig, &m_lblNumerator, &m_lblDenom}) {
        while (array->size() > 1)
            delete array->takeLast();
        array->first()->hide();
    }
    while (m_picDiv.size() > 1)
        delete m_picDiv.takeLast();
    m_picDiv.first()->hide();
    m_elements.clear();
}
