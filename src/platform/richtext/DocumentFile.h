#pragma once

// A lesson document loaded into a text pane. The kind comes from the content, never from the
// name: a file beginning "{\rtf" is rich text (RtfReader), any other is plain text, decoded
// as the game's other text files (Windows-1252; CR LF, LF or CR line ends).
//
// A pane on show takes its document from a loading that reads and builds it away from the
// window's thread, so that the window answers (Close included) while a large one loads:
//
//   DocumentFile::Loading loading(folder + name, txtBigFact->document()->defaultFont());
//   Waits::WaitFor([&] { return loading.isFinished() || closing; }, this);
//   try {
//       DocumentFile::show(*txtBigFact, loading.take());
//   } catch (const RuntimeError &e) { ... e.number(), e.description() ... }
//
// A file that is neither (it holds NUL bytes: a word processor's own format, a picture, a
// compressed file) is refused with kInvalidFileFormat; the description names the file and
// says why. So is a document with more text than a pane lays out in a moment
// (kMaxTextChars), one whose pictures hold more data than kMaxPictureDataBytes, and a file too
// large to be read at all (kMaxFileBytes). What bounds a document is what it shows, not the
// size of its file: rich text stores a picture in hexadecimal, and a word processor often
// stores it twice (LibreOffice a photograph as a PNG and again as the JPEG), so a page with
// one photograph is tens of megabytes. Rich text is read as the file comes, a piece at a time,
// keeping only what it shows (RtfReader); plain text, bounded by its text, is read whole.
// A rich text document taller than Qt can lay out is shown up to where the reader cuts it,
// with a note that the rest is not shown (RtfReader::Limits::maxHeight); it is refused all the
// same when the whole of it holds more text or picture data than the limits here.
// Missing and unreadable files raise the file layer's errors (53, 70, 75), their descriptions
// naming the file too. Plain text takes the document's default font (a pane's own font).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

class QFont;
class QTextCharFormat;
class QTextDocument;
class QTextEdit;
class QThreadPool;

namespace DocumentFile {

enum class Kind { PlainText, RichText };

constexpr int kInvalidFileFormat = 321; // "Invalid file format"

// The most text a document may hold (characters, a line or paragraph end counting as one):
// a long book, built in a second or two and laid out a screen at a time. Beyond it reading
// would take long enough to look like a hang, and the document is refused.
constexpr qsizetype kMaxTextChars = 8'000'000;

// The most data the pictures of a document may hold together (as bytes; its file holds them
// in hexadecimal, twice as many): what reading it keeps at most, beside its text, whatever
// the size of its file. A document that holds more is refused.
constexpr qint64 kMaxPictureDataBytes = 256 * 1024 * 1024;

// The largest file read at all: reading passes over what is not shown without keeping it,
// but a file this large would still take a minute to pass over. It is refused from its size
// alone, before a byte of it is read. LibreOffice stores a photograph twice, the second time
// as a metafile of its pixels (some 150 MB of hexadecimal for a 12-megapixel one), so a page
// of a dozen photographs comes near it.
constexpr qint64 kMaxFileBytes = 2048LL * 1024 * 1024;

// Rich text when the bytes begin "{\rtf", else plain text (whether or not it is readable).
Kind kindOf(const QByteArray &bytes);

// The reason a file's bytes are not a document, or an empty text when they are one.
QString whyNotADocument(const QByteArray &bytes);

// The document in the file (a stored path: "\" is a separator, names match without regard to
// case), built in a new document of the calling thread whose default font is font. Its kind
// goes to *kind when given. Throws as said above.
std::unique_ptr<QTextDocument> read(const QString &path, const QFont &font, Kind *kind = nullptr);

// The same for bytes already read; name is the file named in a refusal.
std::unique_ptr<QTextDocument> readBytes(const QByteArray &bytes, const QString &name,
                                         const QFont &font, Kind *kind = nullptr);

// Reads the file into doc, in place of what it held, and says which kind it was. Throws as
// said above; the document is changed only when loading succeeds.
Kind load(const QString &path, QTextDocument &doc);
Kind loadBytes(const QByteArray &bytes, const QString &name, QTextDocument &doc);

// The pool documents are read on, of their own (never Qt's global pool, which Qt paints with).
QThreadPool &readingPool();

// read() on a thread of readingPool(). The window's waits wake when it finishes. A loading
// given up before it finishes (destroyed) stops its reading at the reading's next step and
// drops what was read.
class Loading
{
public:
    Loading(const QString &path, const QFont &font);
    // The same for text a pane is to show as its own: the parts joined, plain text (lines
    // ended by CR LF or LF), every character of it in look, as QTextEdit::setPlainText()
    // followed by setting the whole text's format would make it in a document of this default
    // font and margin, but away from the window's thread: a long text takes Qt seconds to
    // format, and even joining its parts stands the window still a moment. Its plainText()
    // is the parts joined, as they are.
    Loading(const QStringList &parts, const QTextCharFormat &look, const QFont &font, qreal margin);
    ~Loading();
    Loading(const Loading &) = delete;
    Loading &operator=(const Loading &) = delete;

    bool isFinished() const;
    // Once finished: the document, now of the thread that started the loading, and its kind
    // in *kind when given; or throws what read() threw.
    std::unique_ptr<QTextDocument> take(Kind *kind = nullptr);
    // Once finished without a refusal: the document's text, its paragraphs ended by CR LF
    // (as QTextDocument::toPlainText() with each line end made CR LF), made as it was read:
    // for a long table that is a fifth of a second the window's thread need not spend.
    QString plainText() const;

private:
    // Builds the document, and its plain text where it knows it (else it is made from the
    // document).
    using Build = std::function<std::unique_ptr<QTextDocument>(Kind *, QString *plainText,
                                                               const std::atomic<bool> *)>;
    explicit Loading(const Build &build);

    struct State;
    std::shared_ptr<State> m_state;
};

// Shows doc in the pane in place of what it showed, from its top; the rest is laid out in
// short slices (SlicedLayout) while the window answers. The pane owns the document from then
// on; one it was given this way before is deleted away from the window's thread
// (PaneDocuments), as are its documents when the pane goes. Give it a pane already shown at
// its size: one shown or resized afterwards starts the layout of a long document over, a
// moment's stall.
void show(QTextEdit &pane, std::unique_ptr<QTextDocument> doc);

} // namespace DocumentFile
