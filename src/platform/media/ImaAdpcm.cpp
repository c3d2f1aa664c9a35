/*
 * Decodes one sample from a four-bit code. The code's low three bits add fractions of the current
 * step, its 8 bit makes the change negative, and the index then moves through the step table.
 */
#include "ImaAdpcm.h"

namespace {

constexpr int kSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kIndexMoves[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

} // namespace

qint16 ImaAdpcm::Channel::decode(int code)
{
    code &= 0x0F;
    index = qBound(0, index, 88);
    const int step = kSteps[index];
    int diff = step >> 3;
    if (code & 1)
        diff += step >> 2;
    if (code & 2)
        diff += step >> 1;
    if (code & 4)
        diff += step;
    // Example: index 0 (step 7), code 5: 7>>3 is 0, the 1 bit adds 1 and the 4 bit adds 7, so the
    // sample rises by 8 and the index moves up 4.
    predictor = qBound(-32768, (code & 8) ? predictor - diff : predictor + diff, 32767);
    index = qBound(0, index + kIndexMoves[code], 88);
    return qint16(predictor);
}
