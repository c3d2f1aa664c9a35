#pragma once

// The speech's way to the loudspeaker: a stream to the sound server, fed from memory on a
// thread of the sound module's own, so a busy moment of the game's thread leaves no hole in
// the sound. open() never waits for the sound server: it is false when there is no device
// (or the sound server is away), and the caller keeps time itself; the next open() after the
// server is back is heard. A stream that hears nothing from the server about a second after
// its sound was handed over (a server that hangs) fails, and the caller goes on by the clock.
// The stream lives in the sound module (SoundModule.h), opened on first use; without the
// module there is no device. stop() closes the stream at once: nothing of it is heard after.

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
    // Hands over what the device asks for, should it not have been handed over yet; the
    // stream is fed without it.
    void pump();
    // Seconds of sound heard so far, by the sound server's clock of the stream.
    double playedSeconds() const;
    double appendedSeconds() const;
    // Everything appended has been played.
    bool drained() const;
    // The device went wrong, or the server did not answer: the caller should go on keeping
    // time by the clock.
    bool failed() const;
    void stop();

    // Whether there is a sound output, waiting up to two seconds for the connection to the
    // sound server when it is being made: for the tests and benchmarks, which ask before
    // anything else. The game itself asks deviceName(), which never waits.
    static bool hasDevice();
    // The default output's name; empty when there is none. Never waits: while the connection
    // to the sound server is being made (this asks for it when there is none) the name is
    // not known yet, *known (when given) says so, and a later call has it.
    static QString deviceName(bool *known = nullptr);
    // Streams open at the sound server now, for the tests: none once every sound stopped.
    static int streamsOpen();

private:
    std::unique_ptr<SoundStream> m_stream; // made by the module at the first open()
};
