#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The game's text files: 8-bit Windows-1252, every line ended by CR LF. Paths are stored
// paths: "\" counts as a separator and existing names are matched without regard to case.
// Failures are RuntimeErrors with the run time's numbers, so the screens' traps see what
// they always saw.
namespace TextFile {

// The whole file as lines. CR LF, LF, CR alone (an old editor's), any mix of them and a
// missing last line end are accepted; a final line end does not make an extra empty line.
// A symbolic link is never followed: it reads as a missing file (53). Throws 53 when the file is
// missing, 70 when it may not be read, 75 when the path is a folder, is not a regular file (a
// FIFO or a device, refused without waiting on it) or cannot be read.
QStringList readLines(const QString &path);
// Splits text into lines as readLines does (CR LF, LF or CR; a final line end starts no new
// line).
QStringList splitLines(const QString &text);
QString readAll(const QString &path);
QByteArray readBytes(const QString &path);

// Saves are atomic: a temporary file beside the target, then a rename, so a failed save
// leaves the old file whole. A character that Windows-1252 cannot hold is refused (error 5,
// the description names the character) before anything is written; a typed character is
// never silently replaced. Every byte is flushed and checked before the rename, so a full
// disk (61) leaves the old file byte for byte. A symbolic link under the target's name is
// replaced by the new file, never written through. Other failures: 76 folder missing,
// 70 permission denied, 75.
void writeLines(const QString &path, const QStringList &lines); // each line + CR LF
void writeText(const QString &path, const QString &text);       // as is, no line ends added
void writeBytes(const QString &path, const QByteArray &bytes);

// True when every character of text has a Windows-1252 byte; otherwise firstBad (if given)
// receives the first character that has none.
bool canEncode(const QString &text, QString *firstBad = nullptr);
// Characters without a byte become "?"; callers that must not lose text check canEncode.
QByteArray encode(const QString &text);
QString decode(const QByteArray &bytes);

// The description of the refusal of an unencodable character, for callers that check first.
QString cannotEncodeDescription(const QString &character);

} // namespace TextFile
