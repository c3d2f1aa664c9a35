#pragma once

// AVI files whose pictures are stored raw in a layout GStreamer's AVI reader leaves unnamed:
// 16-bit RGB (as old capture tools write it) and planar YUV 4:1:0 and 4:1:1. The reader gives
// such a stream no kind, no decoder takes it, and the clip would play as sound alone. GStreamer
// converts these layouts well once they are named: the clip program names them from the
// file's header (app/media/RawPictures).

#include <QByteArray>

namespace AviRawVideo {

struct Layout
{
    // The pictures as GStreamer names them ("video/x-raw, format=..."), empty when the file's
    // first picture stream is none of these layouts, or is one stored with rows of another
    // length than GStreamer reads.
    QByteArray caps;
    bool bottomUp = false; // the rows are stored from the picture's bottom up
    // The first picture stream is raw in one of these layouts, but cannot be named (its
    // rows are padded otherwise): its pictures cannot be shown.
    bool unreadable = false;
};

// From the file's first bytes (its header list: the first 64 KB hold it).
Layout read(const QByteArray &head);

} // namespace AviRawVideo
