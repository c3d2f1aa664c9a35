#pragma once

// Where each piece of an arithmetic question goes on the game screen's blackboard.
//
// The board writes an expression in big type: every "*" as "x", every "/" as a division-sign
// picture and every a|b as a fraction, the numerator above the denominator. A line that would
// pass the board's right edge wraps: a text run breaks before its rightmost "+", "-" or "x"
// whose left part still fits, and a division sign or a fraction moves whole to the next line.
//
// This class does only the arithmetic of that placing, in twips (15 to a pixel at 96 dpi),
// so it can be tested and fuzzed without widgets. Blackboard turns its result into labels.
//
//   BoardLayout layout(boardWidthPixels, twipsPerPixel, templates, measure);
//   QString expr = QStringLiteral("3*4|5");
//   const QList<BoardElement> placed = layout.LayOutBoard(expr); // expr is now "3x4|5"
//
// The elements come in the order they are loaded: text runs, division signs and fractions
// as they occur left to right, a wrapped run as one element per line.

#include <QList>
#include <QString>

#include <functional>

// The Tops and the division sign's size as the board's hidden template elements have them at
// the moment of the layout (they scale with the window), in twips. The defaults are the
// designed values.
struct BoardTemplates
{
    int textTop = 120;        // text runs, below the line's top
    int numeratorTop = 0;     // numerators
    int denominatorTop = 315; // denominators
    int divisionTop = 200;    // division signs
    int divisionWidth = 375;
    int divisionHeight = 495;

    // A new line starts this far below the one before.
    int linePitch() const { return divisionTop + divisionHeight; }
};

struct BoardElement
{
    enum class Kind { Text, Division, Fraction };
    Kind kind = Kind::Text;
    QString caption;     // the text run; for a fraction, its numerator
    QString denominator; // fractions only
    int left = 0;        // twips from the board's left edge; numerator and denominator share it
    int lineTop = 0;     // the top of the element's line
    int top = 0;         // the element's own top: lineTop + its template's Top
    int denominatorTop = 0;
    double width = 0; // twips: of the text, the picture or the numerator
    double denominatorWidth = 0;
    // Below 1 only for a run that cannot be broken and is wider than the whole board: it is
    // written smaller, at the margin, so that it fits.
    double scale = 1.0;

    bool operator==(const BoardElement &) const = default;
};

class BoardLayout
{
public:
    // Every line starts here.
    static constexpr int kLeftMargin = 20;
    // The smallest size an unbreakable run is shrunk to; if it is wider still, the board cuts
    // off its end.
    static constexpr double kMinScale = 0.2;

    enum class Part { Text, Numerator, Denominator };
    // The width in twips that a text takes in the font of its part, the font's size multiplied
    // by scale. Blackboard measures with the real fonts; tests use a fixed width per character.
    using Measure = std::function<double(Part part, const QString &text, double scale)>;

    BoardLayout(double boardWidthPixels, double twipsPerPixel, BoardTemplates templates,
                Measure measure);

    // Replaces every "*" of the caller's expression by "x" and lays it out. Every character
    // but "*", "/" and "|" is written as it stands. Always ends; every element starts at the
    // margin or inside the board; lines below the board's bottom are left for the board to
    // cut off.
    QList<BoardElement> LayOutBoard(QString &strMathExpr);

    // True when an element at left of this width would pass the board's right edge.
    bool passesRightEdge(double left, double width) const;

private:
    void AddBoardText(int &count, int &left, int &top, const QString &text);
    double measure(Part part, const QString &text, double scale = 1.0) const;
    void shrinkToFit(BoardElement &label) const;

    double m_boardWidth;
    double m_twipsPerPixel;
    BoardTemplates m_templates;
    Measure m_measure;
    QList<BoardElement> m_elements;
    qsizetype m_lastText = -1;
};
