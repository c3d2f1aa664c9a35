#pragma once

// Listens to what the sound server's device plays, for tests run under scripts/sound-server
// (whose default input is the sound of its only output).

#include <QByteArray>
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
    // Takes what has been heard since the last call; call it while events run.
    void collect();
    // How loud the loudest tenth of a second heard so far was (root mean square of 16-bit
    // samples; a quiet device gives 0, a tone at a third of full scale about 7,000).
    double loudest() const;
    double seconds() const;

private:
    std::unique_ptr<QAudioSource> m_source;
    QIODevice *m_in = nullptr;
    QByteArray m_sound;
};
