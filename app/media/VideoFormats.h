#pragma once

#include <QSize>
#include <QVideoFrameFormat>

// The picture layouts a clip's pictures reach Qt in. Qt's GStreamer backend offers its video
// output many of GStreamer's layouts, and a decoder's pictures are converted to the one
// nearest their own; some of those Qt then reads wrongly. Planar 4:2:2 (GStreamer's Y42B,
// chosen for the 4:1:0 pictures of Sorenson Video 1, the 4:1:1 of NTSC DV and H.264 in 4:2:2)
// ends the program with a crash as soon as a picture is turned into RGB. So the backend's
// video output is offered only layouts that Qt reads as GStreamer writes them, and GStreamer
// converts every other picture to one of them before Qt sees it.
namespace VideoFormats {

// From now on, the converter before each of the backend's video outputs gives it only
// pictures in those layouts. Called once, before the first clip is opened. False when
// GStreamer cannot be reached.
bool install();

// From now on the video output takes pictures of at most this size, in square pixels and in
// RGB: the scaler put before the backend's converter makes them so, keeping their proportions,
// so that a 4K clip's pictures cost what the screen shows of them. An empty size: pictures at
// the clip's own size, in the layouts above. Set before a pipeline is built on a clip; one
// already playing keeps the size it has.
void limitSize(QSize size);

// Whether a picture in this layout can be turned into RGB by Qt; one that cannot is never
// handed to it.
bool readable(QVideoFrameFormat::PixelFormat format);

} // namespace VideoFormats
