#pragma once

// Listens to what the sound server's device plays, for tests run under scripts/sound-server
// (whose default input is the sound of its only output).

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QAudioSource;
class QIODevice;

class SoundListener
{
public:
    SoundListener();
    ~SoundListener();

    // False when the server gives no input to listen with.
    bool start();
    // Lets events run, taking what is heard, until done() is true or the time is up; false
    // when the time ran out.
    bool listenUntil(const std::function<bool()> &done, int ms);
    // How loud the loudest tenth of a second heard so far was (root mean square of 16-bit
    // samples; a quiet device gives 0, a tone at a third of full scale about 7,000).
    double loudest() const;
    double seconds() const;
    // What was heard: 16-bit samples, kRate a second, one channel.
    static constexpr int kRate = 16000;
    const QByteArray &sound() const { return m_sound; }

private:
    std::unique_ptr<QAudioSource> m_source;
    QIODevice *m_in = nullptr;
    QByteArray m_sound;
};

// Lets events run for the given time (the sound server's answers come through them).
void runFor(int ms);
// A file of the program's assets (QUORBEL_ASSETS).
QString asset(const QString &relative);
