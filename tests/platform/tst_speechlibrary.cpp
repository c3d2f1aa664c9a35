// The speech libraries are opened when speech needs them, not when the program starts: the
// voices are large, and a start that waited for the loader to fix them up would keep the
// first window from showing. A process of its own, so that nothing before has spoken.

#include "platform/speech/Synthesizer.h"

#include <QFile>
#include <QTest>

namespace {

QStringList fliteLibrariesMapped()
{
    QFile f(QStringLiteral("/proc/self/maps"));
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read the maps")};
    QStringList found;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QString path = QString::fromUtf8(line).section(QLatin1Char(' '), -1);
        if (path.contains(QLatin1String("libflite")) && !found.contains(path))
            found.append(path);
    }
    return found;
}

} // namespace

class tst_SpeechLibrary : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void openedAtTheFirstSpeechInEveryVoice()
    {
        const QStringList atStart = fliteLibrariesMapped();
        QVERIFY2(atStart.isEmpty(), qPrintable(atStart.join(' ')));

        // Text with nothing to say needs no voice, so it loads nothing either.
        QVERIFY(!Synthesizer::synthesizeNow(QStringLiteral(" ?! "), {}).ok);
        QVERIFY(fliteLibrariesMapped().isEmpty());

        for (const QString &voice : Synthesizer::voiceNames()) {
            const SynthResult r =
                Synthesizer::synthesizeNow(QStringLiteral("Good morning."), {voice, 1.0, 1.0});
            QVERIFY2(r.ok && r.duration() > 0.2, qPrintable(voice));
            QCOMPARE(r.tokens.size(), 2);
            QCOMPARE(r.tokens.first().text, QStringLiteral("Good"));
        }
        const QString mapped = fliteLibrariesMapped().join(' ');
        for (const char *voice : {"awb", "rms", "slt", "kal"})
            QVERIFY2(mapped.contains(QLatin1String("libflite_cmu_us_") + QLatin1String(voice)),
                     qPrintable(mapped));
    }
};

QTEST_GUILESS_MAIN(tst_SpeechLibrary)
#include "tst_speechlibrary.moc"
