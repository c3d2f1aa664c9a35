#pragma once

// A clip's sound output, as the backend makes it. Two things are changed:
// - The program lists no sound devices. It plays to the sound server's default output, and
//   the backend would ask the server for its list when the first clip is opened, on the main
//   thread, waiting half a minute on a server that hangs (it takes the connection and answers
//   nothing) with no picture decoded, no line read and no time-out of ours run meanwhile.
// - The sound server holds about two seconds of a clip's sound in hand, as it does speech's,
//   rather than the backend's fifth of a second: on a busy computer a clip's decoder may be
//   late by more than that, and the device then plays holes.
namespace SoundOutput {

// How much of a clip's sound the sound server is given to hold, in microseconds.
constexpr long long kHeldUs = 2000000;

// Called once, before the first clip is opened. False when GStreamer cannot be reached.
bool install();

} // namespace SoundOutput
