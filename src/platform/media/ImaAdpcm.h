#pragma once

#include <QtGlobal>

// IMA ADPCM, as IMA4 AIFF-C sounds (AiffToWave) and IMA ADPCM WAV sounds (AdpcmWave) hold it:
// four bits a sample, each the change from the last sample in steps that grow and shrink
// with the sound.
namespace ImaAdpcm {

// One channel's decoder: the last sample and where it stands in the table of steps.
struct Channel
{
    int predictor = 0;
    int index = 0;

    // The next sample from its four-bit code.
    qint16 decode(int code);
};

} // namespace ImaAdpcm
