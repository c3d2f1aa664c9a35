#pragma once

// The speech's way to the loudspeaker: a QAudioSink fed from memory, in whatever format the
// device wants. open() is false when there is no device, and the caller keeps time itself.
//
// The sinks come from a pool that keeps every one for the whole run: the sound server may
// still answer for a stream a moment after it was closed (a drain it was asked for when the
// sound ran out), and that answer is delivered to the sink object on the sound server's
// thread. A sink freed at stop() would be written to after it was gone; one that rests in
// the pool is only told again that it is idle. A closed sink holds no stream of the server.

#include <QByteArray>
#include <QElapsedTimer>
#include <QVector>

class QAudioSink;
class QIODevice;

class AudioOut
{
public:
    AudioOut();
    ~AudioOut();

    // Sound comes in as mono 16-bit samples at this rate.
    bool open(int sampleRate, double volume);
    void setVolume(double volume);
    bool isOpen() const { return m_sink != nullptr; }

    // Adds sound to the end of what will be played.
    void append(const QVector<qint16> &samples);
    // Hands the device as much as it will take now; call often.
    void pump();
    // Seconds of sound heard so far (written, less what the device still holds).
    double playedSeconds() const;
    double appendedSeconds() const;
    // Everything appended has been played.
    bool drained() const;
    // The device went wrong: the caller should go on keeping time by the clock.
    bool failed() const;
    void stop();

    static bool hasDevice();
    // Sinks made so far and sinks in use now, for the tests of the pool.
    static int sinksMade();
    static int sinksInUse();

private:
    QAudioSink *m_sink = nullptr; // lent by the pool until stop()
    QIODevice *m_io = nullptr;
    QByteArray m_bytes; // everything appended, in the device's format
    qint64 m_written = 0;
    int m_inRate = 16000;
    int m_outRate = 16000;
    int m_channels = 1;
    int m_bytesPerFrame = 2;
    int m_sampleFormat = 0;
    double m_resamplePhase = 0.0;
    qint16 m_lastSample = 0;
    bool m_failed = false;
    qint64 m_lastFree = -1;     // the device's free space when it was last seen to move
    QElapsedTimer m_stillSince; // since then
};
