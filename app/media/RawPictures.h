#pragma once

#include <QByteArray>

// Pictures a clip holds that no decoder reads. A demultiplexer that does not know its stream's
// kind of picture gives it a kind of its own ("video/x-avi-unknown"), which no decoder takes:
// the clip played as sound alone, and nobody was told. Raw layouts that GStreamer converts but
// whose AVI header its reader does not name (platform/media/AviRawVideo) are named here, so
// that the pictures show; any other stream of pictures that no decoder takes is noticed, and
// the clip is not played.
namespace RawPictures {

// From now on, an AVI reader's stream of unknown pictures is given these caps (empty: none);
// set before each pipeline is built on a file.
void expect(const QByteArray &caps);

// A stream of pictures that no decoder takes has been found since the last expect(); `kind`
// says what the reader named it.
bool unreadable(QByteArray *kind);

// Watches every pipeline from now on. Called once, before the first clip is opened. False when
// GStreamer cannot be reached.
bool install();

} // namespace RawPictures
