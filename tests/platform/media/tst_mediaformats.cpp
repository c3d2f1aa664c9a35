// Every kind of clip and sound the lesson file box offers, played through the real media layer
// to its end under a sound server of its own (scripts/sound-server): the picture plays and the
// sound is heard. The files are tiny clips of ours (scripts/make-media-fixtures): half a
// second of a tone, with a small moving picture for video; and clips as GStreamer's own
// encoders and muxers write them (MPEG-1 and MPEG-2 720p program streams, ASF with WMV1 or
// WMV2).

#include "platform/media/MediaPlayer.h"
#include "platform/ui/RuntimeError.h"
#include "support/SoundListener.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

class tst_MediaFormats : public QObject
{
    Q_OBJECT

    static QString formats()
    {
        return QDir(qEnvironmentVariable("QUORBEL_ASSETS"))
            .filePath(QStringLiteral("../tests/platform/media/formats"));
    }

private Q_SLOTS:
    void everyOfferedKindPlaysToItsEnd_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("sound");    // the file holds sound to be heard
        QTest::addColumn<QSize>("picture"); // the clip's picture size; 0 x 0: sound only
        const QSize small(64, 48), vga(640, 480), hd(1280, 720), none(0, 0);
        const struct
        {
            const char *file;
            bool sound;
            QSize picture;
        } kinds[] = {
            {"clip.asf", true, small},
            {"clip.wm", true, small},
            {"clip.wmv", true, small},
            {"sound.wma", true, none},
            {"clip.avi", true, small},
            {"sound.wav", true, none},
            {"clip.mpg", true, small},
            {"clip.mpeg", true, small},
            {"clip.mpe", true, small},
            {"clip.m1v", false, small},
            {"clip.mp2v", false, small},
            {"clip.mpv2", false, small},
            {"sound.mp2", true, none},
            {"sound.mpa", true, none},
            {"sound.mp3", true, none},
            {"sound.mid", true, none},
            {"sound.midi", true, none},
            {"sound.rmi", true, none},
            {"clip.qt", true, small},
            {"clip.mov", true, small},
            {"sound.aif", true, none},
            {"sound.aifc", true, none},
            {"sound.aiff", true, none},
            {"sound.au", true, none},
            {"sound.snd", true, none},
            {"sound-ima4.aifc", true, none},
            // Written by GStreamer's own encoders and muxers.
            {"clip-mpeg2-720p.mpg", true, hd},
            {"clip-mpeg1-psmux.mpe", true, QSize(352, 288)},
            {"clip-asfmux-wmv1.asf", true, vga},
            {"clip-asfmux-wmv1.wm", true, vga},
            {"clip-asfmux-wmv2.wmv", true, hd},
        };
        for (const auto &k : kinds)
            QTest::newRow(k.file) << QString::fromLatin1(k.file) << k.sound << k.picture;
    }
    void everyOfferedKindPlaysToItsEnd()
    {
        QFETCH(QString, file);
        QFETCH(bool, sound);
        QFETCH(QSize, picture);
        const QString path = QDir(formats()).filePath(file);
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));

        QWidget screen;
        screen.resize(160, 120);
        MediaPlayer *player = MediaPlayer::create(&screen);
        player->setGeometry(screen.rect());
        try {
            player->setFileName(path);
        } catch (const RuntimeError &e) {
            QFAIL(qPrintable(e.description()));
        }
        SoundListener listener;
        QVERIFY2(listener.start(), "no sound server to listen to: run under scripts/sound-server");
        QSignalSpy ended(player, &MediaPlayer::finished);
        player->show();
        player->Play();
        QCOMPARE(player->PlayState(), int(MediaPlayer::mpPlaying));
        QVERIFY2(listener.listenUntil([&] { return !ended.isEmpty(); }, 20000),
                 "the clip did not reach its end");
        QCOMPARE(player->PlayState(), int(MediaPlayer::mpStopped));
        QCOMPARE(player->sourceSize(), picture);
        // The clip's last picture stays on the surface after its end: something was drawn.
        if (!picture.isEmpty()) {
            const QImage shown = player->grab().toImage();
            bool drawn = false;
            for (int y = 0; y < shown.height() && !drawn; y += 2)
                for (int x = 0; x < shown.width() && !drawn; x += 2)
                    drawn = qGray(shown.pixel(x, y)) > 40;
            QVERIFY2(drawn, "no picture was shown");
        }
        if (sound)
            QVERIFY2(listener.loudest() > 50,
                     qPrintable(QStringLiteral("nothing heard (loudest %1 in %2 s)")
                                    .arg(listener.loudest())
                                    .arg(listener.seconds())));
    }
};

QTEST_MAIN(tst_MediaFormats)
#include "tst_mediaformats.moc"
