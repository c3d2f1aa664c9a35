#pragma once

// One thing a character says: the text is made into sound piece by piece on the worker
// thread (prepare() may be called as soon as the speech is queued), then played. With sound
// off or no audio device the same timing runs on the clock, so a speech always finishes and
// the balloon still shows its words as they would be heard.

#include "AudioOut.h"
#include "SpeechPlan.h"
#include "Synthesizer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>

struct SpeechOutput
{
    bool sound = true;      // false: keep time silently
    double volume = 1.0;    // 0..1
    double timeScale = 1.0; // every length is multiplied by this (tests run faster with < 1)
};

class Utterance : public QObject
{
    Q_OBJECT
public:
    static constexpr int SampleRate = 16000;

    Utterance(const QString &text, const SynthVoice &voice, QObject *parent = nullptr);
    ~Utterance() override;

    void setOutput(const SpeechOutput &output) { m_output = output; }
    // Starts making the sound; harmless to call twice.
    void prepare();
    void start();
    // Silences it at once; finished() is not emitted.
    void stop();

    bool isStarted() const { return m_started; }
    bool isFinished() const { return m_finished; }
    bool isAudible() const { return m_audio && m_audio->isOpen(); }

    // The balloon's words that have been said so far, and all of them.
    QString shownSoFar() const;
    QString shownText() const { return m_shownText; }
    int wordsShown() const { return m_wordsShown; }
    int wordCount() const { return m_wordTimes.size() + m_pendingWordCount; }
    // How far the mouth is open now (0 shut .. 1 wide), and whether an emphasised word is
    // being said.
    double mouthLevel() const;
    bool emphasised() const;
    // Seconds of the speech heard so far.
    double position() const { return m_position; }
    // The length of the speech in seconds, once every piece has been made (else -1).
    double duration() const;

Q_SIGNALS:
    void wordsChanged();
    void soundStarted(); // the first piece of sound has begun (or its silent stand-in)
    void finished();

private:
    struct Piece
    {
        SpeechChunk chunk;
        quint64 job = 0;
        bool ready = false;
        SynthResult result;
        ChunkTiming timing;
    };
    void onReady(int index, const SynthResult &result);
    void placeReadyPieces();
    void tick();
    void finish();

    QString m_text;
    SynthVoice m_voice;
    SpeechOutput m_output;
    QList<Piece> m_pieces;
    QString m_fullShown; // the balloon's text as written, blanks kept
    QString m_shownText;
    bool m_prepared = false;
    bool m_started = false;
    bool m_finished = false;
    bool m_stopped = false;
    bool m_soundSignalled = false;

    // The speech as placed so far: sound, mouth levels (one per 10 ms), words, emphasis.
    int m_placed = 0;
    qint64 m_samples = 0;
    QVector<float> m_levels;
    QList<double> m_wordTimes;
    QList<qsizetype> m_wordEnds; // where each placed word ends in m_fullShown
    int m_pendingWordCount = 0;
    QList<QPair<double, double>> m_emphasis;
    int m_wordsShown = 0;

    std::unique_ptr<AudioOut> m_audio;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastTick = 0;
    double m_position = 0.0;
    qint64 m_drainDeadline = 0;
};
