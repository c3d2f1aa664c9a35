#pragma once

// A lesson document loaded into a text pane. The kind comes from the content, never from the
// name: a file beginning "{\rtf" is rich text (RtfReader), any other is plain text, decoded
// as the game's other text files (Windows-1252; CR LF, LF or CR line ends).
//
//   try {
//       DocumentFile::load(folder + name, *txtBigFact->document());
//   } catch (const RuntimeError &e) { ... e.number(), e.description() ... }
//
// A file that is neither (it holds NUL bytes: a word processor's own format, a picture, a
// compressed file) is refused with kInvalidFileFormat; the description names the file and
// says why. Missing and unreadable files raise the file layer's errors (53, 70, 75), their
// descriptions naming the file too. The document is changed only when loading succeeds.
// Plain text takes the document's default font (a pane's own font).

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace DocumentFile {

enum class Kind { PlainText, RichText };

constexpr int kInvalidFileFormat = 321; // "Invalid file format"

// The largest document shown: far beyond any lesson text (a rich text file with a few
// pictures in it), small enough that reading and laying it out takes a moment, not minutes.
// A larger file is refused with kInvalidFileFormat, rich text and plain text alike.
constexpr qint64 kMaxBytes = 4 * 1024 * 1024;

// Rich text when the bytes begin "{\rtf", else plain text (whether or not it is readable).
Kind kindOf(const QByteArray &bytes);

// The reason a file's bytes are not a document, or an empty text when they are one.
QString whyNotADocument(const QByteArray &bytes);

// Reads the file (a stored path: "\" is a separator, names match without regard to case)
// into doc and says which kind it was. Throws as said above.
Kind load(const QString &path, QTextDocument &doc);

// The same for bytes already read; name is the file named in a refusal.
Kind loadBytes(const QByteArray &bytes, const QString &name, QTextDocument &doc);

} // namespace DocumentFile
