#pragma once

// WAV sounds compressed as Microsoft ADPCM, IMA ADPCM or Yamaha ADPCM (what older Windows
// sound recorders write), rewritten as 16-bit PCM WAV. The media layer plays such a sound from
// that copy: this system's WAV reader takes a mono Microsoft or IMA one to last half its length
// (it reckons the samples of a block from its bytes as if two channels shared them), says so,
// and stops it there, and has no decoder for Yamaha's.

#include <QByteArray>

class QIODevice;

namespace AdpcmWave {

// The WAV format tags of the three kinds.
constexpr int kMicrosoftAdpcm = 0x0002;
constexpr int kImaAdpcm = 0x0011;
constexpr int kYamahaAdpcm = 0x0020;

// The format tag of a WAV file whose header is among `head` (its first few kilobytes), or 0
// when it is not a WAV file or its header cannot be read.
int formatTag(const QByteArray &head);

// True for the tags convert() reads.
bool converts(int tag);

// Writes the sound of the WAV file `in` (read from its start, seeking) to `out` as a 16-bit
// PCM WAV file, a piece at a time: what it holds does not grow with the file. False when `in`
// is not an ADPCM WAV file of one of the three kinds whose blocks can be read, or a write
// failed; `out` then holds a part of a file.
bool convert(QIODevice &in, QIODevice &out);

// The same for a file in memory: the PCM WAV file, or an empty array.
QByteArray convert(const QByteArray &wave);

} // namespace AdpcmWave
