#pragma once

// A clip's sound output, as the backend makes it. Three things are changed:
// - The program lists no sound devices. It plays to the sound server's default output, and
//   the backend would ask the server for its list when the first clip is opened, on the main
//   thread, waiting half a minute on a server that hangs (it takes the connection and answers
//   nothing) with no picture decoded, no line read and no time-out of ours run meanwhile.
// - The sound server holds half a second of a clip's sound in hand, rather than the backend's
//   fifth of a second: on a busy computer a clip's decoder may be late by more than that, and
//   the device then plays holes. Not more: the server starts a stream once it holds that much,
//   and the clip's clock waits for it, so that with two seconds each start of a clip (and its
//   sound's return after the server was away) held the pictures a second and a half.
// - While the sound server is away or hangs, the output plays to no device (setServerAway()).
namespace SoundOutput {

// How much of a clip's sound the sound server is given to hold, in microseconds.
constexpr long long kHeldUs = 500000;

// Called once, before the first clip is opened. False when GStreamer cannot be reached.
bool install();

// While the server is away or hangs, a sound output made plays to no device: its sound is
// dropped by the clock, as a device would play it, so a clip or a sound plays on by the clock
// in silence (the backend's automatic output, finding no device it may use, makes such a
// one). Outputs made after setServerAway(false) play to the server again.
void setServerAway(bool away);

} // namespace SoundOutput
