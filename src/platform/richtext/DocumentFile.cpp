#include "DocumentFile.h"
#include "PaneDocuments.h"

#include "RtfReader.h"
#include "SlicedLayout.h"
#include "platform/files/FileErrors.h"
#include "platform/files/FileOps.h"
#include "platform/files/PathResolver.h"
#include "platform/files/TextFile.h"
#include "platform/ui/RuntimeError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QLocale>
#include <QMetaObject>
#include <QPointer>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <exception>
#include <limits>
#include <mutex>

namespace DocumentFile {

namespace {

QString bareName(const QString &path)
{
    QString name = path;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    return slash >= 0 ? name.mid(slash + 1) : name;
}

} // namespace

Kind kindOf(const QByteArray &bytes)
{
    return RtfReader::isRichText(bytes) ? Kind::RichText : Kind::PlainText;
}

QString whyNotADocument(const QByteArray &bytes)
{
    if (kindOf(bytes) == Kind::RichText)
        return {};
    // The signatures of the formats a teacher is most likely to pick by mistake.
    if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return QStringLiteral("it is a word processor's own file, not text or rich text. "
                              "Save it as rich text (.rtf) or plain text (.txt)");
    if (bytes.startsWith("PK\x03\x04"))
        return QStringLiteral("it is a compressed file (such as a word processor's own "
                              "format), not text or rich text. Save it as rich text (.rtf) or "
                              "plain text (.txt)");
    if (bytes.contains('\0'))
        return QStringLiteral("it holds binary data (NUL bytes), not text or rich text");
    return {};
}

namespace {

[[noreturn]] void refuse(const QString &name, const QString &why)
{
    throw RuntimeError(kInvalidFileFormat, QStringLiteral("Invalid file format: the document "
                                                          "\"%1\" cannot be shown because %2.")
                                               .arg(bareName(name), why));
}

QString tooLarge(qint64 size)
{
    return QStringLiteral("it is too large (%1 MB; a document's file may be at most %2 MB)")
        .arg(QString::number(double(size) / (1024 * 1024), 'f', 1))
        .arg(kMaxFileBytes / (1024 * 1024));
}

QString tooManyPictures()
{
    return QStringLiteral("its pictures are too large (a document may hold at most %1 MB of "
                          "pictures)")
        .arg(kMaxPictureDataBytes / (1024 * 1024));
}

QString tooMuchText()
{
    return QStringLiteral("it holds more than %1 characters of text")
        .arg(QLocale(QLocale::English).toString(qlonglong(kMaxTextChars)));
}

// The reader's limits for a lesson document: its text bounded as plain text's is, its
// pictures by the reader's own budget; the reading stops once *stop is true.
RtfReader::Limits textLimits(const std::atomic<bool> *stop = nullptr)
{
    RtfReader::Limits limits;
    limits.maxTextCharacters = kMaxTextChars;
    limits.maxPictureDataBytes = kMaxPictureDataBytes;
    limits.stop = stop;
    return limits;
}

// The limits of a reading that only tells whether a document cut at its height
// (Outcome::heightLimitReached) is refused: the whole of it read, its text and its pictures'
// data counted as a reading without the cut counts them, into a document thrown away (its
// pictures shown as frames, never decoded).
RtfReader::Limits wholeLimits(const std::atomic<bool> *stop)
{
    RtfReader::Limits limits = textLimits(stop);
    limits.maxHeight = std::numeric_limits<double>::infinity();
    limits.maxPictureBytes = 0;
    return limits;
}

// What every document must pass before it is built.
void check(const QByteArray &bytes, const QString &name)
{
    if (bytes.size() > kMaxFileBytes)
        refuse(name, tooLarge(bytes.size()));
    const QString why = whyNotADocument(bytes);
    if (!why.isEmpty())
        refuse(name, why);
    // Plain text holds a character for each byte, a CR LF pair being one line end.
    if (kindOf(bytes) == Kind::PlainText && bytes.size() > kMaxTextChars &&
        bytes.size() - bytes.count("\r\n") > kMaxTextChars)
        refuse(name, tooMuchText());
}

void setPlainText(const QByteArray &bytes, QTextDocument &doc)
{
    QString text = TextFile::decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.setPlainText(text);
    doc.setUndoRedoEnabled(undo);
}

// Refuses a rich text document for what its reading came to, or a null document when the
// reading was given up.
bool accept(const RtfReader::Outcome &outcome, const QString &name)
{
    if (outcome.stopped)
        return false;
    if (outcome.textLimitReached)
        refuse(name, tooMuchText());
    if (outcome.pictureDataLimitReached)
        refuse(name, tooManyPictures());
    return true;
}

// readBytes(), given up (a null document) at its next step once *stop is true.
std::unique_ptr<QTextDocument> build(const QByteArray &bytes, const QString &name,
                                     const QFont &font, Kind *kind, const std::atomic<bool> *stop)
{
    check(bytes, name);
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    doc->setDefaultFont(font);
    const Kind k = kindOf(bytes);
    if (k == Kind::RichText) {
        const RtfReader::Outcome outcome = RtfReader::read(bytes, *doc, textLimits(stop));
        if (outcome.heightLimitReached && !outcome.stopped) {
            // Cut at its height: refused as it would be were it not, for its text or its
            // pictures, which the rest of it holds too.
            QTextDocument whole;
            if (!accept(RtfReader::read(bytes, whole, wholeLimits(stop)), name))
                return nullptr;
        }
        if (!accept(outcome, name))
            return nullptr;
    } else {
        setPlainText(bytes, *doc);
    }
    if (kind)
        *kind = k;
    return doc;
}

// A document file opened to be read, measured and its kind known before a byte of it is
// read beyond its first few.
struct OpenedDocument
{
    QFile file;
    Kind kind = Kind::PlainText;
};

void open(OpenedDocument &opened, const QString &path)
{
    const QString real = PathResolver::resolve(path);
    if (real.isEmpty())
        FileErrors::raise(FileErrors::FileNotFound, path);
    QFile &f = opened.file;
    FileOps::openToRead(f, real, path);
    // A file of gigabytes (a sparse one costs nothing to make) would take minutes to read,
    // however little of it is kept: refused from its size alone.
    if (f.size() > kMaxFileBytes)
        refuse(path, tooLarge(f.size()));
    const QByteArray head = f.read(16);
    if (f.error() != QFileDevice::NoError)
        FileErrors::raiseFor(f, path);
    if (!f.seek(0))
        FileErrors::raiseFor(f, path);
    opened.kind = kindOf(head);
}

// Plain text, read whole: it is bounded by its text, and a file too long to be within it
// (two bytes or more for every character it may hold) is refused without reading it.
QByteArray plainBytes(QFile &f, const QString &path)
{
    constexpr qint64 most = 2 * kMaxTextChars + 1;
    if (f.size() > most)
        refuse(path, tooMuchText());
    // What the file holds, not the most it may: no further, should it grow meanwhile.
    const QByteArray bytes = TextFile::readOpened(f, f.size(), most, path);
    if (bytes.size() > most)
        refuse(path, tooMuchText());
    return bytes;
}

// Rich text read into doc as the file comes, a piece at a time, so that what the reading
// holds is what the document shows, whatever the size of the file: false when given up.
bool readRichText(QFile &f, const QString &path, QTextDocument &doc, const std::atomic<bool> *stop)
{
    const RtfReader::Outcome outcome = RtfReader::read(f, doc, textLimits(stop));
    if (f.error() != QFileDevice::NoError)
        FileErrors::raiseFor(f, path);
    if (outcome.heightLimitReached && !outcome.stopped) {
        // Cut at its height: refused as it would be were it not, for its text or its
        // pictures, which the rest of it holds too.
        if (!f.seek(0))
            FileErrors::raiseFor(f, path);
        QTextDocument whole;
        const RtfReader::Outcome all = RtfReader::read(f, whole, wholeLimits(stop));
        if (f.error() != QFileDevice::NoError)
            FileErrors::raiseFor(f, path);
        if (!accept(all, path))
            return false;
    }
    return accept(outcome, path);
}

// read(), given up (a null document) at its next step once *stop is true.
std::unique_ptr<QTextDocument> buildFromFile(const QString &path, const QFont &font, Kind *kind,
                                             const std::atomic<bool> *stop)
{
    OpenedDocument opened;
    open(opened, path);
    if (opened.kind == Kind::PlainText)
        return build(plainBytes(opened.file, path), path, font, kind, stop);
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    doc->setDefaultFont(font);
    if (!readRichText(opened.file, path, *doc, stop))
        return nullptr;
    if (kind)
        *kind = Kind::RichText;
    return doc;
}

} // namespace

std::unique_ptr<QTextDocument> readBytes(const QByteArray &bytes, const QString &name,
                                         const QFont &font, Kind *kind)
{
    return build(bytes, name, font, kind, nullptr);
}

std::unique_ptr<QTextDocument> read(const QString &path, const QFont &font, Kind *kind)
{
    return buildFromFile(path, font, kind, nullptr);
}

QThreadPool &readingPool()
{
    // A pool of its own: Qt paints with threads of its global pool, and a long reading there
    // would hold the window's painting up on a computer of two cores. Two threads, so that a
    // document opened again just after it was given up does not wait for the first reading
    // to notice.
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setObjectName(QStringLiteral("document readers"));
        pool->setMaxThreadCount(2);
    }
    return *pool;
}

Kind loadBytes(const QByteArray &bytes, const QString &name, QTextDocument &doc)
{
    check(bytes, name);
    if (kindOf(bytes) == Kind::RichText) {
        // How much it holds is known only once it is read: read first where a refusal leaves
        // doc as it was.
        QTextDocument trial;
        const RtfReader::Outcome outcome = RtfReader::read(bytes, trial, textLimits());
        if (outcome.heightLimitReached) {
            QTextDocument whole;
            accept(RtfReader::read(bytes, whole, wholeLimits(nullptr)), name);
        }
        accept(outcome, name);
        RtfReader::read(bytes, doc, textLimits());
        return Kind::RichText;
    }
    setPlainText(bytes, doc);
    return Kind::PlainText;
}

Kind load(const QString &path, QTextDocument &doc)
{
    OpenedDocument opened;
    open(opened, path);
    if (opened.kind == Kind::PlainText)
        return loadBytes(plainBytes(opened.file, path), path, doc);
    // Read first where a refusal leaves doc as it was, then again into doc.
    QTextDocument trial;
    readRichText(opened.file, path, trial, nullptr);
    if (!opened.file.seek(0))
        FileErrors::raiseFor(opened.file, path);
    readRichText(opened.file, path, doc, nullptr);
    return Kind::RichText;
}

struct Loading::State
{
    std::mutex mutex;
    bool finished = false;
    std::atomic<bool> abandoned = false; // looked at by the reading as it goes
    std::unique_ptr<QTextDocument> doc;
    Kind kind = Kind::PlainText;
    QString plainText;
    std::exception_ptr error;
};

Loading::Loading(const QString &path, const QFont &font)
    : Loading([path, font](Kind *kind, QString *, const std::atomic<bool> *stop) {
        return buildFromFile(path, font, kind, stop);
    })
{
}

Loading::Loading(const QStringList &parts, const QTextCharFormat &look, const QFont &font,
                 qreal margin)
    : Loading(
          [parts, look, font, margin](Kind *kind, QString *plainText, const std::atomic<bool> *) {
              *kind = Kind::PlainText;
              *plainText = parts.join(QString());
              auto doc = std::make_unique<QTextDocument>();
              doc->setUndoRedoEnabled(false);
              doc->setDefaultFont(font);
              doc->setDocumentMargin(margin);
              QString lines = *plainText;
              lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
              doc->setPlainText(lines);
              QTextCursor all(doc.get());
              all.select(QTextCursor::Document);
              all.setCharFormat(look);
              return doc;
          })
{
}

Loading::Loading(const Build &build)
    : m_state(std::make_shared<State>())
{
    QThread *const home = QThread::currentThread();
    readingPool().start([state = m_state, build, home] {
        if (state->abandoned)
            return; // given up before its turn came
        std::unique_ptr<QTextDocument> doc;
        Kind kind = Kind::PlainText;
        QString plainText;
        std::exception_ptr error;
        try {
            doc = build(&kind, &plainText, &state->abandoned);
            if (doc) {
                // Its layout made here too: making one goes over every block and table of the
                // document, which for a long table the window's thread would spend a moment
                // on. Made with no page size, it lays nothing out (and starts no timer of
                // this thread's); the pane lays it out at its own width when it takes it.
                doc->setPageSize(QSizeF(0, 0));
                doc->documentLayout();
                if (plainText.isNull()) {
                    plainText = doc->toPlainText();
                    plainText.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
                }
            }
        } catch (...) {
            error = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(state->mutex);
        if (state->abandoned)
            return; // the document goes here, in the thread it belongs to
        if (doc)
            doc->moveToThread(home);
        state->doc = std::move(doc);
        state->kind = kind;
        state->plainText = std::move(plainText);
        state->error = error;
        state->finished = true;
        // Wakes a wait sleeping in the window's event loop.
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [] {}, Qt::QueuedConnection);
    });
}

Loading::~Loading()
{
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->abandoned = true;
    m_state->doc.reset(); // here, in the thread the finished document was given to
}

bool Loading::isFinished() const
{
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->finished;
}

std::unique_ptr<QTextDocument> Loading::take(Kind *kind)
{
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    Q_ASSERT(m_state->finished);
    if (m_state->error)
        std::rethrow_exception(m_state->error);
    if (kind)
        *kind = m_state->kind;
    return std::move(m_state->doc);
}

QString Loading::plainText() const
{
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->plainText;
}

void show(QTextEdit &pane, std::unique_ptr<QTextDocument> doc)
{
    // Laid out from its top, a screen at a time: the rest follows in short slices, so that
    // the window answers (Close included) while a long document is laid out.
    SlicedLayout::attach(*doc);
    // Taking a document, the pane starts its layout over at the width it shows it at, and
    // starts it over again whenever that width changes: each start goes over every block and
    // table of the document, a moment for a long table. A document longer than the pane
    // brings on its scroll bar, which narrows the pane; with the bar on from the start, the
    // pane starts its layout once, at the width it keeps. What the pane lays out first (a
    // screen and more) tells whether the bar is needed, as it would have told with the bar
    // off, and the bar stays on only when it is.
    const Qt::ScrollBarPolicy bar = pane.verticalScrollBarPolicy();
    if (bar == Qt::ScrollBarAsNeeded)
        pane.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PaneDocuments::setDocument(pane, std::move(doc));
    pane.setVerticalScrollBarPolicy(bar);
    pane.moveCursor(QTextCursor::Start);
    pane.verticalScrollBar()->setValue(0);
    pane.horizontalScrollBar()->setValue(0);
}

} // namespace DocumentFile
