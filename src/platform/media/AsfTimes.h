#pragma once

// ASF files (.asf, .wm, .wmv, .wma) whose streams do not start together. GStreamer's own ASF
// muxer writes each stream's times as its encoder gave them, and a video encoder of that
// system starts its pictures 1,000 hours in: such a file holds its sound from the start and
// its pictures 1,000 hours later, and the ASF reader drops every picture as lying past the
// clip's end (the clip plays as sound only). The media layer plays such a file from a copy
// in which each stream starts where the earliest one does; every other byte is the same.

#include <QByteArray>
#include <QHash>

class QIODevice;

namespace AsfTimes {

// True when the bytes begin as an ASF file.
bool isAsf(const QByteArray &head);

// How far back each stream's presentation times are moved, in milliseconds, by stream number:
// empty when the streams start together (or the file is not an ASF file this reader follows,
// which is then played as it is). A stream is moved when it starts later than the earliest
// one by more than the whole clip lasts.
QHash<int, quint32> lateStreams(QIODevice &in);

// Writes the file with the given streams moved back (lateStreams()); false when it cannot be
// read or written so.
bool copyMoved(QIODevice &in, QIODevice &out, const QHash<int, quint32> &moves);

} // namespace AsfTimes
