#pragma once

// The speech's way to the loudspeaker: a QAudioSink fed from memory, in whatever format the
// device wants. open() is false when there is no device, and the caller keeps time itself.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QVector>
#include <memory>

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

private:
    std::unique_ptr<QAudioSink> m_sink;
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
};
