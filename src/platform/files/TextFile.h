#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QFile;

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
// The same, for a file that may be no larger than maxBytes: a larger one is refused from its
// size alone, before a byte is read (7, out of memory). size (when given) receives the size
// found, so the caller can say how large the file is.
QByteArray readBytes(const QString &path, qint64 maxBytes, qint64 *size = nullptr);
// What an open file holds, found bytes as measured when it was opened, read from where it
// stands, and one byte more should it have grown since, no further than maxBytes and one
// byte: a read asks for the memory of its whole length at once, so never for the limit.
// Failures to read are raised for path (75, 70).
QByteArray readOpened(QFile &f, qint64 found, qint64 maxBytes, const QString &path);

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

// Text from outside (a name, a refused character) as a message shows it: every character that
// changes the direction of what follows (a right-to-left mark, an override, an isolate) or breaks
// the line (U+2028, U+2029) is written as its number, "<U+202E>", so the message around it
// reads in order, not mirrored or cut in two.
QString shownInOrder(const QString &text);

// The first control character of text (NUL, BEL, ESC, DEL, the C1 controls ...), or an empty
// string when it holds none. Tabs and line breaks are text. A file holding one reads as
// binary, not text, so what a box would save with one could not be imported again.
QString firstControl(const QString &text);
// The refusal of a control character typed or pasted into a box, or of a character a new name
// may not hold (PathResolver::refusedInNewName), naming the box and saying what the character
// is: a control character, a line or paragraph separator, or a mark that changes the direction
// of the text.
QString controlDescription(const QString &box, const QString &character);
// Why the text typed or pasted into a box cannot be saved, naming the box ("the question"),
// or an empty string when it can: a control character, or a character Windows-1252 cannot
// hold.
QString refusedCharacter(const QString &box, const QString &text);

} // namespace TextFile
