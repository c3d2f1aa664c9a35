#pragma once

// The speech's way to the loudspeaker: a QAudioSink fed from memory, in whatever format the
// device wants. open() is false when there is no device, and the caller keeps time itself.
// The sink and Qt Multimedia live in the sound module (SoundModule.h), opened on first use;
// without the module there is no device.
//
// The sinks come from a pool that keeps every one for the whole run: the sound server may
// still answer for a stream a moment after it was closed (a drain it was asked for when the
// sound ran out), and that answer is delivered to the sink object on the sound server's
// thread. A sink freed at stop() would be written to after it was gone; one that rests in
// the pool is only told again that it is idle. A closed sink holds no stream of the server.

#include <QVector>
#include <QtGlobal>
#include <memory>

class SoundStream;

class AudioOut
{
public:
    AudioOut();
    ~AudioOut();

    // Sound comes in as mono 16-bit samples at this rate.
    bool open(int sampleRate, double volume);
    void setVolume(double volume);
    bool isOpen() const;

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
    // The default output's name; empty when there is none.
    static QString deviceName();
    // Sinks made so far and sinks in use now, for the tests of the pool.
    static int sinksMade();
    static int sinksInUse();

private:
    std::unique_ptr<SoundStream> m_stream; // made by the module at the first open()
};
