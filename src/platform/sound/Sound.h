#pragma once

#include <QString>

// Short sound effects (the button click). A sound plays in the background: the call returns
// at once. Playing a sound stops the one still playing, as the platform's call did. With no
// audio device, or a file that is missing or is not a PCM wave file, nothing is heard and
// the program goes on.

// True when the file is a playable wave file and playing has started. async is kept for the
// platform's signature: a wait for a sound that may never finish (no device) would freeze the
// screens, so a sound is never waited for. An empty path stops the current sound.
bool sndPlaySound(const QString &path, bool async = true);

// Stops the sound that is playing, if any. Also run when the program ends.
void StopSound();

namespace Sound {
// Files bigger than this are not loaded: a sound effect is a few seconds long.
inline constexpr qint64 kMaxWaveBytes = 32 * 1024 * 1024;
// Whether the file starts as a PCM wave file (8, 16 or 32-bit samples) with a format and a
// data chunk.
bool isPlayableWave(const QString &path);
} // namespace Sound
