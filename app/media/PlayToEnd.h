#pragma once

// Every clip plays on to its last picture and sound. Qt's GStreamer backend asks for each
// play from a position to stop at the clip's length as the reader estimated it, and a
// reader's estimate can be far too short: an MPEG-2 program stream as GStreamer's own muxer
// writes it is taken to last half a second, and its decoder then reaches the stop before its
// first picture (the clip fails as damaged). Here a play from a position goes on to the end
// of the file, whatever its estimated length. And the backend's seeks to the clip's start (it
// sends one as it opens a file, and with each pause and play) reach the first byte: an MPEG
// reader finds a time by its clock references, which in many files run well ahead of the sound
// and pictures they carry, so that a seek to the first timestamp went in past the first sound
// (a lesson clip lost part of its first half second) or past the only whole picture of a long
// group (nothing could be decoded).
namespace PlayToEnd {

// From now on, a forward seek that reaches a demultiplexer plays on to the end, one to the
// clip's first timestamp goes to its first byte, and a clip is played from time 0 rather than
// from the first timestamp its reader found (see PlayToEnd.cpp). Called once, before the first
// clip is opened. False when GStreamer cannot be reached.
bool install();

// Until decodeAsUsual(), MPEG video is decoded by ffmpeg's decoder rather than the small one:
// a clip that goes on from a position starts there, and many MPEG files (GStreamer's own
// encoder writes them so) hold their sequence header only at their start, which the small
// decoder needs and ffmpeg's takes from the reader. Called before a pipeline that goes on from
// a position is built.
void decodeFromAnyPicture();
// The decoders are chosen as before decodeFromAnyPicture(): called once that pipeline has
// chosen its decoders (it is ready to play) or is closed, so that the next clip played from
// its start gets the small decoder again.
void decodeAsUsual();

} // namespace PlayToEnd
