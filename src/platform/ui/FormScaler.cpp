#include "FormScaler.h"

#include <cmath>

QSize FormScaler::designedPixels() const
{
    return QSize(qRound(m_designed.width() / kTwipsPerPixel),
                 qRound(m_designed.height() / kTwipsPerPixel));
}

void FormScaler::add(QWidget *control, QRect twips, bool scaled)
{
    Entry e{control, twips, control->font(), scaled};
    if (!m_entries.contains(control))
        m_order.append(control);
    m_entries.insert(control, e);
    place(m_entries[control]);
}

void FormScaler::setScaled(QWidget *control, bool scaled)
{
    auto it = m_entries.find(control);
    if (it == m_entries.end())
        return;
    it->scaled = scaled;
    place(*it);
}

void FormScaler::setDesignedRect(QWidget *control, QRect twips)
{
    auto it = m_entries.find(control);
    if (it == m_entries.end()) {
        add(control, twips);
        return;
    }
    it->twips = twips;
    place(*it);
}

QRect FormScaler::designedRect(QWidget *control) const
{
    return m_entries.value(control).twips;
}

void FormScaler::apply(QSize actual)
{
    const QSize design = designedPixels();
    m_sx = design.width() > 0 ? double(actual.width()) / design.width() : 1.0;
    m_sy = design.height() > 0 ? double(actual.height()) / design.height() : 1.0;
    for (QWidget *w : std::as_const(m_order)) {
        auto it = m_entries.find(w);
        if (it != m_entries.end() && it->widget)
            place(*it);
    }
}

void FormScaler::place(Entry &e)
{
    if (!e.widget)
        return;
    const double sx = e.scaled ? m_sx : 1.0;
    const double sy = e.scaled ? m_sy : 1.0;
    const double k = 1.0 / kTwipsPerPixel;
    const int x = int(std::lround(e.twips.x() * k * sx));
    const int y = int(std::lround(e.twips.y() * k * sy));
    const int w = std::max(0, int(std::lround(e.twips.width() * k * sx)));
    const int h = std::max(0, int(std::lround(e.twips.height() * k * sy)));
    e.widget->setGeometry(x, y, w, h);
    QFont f = e.designedFont;
    if (e.scaled && f.pointSizeF() > 0) {
        const double s = std::min(sx, sy);
        f.setPointSizeF(std::max(4.0, e.designedFont.pointSizeF() * s));
    }
    e.widget->setFont(f);
}

QRect FormScaler::pixelRect(QWidget *control) const
{
    return control ? control->geometry() : QRect();
}
