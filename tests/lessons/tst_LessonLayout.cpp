// Where the lesson player puts a clip and a picture, in twips of the form: the clip box,
// a clip scaled into it, and a picture with its frame in the top right corner.

#include "lessons/LessonLayout.h"

#include <QTest>

class tst_LessonLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clipBox_data()
    {
        QTest::addColumn<QSizeF>("form");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<double>("left");
        QTest::newRow("12000 x 9000") << QSizeF(12000, 9000) << QSize(5760, 8520) << 6000.0;
        QTest::newRow("half rounds down to even")
            << QSizeF(12001, 9000.5) << QSize(5760, 8520) << 6000.5;
        QTest::newRow("half rounds up to even")
            << QSizeF(12003, 9001.5) << QSize(5762, 8522) << 6001.5;
        QTest::newRow("1024 x 768 screen") << QSizeF(15360, 11520) << QSize(7440, 11040) << 7680.0;
    }
    void clipBox()
    {
        QFETCH(QSizeF, form);
        QFETCH(QSize, box);
        QFETCH(double, left);
        QCOMPARE(LessonLayout::clipBox(form), box);
        QCOMPARE(LessonLayout::clipLeft(form), left);
    }

    // A clip fills the box's width, or its height when the width would make it too tall;
    // sound only is hidden with height 0.
    void clipSize_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<float>("width");
        QTest::addColumn<float>("height");
        QTest::newRow("320 x 240 fills the width") << QSize(320, 240) << true << 5760.f << 4320.f;
        QTest::newRow("240 x 480 is held by the height")
            << QSize(240, 480) << true << 4260.f << 8520.f;
        QTest::newRow("a large clip is scaled down")
            << QSize(1920, 1080) << true << 5760.f << 3240.f;
        QTest::newRow("sound only") << QSize(0, 0) << false << 0.f << 0.f;
        QTest::newRow("a width but no height") << QSize(320, 0) << false << 0.f << 0.f;
    }
    void clipSize()
    {
        QFETCH(QSize, source);
        QFETCH(bool, visible);
        QFETCH(float, width);
        QFETCH(float, height);
        const LessonLayout::ClipSize size =
            LessonLayout::clipSize(source, LessonLayout::clipBox(QSizeF(12000, 9000)));
        QCOMPARE(size.visible, visible);
        QCOMPARE(size.width, width);
        QCOMPARE(size.height, height);
    }

    void picturePlace_data()
    {
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("scaled");
        QTest::addColumn<QRectF>("place");
        QTest::addColumn<QRectF>("frame");
        // Natural size, in the top right corner, the frame 120 twips round it.
        QTest::newRow("fits") << QSizeF(1500, 750) << true << false << QRectF(10260, 240, 1500, 750)
                              << QRectF(10140, 120, 1740, 990);
        QTest::newRow("exactly as wide as there is room")
            << QSizeF(11640, 3000) << true << false << QRectF(120, 240, 11640, 3000)
            << QRectF(0, 120, 11880, 3240);
        // 4000 x 3000 pixels: held by the height, proportions kept, the frame on the form.
        QTest::newRow("oversized photograph")
            << QSizeF(60000, 45000) << true << true << QRectF(240, 240, 11520, 8640)
            << QRectF(120, 120, 11760, 8880);
        QTest::newRow("too wide") << QSizeF(23280, 1500) << true << true
                                  << QRectF(120, 240, 11640, 750) << QRectF(0, 120, 11880, 990);
        QTest::newRow("empty picture") << QSizeF(0, 0) << false << false << QRectF() << QRectF();
    }
    void picturePlace()
    {
        QFETCH(QSizeF, picture);
        QFETCH(bool, shown);
        QFETCH(bool, scaled);
        QFETCH(QRectF, place);
        QFETCH(QRectF, frame);
        const QSizeF form(12000, 9000);
        const LessonLayout::PicturePlace p = LessonLayout::placePicture(picture, form);
        QCOMPARE(p.shown, shown);
        QCOMPARE(p.scaled, scaled);
        QCOMPARE(p.picture, place);
        QCOMPARE(p.frame, frame);
        if (shown) {
            QVERIFY(QRectF(QPointF(0, 0), form).contains(p.frame));
            QCOMPARE(p.frame.center(), p.picture.center());
        }
    }
};

QTEST_APPLESS_MAIN(tst_LessonLayout)
#include "tst_LessonLayout.moc"
