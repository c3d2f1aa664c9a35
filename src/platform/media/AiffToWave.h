#pragma once

// AIFF and AIFF-C sounds rewritten as WAV, sample for sample. The media layer plays an AIFF
// sound from such a copy: this system's decoder for AIFF now and then stalls before its first
// sound when it is opened a second time in a run, and the WAV decoder does not.

#include <QByteArray>

namespace AiffToWave {

// True when the bytes begin as an AIFF or AIFF-C file.
bool isAiff(const QByteArray &head);

// The same sound as a PCM WAV file, or an empty array when the file is not an uncompressed
// AIFF (or little-endian AIFF-C) with 8 to 32-bit samples.
QByteArray convert(const QByteArray &aiff);

} // namespace AiffToWave
