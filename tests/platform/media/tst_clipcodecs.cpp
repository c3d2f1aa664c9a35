// Every kind of picture this system decodes that the lesson file box's kinds of file hold, and
// sounds compressed as older Windows sound recorders write them (Microsoft, IMA and Yamaha
// ADPCM WAV) and as older Macintosh tools do (mu-law and A-law AIFF-C), each made by ffmpeg as
// the test runs (tiny: half a second of a test picture and a tone, or two seconds of a tone)
// and played by the clip program, driven as the game drives it, under a sound server of its
// own (scripts/sound-server): the program says the clip's size and length, its pictures reach
// the game in their colours, it plays whole, and the program ends cleanly when the game lets
// it go; a clip shown in a box smaller than its pictures has them sent scaled to fit the box,
// and a clip whose pictures no decoder reads fails to open, in words. Sorenson Video 3 has no
// row: no encoder on this system writes it.

#include "platform/media/MediaProtocol.h"
#include "support/ClipProgram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// Puts a chunk of `bytes` noughts (rounded up to an even number) before the sound chunk of a
// WAV file (written sparse: the disk holds little of it).
bool padBeforeSound(const QString &path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray wave = file.readAll();
    const qsizetype data = wave.indexOf("data", 12);
    if (data < 0)
        return false;
    bytes += bytes & 1;
    const QByteArray sound = wave.mid(data);
    char size[4];
    qToLittleEndian<quint32>(quint32(bytes), size);
    wave = wave.left(data) + "JUNK" + QByteArray(size, 4);
    qToLittleEndian<quint32>(quint32(wave.size() + bytes + sound.size() - 8), wave.data() + 4);
    return file.seek(0) && file.write(wave) == wave.size() && file.seek(wave.size() + bytes) &&
           file.write(sound) == sound.size();
}

// How bright the brightest of the picture's pixels is (0 to 255).
int brightest(const QImage &picture)
{
    int most = 0;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            most = qMax(most, qGray(picture.pixel(x, y)));
    return most;
}

// Makes a clip with ffmpeg: a test picture of the given size and rate (none for an empty size)
// and a tone, encoded as asked. Why not, in words; empty once made.
QString makeClip(const QString &path, const QStringList &encoding, QSize picture,
                 const QString &rate, int sampleRate, qint64 lengthMs)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return QStringLiteral("ffmpeg makes the clips: run scripts/install-deps");
    const QString seconds = QString::number(lengthMs / 1000.0);
    QStringList args = {"-nostdin", "-v", "error", "-threads", "1"};
    if (!picture.isEmpty())
        args << "-f"
             << "lavfi"
             << "-i"
             << QStringLiteral("testsrc=size=%1x%2:rate=%3:duration=%4")
                    .arg(picture.width())
                    .arg(picture.height())
                    .arg(rate, seconds);
    args << "-f"
         << "lavfi"
         << "-i"
         << QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2")
                .arg(sampleRate)
                .arg(seconds);
    args << encoding << path;
    QProcess encoder;
    encoder.setProcessChannelMode(QProcess::ForwardedChannels);
    encoder.start(ffmpeg, args);
    if (encoder.waitForFinished(120000) && encoder.exitCode() == 0)
        return {};
    return QStringLiteral("ffmpeg did not make the clip: ffmpeg %1")
        .arg(args.join(QLatin1Char(' ')));
}

} // namespace

class tst_ClipCodecs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row: ffmpeg's arguments after its inputs (a test picture of the given size and
    // rate and a tone, or a tone alone), the file it writes, and the clip's length.
    void everyDecodedKindReachesTheGameWhole_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("encoding");
        QTest::addColumn<QSize>("picture"); // 0 x 0: a sound
        QTest::addColumn<QString>("rate");  // pictures a second
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<qint64>("lengthMs");
        // Bytes of other chunks put before a WAV file's sound, so that the file is larger than
        // the sound.
        QTest::addColumn<qint64>("padding");
        QTest::addColumn<QSize>("box"); // where the game shows it (empty: none said)
        const QSize qcif(176, 144), ntsc(720, 480), pal(720, 576), none(0, 0);
        auto row = [](const char *name, const char *file, const QStringList &encoding,
                      QSize picture, const char *rate = "25", int sampleRate = 22050,
                      qint64 lengthMs = 500, qint64 padding = 0, QSize box = {}) {
            QTest::newRow(name) << QString::fromLatin1(file) << encoding << picture
                                << QString::fromLatin1(rate) << sampleRate << lengthMs << padding
                                << box;
        };
        const QStringList pcm = {"-c:a", "pcm_s16le"};
        // Its pictures in 4:1:0, which GStreamer converts to 4:2:2 for Qt by itself.
        row("Sorenson Video 1, QuickTime", "clip.qt",
            {"-c:v", "svq1", "-c:a", "pcm_s16be", "-f", "mov"}, qcif);
        row("Cinepak, AVI", "clip.avi", QStringList{"-c:v", "cinepak"} + pcm, qcif);
        row("Microsoft Video 1, AVI", "clip.avi", QStringList{"-c:v", "msvideo1"} + pcm, qcif);
        row("Motion JPEG, AVI", "clip.avi", QStringList{"-c:v", "mjpeg"} + pcm, qcif);
        row("Motion JPEG 4:2:2, AVI", "clip.avi",
            QStringList{"-c:v", "mjpeg", "-pix_fmt", "yuvj422p"} + pcm, qcif);
        // NTSC DV's pictures are in 4:1:1, PAL's in 4:2:0.
        row("DV NTSC, AVI", "clip.avi", QStringList{"-c:v", "dvvideo", "-pix_fmt", "yuv411p"} + pcm,
            ntsc, "30000/1001", 48000);
        row("DV PAL, AVI", "clip.avi", QStringList{"-c:v", "dvvideo", "-pix_fmt", "yuv420p"} + pcm,
            pal, "25", 48000);
        row("H.263, AVI", "clip.avi", QStringList{"-c:v", "h263"} + pcm, qcif);
        row("MPEG-4 part 2, AVI", "clip.avi", {"-c:v", "mpeg4", "-c:a", "mp3"}, qcif);
        row("WMV1, ASF", "clip.wmv", {"-c:v", "wmv1", "-c:a", "wmav2", "-f", "asf"}, qcif);
        row("WMV2, ASF", "clip.wmv", {"-c:v", "wmv2", "-c:a", "wmav2", "-f", "asf"}, qcif);
        row("VP8, AVI", "clip.avi", QStringList{"-c:v", "libvpx"} + pcm, qcif);
        // GStreamer reads VP9 from an MP4-kind QuickTime file, not from AVI.
        row("VP9, QuickTime", "clip.mov",
            {"-c:v", "libvpx-vp9", "-pix_fmt", "yuv420p", "-c:a", "aac", "-f", "mp4"}, qcif);
        row("Theora, AVI", "clip.avi",
            QStringList{"-c:v", "libtheora", "-pix_fmt", "yuv420p"} + pcm, qcif);
        row("H.264, QuickTime", "clip.mov",
            {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac"}, qcif);
        row("H.264 4:2:2, QuickTime", "clip.mov",
            {"-c:v", "libx264", "-pix_fmt", "yuv422p", "-c:a", "aac"}, qcif);
        row("MPEG-1, program stream", "clip.mpg",
            {"-c:v", "mpeg1video", "-c:a", "mp2", "-f", "mpeg"}, qcif);
        row("MPEG-2, program stream", "clip.mpg",
            {"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "vob"}, qcif);
        // A title card: one picture under three seconds of narration.
        row("MPEG-1 of one picture, program stream", "clip.mpg",
            {"-vf", "trim=end_frame=1", "-c:v", "mpeg1video", "-c:a", "mp2", "-f", "mpeg"}, qcif,
            "25", 22050, 3000);
        // A phone's 4K clip shown in a lesson's box: its pictures come at the box's size. Five
        // pictures a second, so that a busy computer decodes them in time.
        row("H.264 4K in a box, QuickTime", "clip.mov",
            {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac"},
            QSize(3840, 2160), "5", 48000, 2000, 0, QSize(1024, 768));
        // A camera's 20-megapixel pictures: at their own size, more than the game takes.
        row("Motion JPEG 5000x4000 in a box, AVI", "clip.avi", QStringList{"-c:v", "mjpeg"} + pcm,
            QSize(5000, 4000), "2", 22050, 1000, 0, QSize(800, 600));
        // Fitted into these boxes, the pictures are an odd number of pixels wide (293, 37):
        // such a picture once corrupted the clip program's memory as it was turned into RGB.
        row("MPEG-1 in a box of another shape, program stream", "clip.mpg",
            {"-c:v", "mpeg1video", "-c:a", "mp2", "-f", "mpeg"}, QSize(352, 288), "25", 22050, 500,
            0, QSize(320, 240));
        row("MPEG-1 in a narrow box, program stream", "clip.mpg",
            {"-c:v", "mpeg1video", "-c:a", "mp2", "-f", "mpeg"}, QSize(352, 288), "25", 22050, 500,
            0, QSize(100, 30));
        // Raw pictures in layouts the AVI reader leaves unnamed: 16-bit RGB as old capture
        // tools write it, planar YUV 4:1:0 and 4:1:1.
        row("16-bit RGB raw, AVI", "clip.avi",
            QStringList{"-c:v", "rawvideo", "-pix_fmt", "rgb555le"} + pcm, qcif);
        row("YUV 4:1:0 raw, AVI", "clip.avi",
            QStringList{"-c:v", "rawvideo", "-pix_fmt", "yuv410p"} + pcm, qcif);
        row("YUV 4:1:1 raw, AVI", "clip.avi",
            QStringList{"-c:v", "rawvideo", "-pix_fmt", "yuv411p"} + pcm, qcif);
        row("16-bit RGB raw in a box, AVI", "clip.avi",
            QStringList{"-c:v", "rawvideo", "-pix_fmt", "rgb555le"} + pcm, qcif, "25", 22050, 500,
            0, QSize(88, 72));
        // Sounds, two seconds long: long enough that half of one is plainly short.
        row("Microsoft ADPCM, WAV", "sound.wav", {"-c:a", "adpcm_ms"}, none, "", 22050, 2000);
        row("Microsoft ADPCM stereo, WAV", "sound.wav", {"-ac", "2", "-c:a", "adpcm_ms"}, none, "",
            11025, 2000);
        row("IMA ADPCM, WAV", "sound.wav", {"-c:a", "adpcm_ima_wav"}, none, "", 22050, 2000);
        row("IMA ADPCM stereo, WAV", "sound.wav", {"-ac", "2", "-c:a", "adpcm_ima_wav"}, none, "",
            44100, 2000);
        row("Yamaha ADPCM, WAV", "sound.wav", {"-c:a", "adpcm_yamaha"}, none, "", 22050, 2000);
        row("Yamaha ADPCM stereo, WAV", "sound.wav", {"-ac", "2", "-c:a", "adpcm_yamaha"}, none, "",
            44100, 2000);
        row("mu-law, AIFF-C", "sound.aifc", {"-c:a", "pcm_mulaw", "-f", "aiff"}, none, "", 8000,
            2000);
        row("A-law stereo, AIFF-C", "sound.aifc", {"-ac", "2", "-c:a", "pcm_alaw", "-f", "aiff"},
            none, "", 22050, 2000);
        // A file of more than 64 MB once took a mono ADPCM sound's place to half its length.
        row("Microsoft ADPCM after 64 MB of other chunks, WAV", "sound.wav", {"-c:a", "adpcm_ms"},
            none, "", 22050, 2000, 64ll * 1024 * 1024 + 1);
    }
    void everyDecodedKindReachesTheGameWhole()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, encoding);
        QFETCH(QSize, picture);
        QFETCH(QString, rate);
        QFETCH(int, sampleRate);
        QFETCH(qint64, lengthMs);
        QFETCH(qint64, padding);
        QFETCH(QSize, box);
        QTemporaryDir folder;
        const QString path = folder.filePath(file);
        const QString made = makeClip(path, encoding, picture, rate, sampleRate, lengthMs);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        if (padding > 0)
            QVERIFY(padBeforeSound(path, padding));

        ClipProgram program;
        QVERIFY2(program.process().waitForStarted(10000), "the clip program did not start");
        const QByteArray encoded = MediaProtocol::encodePath(path);
        program.send("open 1 " + encoded);
        ClipProgram::Said said;
        do
            said = program.next(QDeadlineTimer(20000));
        while (!said.words.isEmpty() && said.words.value(1) != "1");
        QVERIFY2(
            said.words.value(0) == "opened",
            qPrintable(
                QStringLiteral("not opened: %1").arg(QString::fromUtf8(said.words.join(' ')))));
        QCOMPARE(QSize(said.words.value(2).toInt(), said.words.value(3).toInt()), picture);
        const qint64 saidLength = said.words.value(4).toLongLong();
        QVERIFY2(qAbs(saidLength - lengthMs) <= qMax<qint64>(150, lengthMs / 20),
                 qPrintable(QStringLiteral("said to last %1 ms").arg(saidLength)));

        QElapsedTimer playing;
        playing.start();
        if (!box.isEmpty())
            program.send("box " + QByteArray::number(box.width()) + ' ' +
                         QByteArray::number(box.height()));
        program.send("play 2 1 " + encoded);
        // In a box, fitted into it in their proportions (within a pixel of rounding).
        const QSize sent = box.isEmpty() ? picture : picture.scaled(box, Qt::KeepAspectRatio);
        int pictures = 0, brightestSeen = 0;
        QByteArray ended;
        const QDeadlineTimer deadline(lengthMs + 20000);
        for (;;) {
            said = program.next(deadline);
            QVERIFY2(!said.words.isEmpty(), "the clip did not end");
            if (said.words.first() == "frame") {
                ++pictures;
                const QSize size = said.picture.size();
                QVERIFY2(
                    qAbs(size.width() - sent.width()) <= 1 &&
                        qAbs(size.height() - sent.height()) <= 1 &&
                        (box.isEmpty() || size.boundedTo(box) == size),
                    qPrintable(
                        QStringLiteral("a picture of %1x%2").arg(size.width()).arg(size.height())));
                brightestSeen = qMax(brightestSeen, brightest(said.picture));
                program.send("next");
            } else if (said.words.first() == "ended" && said.words.value(1) == "2") {
                ended = said.words.mid(2).join(' ');
                break;
            }
        }
        const qint64 played = playing.elapsed();
        QVERIFY2(ended.isEmpty(), ended.constData());
        // The test picture's bars are bright: a picture all dark was misread.
        if (!picture.isEmpty()) {
            QVERIFY2(pictures >= (encoding.contains(QStringLiteral("trim=end_frame=1")) ? 1 : 2),
                     qPrintable(QStringLiteral("%1 pictures").arg(pictures)));
            QVERIFY2(brightestSeen > 150, "the pictures were dark");
        } else {
            QCOMPARE(pictures, 0);
        }
        QVERIFY2(played >= lengthMs - 200,
                 qPrintable(QStringLiteral("ended %1 ms after play").arg(played)));

        program.process().closeWriteChannel();
        QVERIFY2(program.process().waitForFinished(20000), "the clip program did not end");
        QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process().exitCode(), 0);
    }

    // A clip whose pictures no decoder reads is not played as sound alone without a word: its
    // open fails, saying why, as for any file that cannot be played.
    void picturesNoDecoderReadsAreSaid_data()
    {
        QTest::addColumn<QStringList>("encoding");
        QTest::addColumn<QSize>("picture");
        const QStringList pcm = {"-c:a", "pcm_s16le"};
        // The AVI reader names this layout for no decoder.
        QTest::newRow("12-bit RGB raw, AVI")
            << (QStringList{"-c:v", "rawvideo", "-pix_fmt", "bgr444le"} + pcm) << QSize(176, 144);
        // A 4:1:1 layout whose rows GStreamer would read at another length.
        QTest::newRow("YUV 4:1:1 raw, odd width, AVI")
            << (QStringList{"-c:v", "rawvideo", "-pix_fmt", "yuv411p"} + pcm) << QSize(180, 144);
    }
    void picturesNoDecoderReadsAreSaid()
    {
        QFETCH(QStringList, encoding);
        QFETCH(QSize, picture);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("clip.avi"));
        const QString made = makeClip(path, encoding, picture, QStringLiteral("25"), 22050, 500);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        ClipProgram program;
        QVERIFY2(program.process().waitForStarted(10000), "the clip program did not start");
        program.send("open 1 " + MediaProtocol::encodePath(path));
        ClipProgram::Said said;
        do
            said = program.next(QDeadlineTimer(20000));
        while (!said.words.isEmpty() && said.words.value(1) != "1");
        QCOMPARE(said.words.value(0), QByteArray("failed"));
        QCOMPARE(said.words.mid(2).join(' '),
                 QByteArray("its pictures are stored in a way this computer cannot show"));
        program.process().closeWriteChannel();
        QVERIFY2(program.process().waitForFinished(20000), "the clip program did not end");
    }
};

QTEST_MAIN(tst_ClipCodecs)
#include "tst_clipcodecs.moc"
