/*
 * Keeps each registered widget's designed twips rectangle, its font at registration and a Rule,
 * and positions it from them. apply derives horizontal and vertical factors from the form's
 * designed pixel size and its actual size, then re-places every live widget in first-registration
 * order. place turns twips into pixels through exactRect, rounds, sets the geometry and, for
 * ScaleAll, scales the designed font. Changing a rule or rectangle re-places that widget at once
 * with the current factors.
 */
#include "FormScaler.h"

#include <cmath>

QSize FormScaler::designedPixels() const
{
    // At 15 twips per pixel, a 9000 x 6000 twip design is 600 x 400 pixels.
    return QSize(qRound(m_designed.width() / kTwipsPerPixel),
                 qRound(m_designed.height() / kTwipsPerPixel));
}

void FormScaler::add(QWidget *control, QRect twips, bool scaled)
{
    add(control, twips, scaled ? Rule::ScaleAll : Rule::Fixed);
}

void FormScaler::add(QWidget *control, QRect twips, Rule rule)
{
    // The font read here is the base of all later font scaling; adding a control again reads its
    // current font, which place may already have scaled.
    Entry e{control, twips, control->font(), rule};
    // m_order keeps the first registration only, so apply places each control once however often
    // it is added.
    if (!m_entries.contains(control))
        m_order.append(control);
    m_entries.insert(control, e);
    // Placed at once with the factors of the last apply (1 before any).
    place(m_entries[control]);
}

void FormScaler::setScaled(QWidget *control, bool scaled)
{
    setRule(control, scaled ? Rule::ScaleAll : Rule::Fixed);
}

void FormScaler::setRule(QWidget *control, Rule rule)
{
    auto it = m_entries.find(control);
    if (it == m_entries.end())
        return;
    it->rule = rule;
    place(*it);
}

FormScaler::Rule FormScaler::rule(QWidget *control) const
{
    // An unregistered control gets a default Entry, so this answers ScaleAll.
    return m_entries.value(control).rule;
}

void FormScaler::setDesignedRect(QWidget *control, QRect twips)
{
    auto it = m_entries.find(control);
    if (it == m_entries.end()) {
        // An unknown control is registered here with the default, scaled rule.
        add(control, twips);
        return;
    }
    it->twips = twips;
    place(*it);
}

QRect FormScaler::designedRect(QWidget *control) const
{
    // An unregistered control gives an empty rectangle.
    return m_entries.value(control).twips;
}

void FormScaler::apply(QSize actual)
{
    const QSize design = designedPixels();
    // A zero designed size keeps the factor at 1; a design 600 pixels wide shown 900 wide gives
    // m_sx 1.5.
    m_sx = design.width() > 0 ? double(actual.width()) / design.width() : 1.0;
    m_sy = design.height() > 0 ? double(actual.height()) / design.height() : 1.0;
    for (QWidget *w : std::as_const(m_order)) {
        auto it = m_entries.find(w);
        // Entries of deleted widgets stay in the table; their null QPointer skips them here.
        if (it != m_entries.end() && it->widget)
            place(*it);
    }
}

QRectF FormScaler::exactRect(const Entry &e) const
{
    const bool all = e.rule == Rule::ScaleAll;
    // ScaleAll scales all four values, Fixed none, KeepSizeAndFont only x and y, KeepAllButLeft
    // only x: with x 1500 twips and m_sx 1.5, x becomes 100 * 1.5 = 150 pixels.
    const bool moveX = e.rule != Rule::Fixed;
    const bool moveY = all || e.rule == Rule::KeepSizeAndFont;
    const double k = 1.0 / kTwipsPerPixel;
    return QRectF(e.twips.x() * k * (moveX ? m_sx : 1.0), e.twips.y() * k * (moveY ? m_sy : 1.0),
                  e.twips.width() * k * (all ? m_sx : 1.0),
                  e.twips.height() * k * (all ? m_sy : 1.0));
}

void FormScaler::place(Entry &e)
{
    if (!e.widget)
        return;
    const bool all = e.rule == Rule::ScaleAll;
    const QRectF r = exactRect(e);
    const int x = int(std::lround(r.x()));
    const int y = int(std::lround(r.y()));
    // Clamped so rounding can never hand setGeometry a negative size.
    const int w = std::max(0, int(std::lround(r.width())));
    const int h = std::max(0, int(std::lround(r.height())));
    e.widget->setGeometry(x, y, w, h);
    // Starting from the designed font each time keeps repeated applies from compounding the scale.
    QFont f = e.designedFont;
    // Fonts without a point size (pixel-sized) are left as designed.
    if (all && f.pointSizeF() > 0) {
        const double sx = m_sx, sy = m_sy;
        // The smaller factor keeps text inside both directions: 10 pt with factors 1.5 and 0.8
        // gives 8 pt; with 0.3 it would be 3 pt, raised to the 4 pt floor.
        const double s = std::min(sx, sy);
        f.setPointSizeF(std::max(4.0, e.designedFont.pointSizeF() * s));
    }
    e.widget->setFont(f);
}

QRect FormScaler::pixelRect(QWidget *control) const
{
    // Reads the live geometry, so it also shows any later move made outside the scaler.
    return control ? control->geometry() : QRect();
}

QRectF FormScaler::exactPixelRect(QWidget *control) const
{
    const auto it = m_entries.find(control);
    if (it == m_entries.end())
        return control ? QRectF(control->geometry()) : QRectF();
    return exactRect(*it);
}
