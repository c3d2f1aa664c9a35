#pragma once

// WAV sounds compressed as Microsoft ADPCM or IMA ADPCM (what older Windows sound recorders
// write), rewritten as 16-bit PCM WAV. The media layer plays such a sound from that copy:
// this system's WAV reader takes a mono one to last half its length (it reckons the samples
// of a block from its bytes as if two channels shared them), says so, and stops it there.

#include <QByteArray>

namespace AdpcmWave {

// The WAV format tags of the two kinds.
constexpr int kMicrosoftAdpcm = 0x0002;
constexpr int kImaAdpcm = 0x0011;

// The format tag of a WAV file whose header is among `head` (its first few kilobytes), or 0
// when it is not a WAV file or its header cannot be read.
int formatTag(const QByteArray &head);

// The same sound as a 16-bit PCM WAV file, or an empty array when the file is not a
// Microsoft or IMA ADPCM WAV file whose blocks can be read.
QByteArray convert(const QByteArray &wave);

} // namespace AdpcmWave
