#pragma once

#include <QByteArray>

// The plain WAV files the media layer writes for sounds it decodes itself (AiffToWave,
// AdpcmWave).
namespace PcmWave {

// A WAV file's header for PCM samples of the given form, before `pcmBytes` of them.
QByteArray header(int channels, int bits, quint32 sampleRate, qsizetype pcmBytes);

} // namespace PcmWave
