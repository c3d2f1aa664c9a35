#include "platform/ui/FormScaler.h"
#include "play/Blackboard.h"
#include "play/DivisionSign.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QtTest>

// The blackboard widget: the layout turned into white labels and division signs on black, at
// the places the layout gives (twips, 15 to a pixel), in the templates' fonts.
class TestBlackboard : public QObject
{
    Q_OBJECT

    static bool isWhite(QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200; }
    static bool isBlack(QRgb c) { return qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) < 40; }

    static QStringList captions(const QList<QLabel *> &labels)
    {
        QStringList out;
        for (qsizetype i = 1; i < labels.size(); ++i)
            out << labels[i]->text();
        return out;
    }

private Q_SLOTS:
    void showsTheExpression()
    {
        Blackboard board;
        board.resize(449, 233);
        board.show();
        QString expr = QStringLiteral("1|2+3/4*5");
        board.LayOutBoard(expr);
        QCOMPARE(expr, QStringLiteral("1|2+3/4x5"));

        QCOMPARE(captions(board.lblBig()), (QStringList{"+3", "4x5"}));
        QCOMPARE(captions(board.lblNumerator()), QStringList{"1"});
        QCOMPARE(captions(board.lblDenom()), QStringList{"2"});
        QCOMPARE(board.picDiv().size(), 2);
        QVERIFY(!board.lblBig()[0]->isVisible());
        QVERIFY(!board.picDiv()[0]->isVisible());
        QVERIFY(!board.lblNumerator()[0]->isVisible());

        // Every element where the layout put it.
        const QList<BoardElement> &e = board.elements();
        QCOMPARE(e.size(), 4);
        QCOMPARE(board.lblNumerator()[1]->pos(), QPoint(e[0].left / 15, e[0].top / 15));
        QCOMPARE(board.lblDenom()[1]->pos(), QPoint(e[0].left / 15, e[0].denominatorTop / 15));
        QCOMPARE(board.lblBig()[1]->pos(), QPoint(e[1].left / 15, e[1].top / 15));
        QCOMPARE(board.picDiv()[1]->geometry(), QRect(e[2].left / 15, e[2].top / 15, 25, 33));
        QCOMPARE(board.lblBig()[2]->x(), e[2].left / 15 + 25);
        const QList<QWidget *> shown = {board.lblBig()[1], board.lblBig()[2],
                                        board.lblNumerator()[1], board.lblDenom()[1],
                                        board.picDiv()[1]};
        for (QWidget *w : shown)
            QVERIFY(w->isVisible());

        // The look: white type on the black board, the numerator underlined for the bar.
        QLabel *text = board.lblBig()[1];
        QCOMPARE(text->font().family(), QStringLiteral("Verdana"));
        QCOMPARE(text->font().pointSizeF(), 20.25);
        QCOMPARE(board.lblNumerator()[1]->font().pointSizeF(), 13.5);
        QVERIFY(board.lblNumerator()[1]->font().underline());
        QCOMPARE(board.lblDenom()[1]->font().pointSizeF(), 14.25);
        QVERIFY(!board.lblDenom()[1]->font().underline());
        QCOMPARE(text->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(text->textFormat(), Qt::PlainText);
        // Each label is as wide as its text, so the fraction bar spans the whole numerator.
        for (QLabel *l : {text, board.lblBig()[2], board.lblNumerator()[1], board.lblDenom()[1]})
            QVERIFY(l->width() >= l->fontMetrics().horizontalAdvance(l->text()));

        const QImage shot = board.grab().toImage();
        QVERIFY(isBlack(shot.pixel(447, 230)));
        int white = 0;
        const QRect numerator = board.lblNumerator()[1]->geometry();
        for (int y = numerator.top(); y <= numerator.bottom(); ++y)
            for (int x = numerator.left(); x <= numerator.right(); ++x)
                white += isWhite(shot.pixel(x, y));
        QVERIFY(white > 10);
    }

    void clearBoardLeavesOnlyTheHiddenTemplates()
    {
        Blackboard board;
        board.resize(449, 233);
        board.show();
        QString expr = QStringLiteral("1|2/3|4+5/6");
        board.LayOutBoard(expr);
        QVERIFY(board.lblBig().size() > 1);
        board.ClearBoard();
        QCOMPARE(board.lblBig().size(), 1);
        QCOMPARE(board.lblNumerator().size(), 1);
        QCOMPARE(board.lblDenom().size(), 1);
        QCOMPARE(board.picDiv().size(), 1);
        QVERIFY(board.elements().isEmpty());
        QCOMPARE(board.findChildren<QWidget *>().size(), 4);
        for (QWidget *w : board.findChildren<QWidget *>())
            QVERIFY(!w->isVisible());
        const QImage shot = board.grab().toImage();
        for (int y = 0; y < shot.height(); y += 3)
            for (int x = 0; x < shot.width(); x += 3)
                QVERIFY(isBlack(shot.pixel(x, y)));

        // A new question on a board that still shows one starts on an empty board.
        QString first = QStringLiteral("1/2");
        board.LayOutBoard(first);
        QString second = QStringLiteral("3+4");
        board.LayOutBoard(second);
        QCOMPARE(captions(board.lblBig()), QStringList{"3+4"});
        QCOMPARE(board.picDiv().size(), 1);
        QCOMPARE(board.findChildren<QWidget *>().size(), 5);
    }

    // The templates scale with the screen; the layout reads their Tops, the sign's size and
    // the fonts as they are at that moment.
    void followsTheScaledTemplates()
    {
        QWidget screen;
        auto *board = new Blackboard(&screen);
        FormScaler scaler(QSize(6735, 3495));
        scaler.add(board, QRect(0, 0, 6735, 3495));
        board->addTemplatesTo(scaler);
        scaler.apply(QSize(898, 466));
        screen.resize(898, 466);
        screen.show();

        const BoardTemplates t = board->templates();
        QCOMPARE(t.textTop, 240);
        QCOMPARE(t.denominatorTop, 630);
        QCOMPARE(t.divisionTop, 405); // 27 pixels: Tops are read in whole pixels
        QCOMPARE(t.divisionWidth, 750);
        QCOMPARE(t.divisionHeight, 990);

        QString expr = QStringLiteral("8/2");
        board->LayOutBoard(expr);
        QCOMPARE(board->elements()[1].top, 405);
        QCOMPARE(board->picDiv()[1]->geometry(), QRect(board->elements()[1].left / 15, 27, 50, 66));
        QCOMPARE(board->lblBig()[1]->font().pointSizeF(), 40.5);
        QCOMPARE(board->lblBig()[1]->y(), 16);
    }

    // A number wider than the whole board is written smaller at the margin, inside the board.
    void unbreakableNumberFitsTheBoard()
    {
        Blackboard board;
        board.resize(200, 233);
        board.show();
        QString expr = QStringLiteral("123456789012345678901234567890");
        board.LayOutBoard(expr);
        QCOMPARE(board.lblBig().size(), 2);
        QLabel *label = board.lblBig()[1];
        QVERIFY(label->font().pointSizeF() < 20.25);
        QCOMPARE(label->x(), 1);
        QVERIFY(label->geometry().right() < board.width());
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
    }

    // The sign: a white bar between two white dots on black, its middle a third of the way
    // down the box (level with the middle of the text beside it).
    void divisionSign()
    {
        DivisionSign sign;
        sign.resize(25, 33);
        const QImage img = sign.grab().toImage();
        const int cx = 12;
        QVERIFY(isWhite(img.pixel(cx, 11))); // the bar
        QVERIFY(isWhite(img.pixel(3, 11)));  // ... from side to side
        QVERIFY(isWhite(img.pixel(21, 11)));
        QVERIFY(isWhite(img.pixel(cx, 4)));  // the upper dot
        QVERIFY(isWhite(img.pixel(cx, 18))); // the lower dot
        QVERIFY(isBlack(img.pixel(cx, 8)));  // gaps between
        QVERIFY(isBlack(img.pixel(cx, 14)));
        QVERIFY(isBlack(img.pixel(5, 4))); // beside the dots
        for (int x = 0; x < 25; ++x)
            QVERIFY(isBlack(img.pixel(x, 26))); // nothing low in the box
        QVERIFY(isBlack(img.pixel(0, 0)));
    }
};

QTEST_MAIN(TestBlackboard)
#include "tst_blackboard.moc"
