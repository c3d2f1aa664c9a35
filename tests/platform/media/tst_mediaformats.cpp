// Every kind of clip and sound the lesson file box offers, played through the real media layer
// to its end under a sound server of its own (scripts/sound-server): the picture plays and the
// sound is heard. The files are tiny clips of ours (scripts/make-media-fixtures): half a
// second of a tone, with a small moving picture for video.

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
        QTest::addColumn<bool>("sound"); // the file holds sound to be heard
        const struct
        {
            const char *file;
            bool sound;
        } kinds[] = {
            {"clip.asf", true},   {"clip.wm", true},    {"clip.wmv", true},   {"sound.wma", true},
            {"clip.avi", true},   {"sound.wav", true},  {"clip.mpg", true},   {"clip.mpeg", true},
            {"clip.mpe", true},   {"clip.m1v", false},  {"clip.mp2v", false}, {"clip.mpv2", false},
            {"sound.mp2", true},  {"sound.mpa", true},  {"sound.mp3", true},  {"sound.mid", true},
            {"sound.midi", true}, {"sound.rmi", true},  {"clip.qt", true},    {"clip.mov", true},
            {"sound.aif", true},  {"sound.aifc", true}, {"sound.aiff", true}, {"sound.au", true},
            {"sound.snd", true},  {"sound-ima4.aifc", true},
        };
        for (const auto &k : kinds)
            QTest::newRow(k.file) << QString::fromLatin1(k.file) << k.sound;
    }
    void everyOfferedKindPlaysToItsEnd()
    {
        QFETCH(QString, file);
        QFETCH(bool, sound);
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
        if (sound)
            QVERIFY2(listener.loudest() > 50,
                     qPrintable(QStringLiteral("nothing heard (loudest %1 in %2 s)")
                                    .arg(listener.loudest())
                                    .arg(listener.seconds())));
    }
};

QTEST_MAIN(tst_MediaFormats)
#include "tst_mediaformats.moc"
