#pragma once

// Places each control of a form at its designed rectangle (in twips) and scales it, with
// its font, from the form's designed size to the size the form actually has.

#include <QFont>
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

class FormScaler
{
public:
    static constexpr double kTwipsPerPixel = 15.0;

    // designed: the form's designed client size in twips.
    explicit FormScaler(QSize designedTwips = {})
        : m_designed(designedTwips)
    {
    }

    void setDesignedSize(QSize twips) { m_designed = twips; }
    QSize designedSize() const { return m_designed; }
    QSize designedPixels() const;

    // How a control follows the form's size.
    enum class Rule {
        ScaleAll,        // position, size and font scale with the form
        Fixed,           // designed pixel position, size and font
        KeepSizeAndFont, // position scales; size and font stay as designed
        KeepAllButLeft,  // only Left scales; Top, size and font stay as designed
    };

    // Registers a control at its designed rectangle (twips). Unscaled controls keep their
    // designed pixel size and position.
    void add(QWidget *control, QRect twips, bool scaled = true);
    void add(QWidget *control, QRect twips, Rule rule);
    void setScaled(QWidget *control, bool scaled);
    void setRule(QWidget *control, Rule rule);
    Rule rule(QWidget *control) const;
    // Moves a control's designed rectangle (code that repositions a control at run time).
    void setDesignedRect(QWidget *control, QRect twips);
    QRect designedRect(QWidget *control) const;

    // Applies the scale for a form of this pixel size.
    void apply(QSize actualPixels);

    double scaleX() const { return m_sx; }
    double scaleY() const { return m_sy; }
    // A control's current rectangle in pixels of its form.
    QRect pixelRect(QWidget *control) const;
    // The same rectangle before it is rounded to whole pixels, for code that computes
    // positions from it (where a character goes).
    QRectF exactPixelRect(QWidget *control) const;

private:
    struct Entry
    {
        QPointer<QWidget> widget;
        QRect twips;
        QFont designedFont;
        Rule rule = Rule::ScaleAll;
    };
    QSize m_designed;
    QHash<QWidget *, Entry> m_entries;
    QList<QWidget *> m_order;
    double m_sx = 1.0, m_sy = 1.0;
    QRectF exactRect(const Entry &e) const;
    void place(Entry &e);
};
