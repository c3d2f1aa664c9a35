#pragma once

// The way to the sound device lives in a module of its own, libquorbel-sound.so beside the
// executable, which the game opens the first time it needs sound (or in the background once
// the splash is up). The sound server's client libraries are large, and the loader would
// otherwise map and fix them all up before the first window could open.
//
// The module is built with the game from the same sources, so the two share these C++
// declarations; the version guards against an old module left in the program folder.

#include <QString>
#include <QtGlobal>

// One stream to the device, as AudioOut describes it (AudioOut.h): open, fed, stopped.
class SoundStream
{
public:
    virtual ~SoundStream() = default;
    virtual bool open(int sampleRate, double volume) = 0;
    virtual void setVolume(double volume) = 0;
    virtual bool isOpen() const = 0;
    virtual void append(const qint16 *samples, qsizetype count) = 0;
    virtual void pump() = 0;
    virtual double playedSeconds() const = 0;
    virtual double appendedSeconds() const = 0;
    virtual bool drained() const = 0;
    virtual bool failed() const = 0;
    virtual void stop() = 0;
};

struct SoundModule
{
    static constexpr int Version = 3;
    int version;
    SoundStream *(*newStream)();
    // The default output's name; empty when there is none. It is known, and given at once,
    // once the connection to the sound server is made (a server that hangs since included),
    // or when there is no server to make it with. While the connection is being made (the
    // first call asks for it) the name is not known yet: this waits up to waitMs for it (0:
    // not at all), and says in *known (when given) whether the answer is the name.
    QString (*outputName)(int waitMs, bool *known);
    // Streams open at the sound server now.
    int (*streamsOpen)();

    // Opens the module the first time (from any thread; a second caller waits for the
    // first): the one beside the executable, else the one in QUORBEL_PROGRAM_DIR (the tests,
    // which are built elsewhere). Null, said once on standard error, when it cannot be
    // opened: then the game has no sound device.
    static const SoundModule *get();
    static QString fileName();
};

// The one function the module exports.
extern "C" const SoundModule *quorbel_sound_module();
