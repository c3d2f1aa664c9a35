/*
 * Records the default audio input as 16 kHz, one-channel, 16-bit samples into one growing buffer,
 * then measures that buffer. start opens the source and keeps the device it is read from,
 * listenUntil runs events and appends whatever has arrived, and loudest and seconds read the
 * buffer. Nothing is collected unless start has succeeded first.
 */
#include "SoundListener.h"

#include <QAudioFormat>
#include <QAudioSource>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMediaDevices>
#include <QtMath>

namespace {
constexpr int kRate = SoundListener::kRate;
// 1600 samples, a tenth of a second at 16000 a second.
constexpr int kWindow = kRate / 10;
} // namespace

SoundListener::SoundListener() = default;

SoundListener::~SoundListener()
{
    // m_source is null when start was never called or found no input device.
    if (m_source)
        m_source->stop();
}

bool SoundListener::start()
{
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        return false;
    QAudioFormat format;
    format.setSampleRate(kRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    m_source = std::make_unique<QAudioSource>(device, format);
    m_in = m_source->start();
    return m_in != nullptr;
}

bool SoundListener::listenUntil(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Waiting at most 5 ms lets done() be checked often while the audio keeps arriving.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (m_in)
            m_sound += m_in->readAll();
    }
    return true;
}

double SoundListener::loudest() const
{
    // The bytes are read as Int16, the format start asked for; an odd last byte is left out of n.
    const auto *samples = reinterpret_cast<const qint16 *>(m_sound.constData());
    const qsizetype n = m_sound.size() / 2;
    double loudest = 0;
    // 1600-sample windows start every 400 samples, so they overlap. With 4000 samples, windows
    // start at 0, 400, …, 2400, which makes seven. With fewer than 1600 samples the result is 0.
    for (qsizetype from = 0; from + kWindow <= n; from += kWindow / 4) {
        double sum = 0;
        for (qsizetype i = from; i < from + kWindow; ++i)
            sum += double(samples[i]) * samples[i];
        loudest = qMax(loudest, qSqrt(sum / kWindow));
    }
    return loudest;
}

double SoundListener::seconds() const
{
    // Two bytes a sample: 48000 bytes gives 48000 / 32000 = 1.5 s.
    return double(m_sound.size()) / (2.0 * kRate);
}

void runFor(int ms)
{
    QDeadlineTimer until(ms);
    while (!until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

QString asset(const QString &relative)
{
    return QDir(qEnvironmentVariable("QUORBEL_ASSETS")).filePath(relative);
}
