/*
 * Forwards every call to a SoundStream that the sound module makes on the first open(). Until
 * then, or with no module, the queries answer as if nothing plays: 0 seconds, drained, not failed.
 * The static queries go straight to the module.
 */
#include "AudioOut.h"

#include "SoundModule.h"

AudioOut::AudioOut() = default;

AudioOut::~AudioOut()
{
    // The stream is stopped before the unique_ptr deletes it, so nothing is heard once the object
    // is gone.
    stop();
}

bool AudioOut::hasDevice()
{
    const SoundModule *module = SoundModule::get();
    // Waits up to 2000 ms for the connection to the sound server.
    return module && !module->outputName(2000, nullptr).isEmpty();
}

QString AudioOut::deviceName(bool *known)
{
    const SoundModule *module = SoundModule::get();
    if (!module) {
        // With no module there is no server to wait for, so the empty name is already the final
        // answer.
        if (known)
            *known = true;
        return {};
    }
    return module->outputName(0, known);
}

int AudioOut::streamsOpen()
{
    const SoundModule *module = SoundModule::get();
    return module ? module->streamsOpen() : 0;
}

bool AudioOut::open(int sampleRate, double volume)
{
    if (!m_stream) {
        const SoundModule *module = SoundModule::get();
        if (!module)
            return false;
        // Made once and kept, so a later open() reopens the same stream object.
        m_stream.reset(module->newStream());
    }
    return m_stream->open(sampleRate, volume);
}

bool AudioOut::isOpen() const
{
    return m_stream && m_stream->isOpen();
}

void AudioOut::setVolume(double volume)
{
    if (m_stream)
        m_stream->setVolume(volume);
}

void AudioOut::append(const QVector<qint16> &samples)
{
    if (m_stream)
        m_stream->append(samples.constData(), samples.size());
}

void AudioOut::pump()
{
    if (m_stream)
        m_stream->pump();
}

double AudioOut::playedSeconds() const
{
    return m_stream ? m_stream->playedSeconds() : 0.0;
}

double AudioOut::appendedSeconds() const
{
    return m_stream ? m_stream->appendedSeconds() : 0.0;
}

bool AudioOut::drained() const
{
    // Without a stream nothing was ever appended, so everything counts as played.
    return m_stream ? m_stream->drained() : true;
}

bool AudioOut::failed() const
{
    return m_stream && m_stream->failed();
}

void AudioOut::stop()
{
    if (m_stream)
        m_stream->stop();
}
