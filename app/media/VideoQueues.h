#pragma once

// How many decoded pictures wait between a clip's decoder and the pictures it sends. Qt's
// GStreamer backend puts two queues on a clip's way to its video output, each holding up to a
// second or 10 MB of decoded pictures, and a playing pipeline decodes ahead until both are
// full: some 20 MB for a 640 x 480 clip, held the whole time it plays. The pictures follow the
// sound's clock and are decoded far faster than they are shown, so a few pictures in each
// queue are enough, as in GStreamer's own players.
namespace VideoQueues {

// From now on, each queue put into one of the backend's video bins holds at most a few
// pictures. Called once, before the first clip is opened. False when GStreamer cannot be
// reached; the queues then keep the backend's sizes.
bool install();

} // namespace VideoQueues
