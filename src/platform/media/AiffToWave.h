#pragma once

// AIFF and AIFF-C sounds rewritten as WAV, sample for sample. The media layer plays an AIFF
// sound from such a copy: this system's decoder for AIFF now and then stalls before its first
// sound when it is opened a second time in a run, and the WAV decoder does not; nor does it
// read the IMA4, mu-law and A-law AIFF-C that older Macintosh tools write, which are decoded
// here.

#include <QByteArray>
#include <QVector>

class QIODevice;

namespace AiffToWave {

// True when the bytes begin as an AIFF or AIFF-C file.
bool isAiff(const QByteArray &head);

// Writes the sound of the AIFF file `in` (read from its start, seeking) to `out` as a PCM WAV
// file, a piece at a time: what it holds does not grow with the file. False when the file is
// not an uncompressed AIFF (or little-endian AIFF-C) with 8 to 32-bit samples, nor an IMA4,
// mu-law or A-law AIFF-C (given as 16-bit samples), or a write failed; `out` then holds a
// part of a file.
bool convert(QIODevice &in, QIODevice &out);

// The same for a file in memory: the WAV file, or an empty array.
QByteArray convert(const QByteArray &aiff);

// The compressions convert() reads, as an AIFF-C file names them.
bool converts(const QByteArray &compression);

// The compression an AIFF-C file names ("ima4", "ulaw", ...), or empty for a plain AIFF or
// one whose header cannot be read.
QByteArray compression(const QByteArray &aiff);

// IMA4 (IMA ADPCM in Apple's packets): 34 bytes a packet, a two-byte header (the predictor in
// its top nine bits, the step index in its lower seven) and 32 bytes of four-bit codes, the
// lower half of a byte first; 64 samples of one channel.
constexpr int kIma4PacketBytes = 34;
constexpr int kIma4SamplesPerPacket = 64;
// The 64 samples of one packet (`packet` holds kIma4PacketBytes bytes).
QVector<qint16> decodeIma4Packet(const uchar *packet);

// The 16-bit sample of an 8-bit mu-law or A-law code (G.711).
qint16 fromMuLaw(uchar code);
qint16 fromALaw(uchar code);

} // namespace AiffToWave
