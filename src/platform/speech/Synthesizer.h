#pragma once

// Text to sound with flite. One worker thread makes the sound so the screens never wait for
// it; results come back on the GUI thread, through a callback tied to a context
// object (a callback whose context is gone is dropped).

#include "SpeechPlan.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>
#include <functional>

struct SynthVoice
{
    QString name = QStringLiteral("awb"); // one of Synthesizer::voiceNames()
    double pitch = 1.0;                   // 1.0 the voice's own; 1.3 a good deal higher
    double stretch = 1.0;                 // length of every sound: above 1 slower, below 1 faster
};

struct SynthResult
{
    bool ok = false;
    int sampleRate = 16000;
    QVector<qint16> samples; // mono
    QList<SpokenToken> tokens;
    double duration() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

class Synthesizer : public QObject
{
    Q_OBJECT
public:
    static Synthesizer &instance();

    using Callback = std::function<void(const SynthResult &)>;
    // Queues the text; done runs on the thread that made the synthesiser (the GUI thread)
    // unless context is gone by then. Returns the job's number.
    quint64 submit(const QString &text, const SynthVoice &voice, QObject *context, Callback done);
    // Moves queued jobs ahead of all others (the speech that is about to be heard).
    void hurry(const QList<quint64> &ids);
    void cancel(quint64 id);
    // Loads the voice and makes one word with it on the worker thread, so that the first
    // speech in that voice does not wait for the voice's data to be read in. Queued behind
    // any speech already waiting; a voice is warmed once.
    void warmUp(const SynthVoice &voice);

    // What the worker makes sound with: synthesizeNow unless replaced (tests put a slow or
    // held one here to see what is shown while a piece is still being made). Set it while no
    // speech is being made; an empty function puts synthesizeNow back.
    using Backend = std::function<SynthResult(const QString &text, const SynthVoice &voice)>;
    static void setBackend(Backend backend);

    // Opens the speech libraries and the sound module (SoundModule.h) on a thread of their
    // own, so that they are ready by the time the first character speaks; the start-up
    // screen asks for it once it is drawn.
    static void loadInBackground();

    // Synthesises on the calling thread (flite calls are serialised). Silence before the
    // first word is cut short and after the last word kept brief, so speech starts at once
    // and sentences follow each other naturally.
    static SynthResult synthesizeNow(const QString &text, const SynthVoice &voice);
    static QStringList voiceNames();

private:
    Synthesizer();
    struct Shared;
    Shared *m_shared; // lives as long as the worker thread, which is never joined
};
