#include "play/BoardLayout.h"

#include <QtTest>

// Where the blackboard puts each piece of an expression. A fixed measure makes every width
// known: 200 twips a character for text, 150 for a numerator and 165 for a denominator (so the
// two halves of a fraction differ). Each element is written as a short description:
//   T:caption@left,lineTop   a text run
//   D@left,lineTop           a division sign (375 twips wide)
//   F:num/den@left,lineTop   a fraction
class TestBoardLayout : public QObject
{
    Q_OBJECT

    static double fixedMeasure(BoardLayout::Part part, const QString &text, double scale)
    {
        const double perChar = part == BoardLayout::Part::Text        ? 200
                               : part == BoardLayout::Part::Numerator ? 150
                                                                      : 165;
        return perChar * text.size() * scale;
    }

    static QStringList describe(const QList<BoardElement> &elements)
    {
        QStringList out;
        for (const BoardElement &e : elements) {
            const QString at = QStringLiteral("@%1,%2").arg(e.left).arg(e.lineTop);
            switch (e.kind) {
            case BoardElement::Kind::Text:
                out << QStringLiteral("T:") + e.caption + at;
                break;
            case BoardElement::Kind::Division:
                out << QStringLiteral("D") + at;
                break;
            case BoardElement::Kind::Fraction:
                out << QStringLiteral("F:%1/%2").arg(e.caption, e.denominator) + at;
                break;
            }
        }
        return out;
    }

    static QList<BoardElement> layOut(QString expr, double boardPixels,
                                      BoardTemplates templates = {})
    {
        BoardLayout layout(boardPixels, 15.0, templates, fixedMeasure);
        return layout.LayOutBoard(expr);
    }

    static void addColumns()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<double>("boardPixels");
        QTest::addColumn<QStringList>("expected");
    }

    static void checkRow()
    {
        QFETCH(QString, expression);
        QFETCH(double, boardPixels);
        QFETCH(QStringList, expected);
        QCOMPARE(describe(layOut(expression, boardPixels)), expected);
    }

private Q_SLOTS:
    // The board at its designed width (6735 twips): nothing wraps.
    void oneLine_data()
    {
        addColumns();
        const double board = 449;
        QTest::newRow("5*6") << "5*6" << board << QStringList{"T:5x6@20,0"};
        QTest::newRow("8/2") << "8/2" << board << QStringList{"T:8@20,0", "D@220,0", "T:2@595,0"};
        QTest::newRow("5+3-4/2") << "5+3-4/2" << board
                                 << QStringList{"T:5+3-4@20,0", "D@1020,0", "T:2@1395,0"};
        // No text before the first fraction; the pen moves on by the wider denominator.
        QTest::newRow("1|2+1|4") << "1|2+1|4" << board
                                 << QStringList{"F:1/2@20,0", "T:+@185,0", "F:1/4@385,0"};
        QTest::newRow("-3|4") << "-3|4" << board << QStringList{"T:-@20,0", "F:3/4@220,0"};
        QTest::newRow("(1|2)") << "(1|2)" << board
                               << QStringList{"T:(@20,0", "F:1/2@220,0", "T:)@385,0"};
        // The run between the fraction and the sign is empty, and still loaded.
        QTest::newRow("3|4/2") << "3|4/2" << board
                               << QStringList{"F:3/4@20,0", "T:@185,0", "D@185,0", "T:2@560,0"};
        // A wide numerator: the pen moves on by it.
        QTest::newRow("12345|6+7")
            << "12345|6+7" << board << QStringList{"F:12345/6@20,0", "T:+7@770,0"};
        // Characters the evaluator never stores are shown as they stand; "E" ends a numerator.
        QTest::newRow("2E3|4 ab") << "2E3|4 ab" << board
                                  << QStringList{"T:2E@20,0", "F:3/4@420,0", "T: ab@585,0"};
        QTest::newRow("empty") << "" << board << QStringList{};
    }
    void oneLine() { checkRow(); }

    void wrapping_data()
    {
        addColumns();
        // 12+34+56+78 is 2220 twips at the margin; the head before the last "+" does not fit
        // 1500, the one before the middle "+" does.
        QTest::newRow("break before the rightmost operator that fits")
            << "12+34+56+78" << 100.0 << QStringList{"T:12+34@20,0", "T:+56+78@20,695"};
        QTest::newRow("the rest breaks again")
            << "12+34+56*78-90" << 60.0
            << QStringList{"T:12@20,0", "T:+34@20,695", "T:+56@20,1390", "T:x78@20,2085",
                           "T:-90@20,2780"};
        QTest::newRow("fraction moves whole when its numerator passes")
            << "1234+5|6" << 76.0 << QStringList{"T:1234+@20,0", "F:5/6@20,695"};
        QTest::newRow("fraction moves whole when only its denominator passes")
            << "1+2|345" << 60.0 << QStringList{"T:1+@20,0", "F:2/345@20,695"};
        QTest::newRow("division sign moves whole")
            << "123/4" << 60.0 << QStringList{"T:123@20,0", "D@20,695", "T:4@395,695"};
        // Its only operator is its first character: the run moves whole to the next line.
        QTest::newRow("run without a break moves whole")
            << "1|2x345" << 60.0 << QStringList{"F:1/2@20,0", "T:x345@20,695"};
        // No head fits where the run starts; at the margin of the next line one does.
        QTest::newRow("run moves whole, then breaks at the margin")
            << "9|9+12345+6" << 90.0
            << QStringList{"F:9/9@20,0", "T:+12345@20,695", "T:+6@20,1390"};
        QTest::newRow("operator first on the new line, then a fraction")
            << "100+200+1|2" << 80.0
            << QStringList{"T:100@20,0", "T:+200+@20,695", "F:1/2@1020,695"};
    }
    void wrapping() { checkRow(); }

    // A number wider than the whole board cannot be broken: it stays at the margin, written
    // small enough to end inside the board (moving it down would never make it fit).
    void unbreakableRunShrinksToFit_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("alone") << "123456789" << QStringList{"T:123456789@20,0"};
        QTest::newRow("after a split")
            << "1+123456789" << QStringList{"T:1@20,0", "T:+123456789@20,695"};
        QTest::newRow("after a fraction")
            << "1|2*123456789" << QStringList{"F:1/2@20,0", "T:x123456789@20,695"};
    }
    void unbreakableRunShrinksToFit()
    {
        QFETCH(QString, expression);
        QFETCH(QStringList, expected);
        const double board = 60; // 900 twips
        BoardLayout layout(board, 15.0, {}, fixedMeasure);
        const QList<BoardElement> elements = layout.LayOutBoard(expression);
        QCOMPARE(describe(elements), expected);
        const BoardElement &last = elements.last();
        QVERIFY(last.scale < 1.0);
        QVERIFY(last.scale >= BoardLayout::kMinScale);
        QVERIFY(!layout.passesRightEdge(last.left, last.width));
        QCOMPARE(last.width, fixedMeasure(BoardLayout::Part::Text, last.caption, last.scale));
        for (qsizetype i = 0; i + 1 < elements.size(); ++i)
            QCOMPARE(elements[i].scale, 1.0);
    }

    // Each kind sits at its template's Top within its line, as the templates stand when the
    // layout runs (here scaled to twice the designed height).
    void topsFollowTheTemplates()
    {
        BoardTemplates scaled;
        scaled.textTop = 240;
        scaled.numeratorTop = 0;
        scaled.denominatorTop = 630;
        scaled.divisionTop = 400;
        scaled.divisionWidth = 750;
        scaled.divisionHeight = 990;
        const QList<BoardElement> e = layOut(QStringLiteral("12/3+4|5"), 60, scaled);
        // The sign (750 wide) passes 900 and goes one pitch (1390) down; "3+" does not fit
        // after it and has no break, so it goes down again.
        QCOMPARE(describe(e),
                 (QStringList{"T:12@20,0", "D@20,1390", "T:3+@20,2780", "F:4/5@420,2780"}));
        QCOMPARE(e[0].top, 240);
        QCOMPARE(e[1].top, 1390 + 400);
        QCOMPARE(e[2].top, 2780 + 240);
        QCOMPARE(e[3].top, 2780);
        QCOMPARE(e[3].denominatorTop, 2780 + 630);
        QCOMPARE(e[3].width, 150.0);
        QCOMPARE(e[3].denominatorWidth, 165.0);
    }

    // The right edge is compared in pixels: exactly at the edge is inside.
    void rightEdge()
    {
        BoardLayout layout(60, 15.0, {}, fixedMeasure);
        QVERIFY(!layout.passesRightEdge(20, 880));
        QVERIFY(layout.passesRightEdge(20, 881));
    }

    void starsBecomeTimesInTheCallersText()
    {
        QString expr = QStringLiteral("2*3*(4|5)");
        BoardLayout layout(449, 15.0, {}, fixedMeasure);
        layout.LayOutBoard(expr);
        QCOMPARE(expr, QStringLiteral("2x3x(4|5)"));
        // A second question starts again at the margin of the first line.
        QString next = QStringLiteral("7/7");
        QCOMPARE(describe(layout.LayOutBoard(next)),
                 (QStringList{"T:7@20,0", "D@220,0", "T:7@595,0"}));
    }
};

QTEST_GUILESS_MAIN(TestBoardLayout)
#include "tst_boardlayout.moc"
