#pragma once

// The game screen's blackboard (fraBoard): shows an arithmetic question's expression in white
// on black, fractions as fractions and "/" as a division sign, wrapped to the board's width
// by BoardLayout.
//
// Like the rest of the screen, it is built at its designed size and scaled by the screen's
// FormScaler:
//   board = new Blackboard(Picture1);
//   scaler().add(board, QRect(480, 3600, 6735, 3495)); // hidden until the game starts
//   board->addTemplatesTo(scaler());
// Each element kind has a hidden template (element 0 of its array) whose Top sets where the
// kind sits within a line and whose font every new element takes; the layout reads them as
// they are scaled at that moment.
//   board->LayOutBoard(strMathExpr); // "*" in strMathExpr becomes "x"
//   board->ClearBoard();             // before the next question: only the templates are left
//
// Fonts: "Verdana" 20.25 pt for text, 13.5 pt underlined for numerators (the underline is the
// fraction bar), 14.25 pt for denominators.

#include "BoardLayout.h"

#include <QFrame>
#include <QList>
#include <QPointer>

class DivisionSign;
class FormScaler;
class QLabel;

class Blackboard : public QFrame
{
    Q_OBJECT
public:
    explicit Blackboard(QWidget *parent = nullptr);

    // Registers the four templates with the screen's scaler at their designed rectangles
    // (twips, inside the board), so that their Tops, the sign's size and the fonts follow the
    // window.
    void addTemplatesTo(FormScaler &scaler);

    // Twips per pixel of the screen: 15 at 96 dots per inch.
    void setTwipsPerPixel(double twipsPerPixel) { m_twipsPerPixel = twipsPerPixel; }
    double twipsPerPixel() const { return m_twipsPerPixel; }

    // Writes the expression on the board, which starts empty (anything still shown from an
    // earlier question is cleared first). Every "*" in the caller's variable becomes "x".
    void LayOutBoard(QString &strMathExpr);
    // Removes every element the layouts loaded and hides the templates.
    void ClearBoard();

    // The templates' Tops and the sign's size as they stand now, in twips.
    BoardTemplates templates() const;
    // Text widths in twips in the templates' current fonts.
    BoardLayout::Measure measure() const;

    // Where the last layout placed everything (twips), in loading order.
    const QList<BoardElement> &elements() const { return m_elements; }
    // The control arrays; element 0 is the hidden template.
    const QList<QLabel *> &lblBig() const { return m_lblBig; }
    const QList<QLabel *> &lblNumerator() const { return m_lblNumerator; }
    const QList<QLabel *> &lblDenom() const { return m_lblDenom; }
    const QList<DivisionSign *> &picDiv() const { return m_picDiv; }

private:
    QLabel *newLabel(QLabel *from, const QString &caption, double scale);
    QRect pixels(int leftTwips, int topTwips, double widthTwips, int heightPixels) const;

    double m_twipsPerPixel = 15.0;
    QList<BoardElement> m_elements;
    QList<QLabel *> m_lblBig;
    QList<QLabel *> m_lblNumerator;
    QList<QLabel *> m_lblDenom;
    QList<DivisionSign *> m_picDiv;
};
