#pragma once

// The lines the game and its clip program (quorbel-media, beside the game in the program
// folder) exchange. Clips are decoded in that program only: the game starts one for a player
// when it opens or plays a clip and ends it a moment after the clip has ended, so GStreamer,
// its decoders and the heap they fill are given back to the system whole, and a game that
// plays no clip never loads them.
//
// One message a line, words separated by one blank. A path is sent percent-encoded, so it
// holds no blank or line end; a reason is the rest of its line. <serial> is the game's number
// for the request; answers to an earlier request are passed over.
//
// The game to the clip program, on its standard input:
//   open <serial> <path>          opens the file to see what it is, then closes it again
//   play <serial> <gain> <path>   plays the file from its start on a pipeline of its own
//   pause <serial>
//   resume <serial>
//   stop <serial>                 stops and closes the pipeline; says nothing back
//   gain <gain>                   0 (silence) to 1 (full volume)
//   box <width> <height>          the size in pixels the pictures are shown at (sent before a
//                                 play): the clips played after it send them scaled to fit
//                                 it, in their proportions, in square pixels; without one, at
//                                 the clip's own size
//   next                          the last picture has been taken: send the next one
// When its standard input ends (the game is done with it, or died) the program ends.
//
// The clip program to the game, on its standard output:
//   opened <serial> <width> <height> <length>
//                                      a clip it can play, its own picture size (0 0: sound
//                                      only, whatever box it is shown in); its length in
//                                      milliseconds (0: not known)
//   failed <serial> <reason>           why the file cannot be played, in words
//   at <serial> <position>             where the playing clip stands, in milliseconds; sent
//                                      about once a second while it plays
//   ended <serial> [<reason>]          the clip ended by itself (a reason: it failed)
//   frame <width> <height> <bytes per line> <bytes>
//                                      followed by that many bytes: a picture in 32-bit RGB
//                                      (QImage::Format_RGB32). One is sent, then none until
//                                      the game says "next"; a newer picture replaces one
//                                      still waiting, so a slow game skips pictures rather
//                                      than falling behind.

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace MediaProtocol {

inline QString programName()
{
    return QStringLiteral("quorbel-media");
}

inline QByteArray encodePath(const QString &path)
{
    return QUrl::toPercentEncoding(path, "/");
}

inline QString decodePath(const QByteArray &encoded)
{
    return QUrl::fromPercentEncoding(encoded);
}

// A picture holds at most this many bytes (a 4096 x 4096 clip); a larger header is damage.
constexpr qint64 kMaxFrameBytes = 4096ll * 4096 * 4;

} // namespace MediaProtocol
