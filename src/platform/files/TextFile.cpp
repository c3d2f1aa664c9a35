#include "TextFile.h"

#include "FileErrors.h"
#include "FileOps.h"
#include "PathResolver.h"
#include "SafeWrite.h"
#include "platform/ui/RuntimeError.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace TextFile {

namespace {

constexpr auto kCodec = "windows-1252";
// What a file that grew after it was measured is read on by, a piece at a time.
constexpr qint64 kGrowthPiece = 64 * 1024;

// Encodes one character (a code point, so a surrogate pair stays together). A character is
// encodable only when it comes back unchanged, which also rules out best-fit substitutions.
bool encodeOne(const QString &ch, QByteArray *out)
{
    QStringEncoder enc(kCodec, QStringConverter::Flag::Stateless);
    const QByteArray bytes = enc.encode(ch);
    if (enc.hasError() || bytes.size() != 1)
        return false;
    QStringDecoder dec(kCodec, QStringConverter::Flag::Stateless);
    if (QString(dec.decode(bytes)) != ch)
        return false;
    if (out)
        out->append(bytes);
    return true;
}

QString nextCodePoint(const QString &text, qsizetype i)
{
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return text.mid(i, 2);
    return text.mid(i, 1);
}

} // namespace

QString shownInOrder(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool direction = u == 0x061C || u == 0x200E || u == 0x200F ||
                               (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
        // A line or paragraph separator would break the message's line where it stands.
        const bool lineBreak = u == 0x2028 || u == 0x2029;
        if (direction || lineBreak)
            out += QStringLiteral("<U+%1>").arg(QString::number(u, 16).toUpper());
        else
            out += c;
    }
    return out;
}

QString cannotEncodeDescription(const QString &character)
{
    const uint cp = character.size() == 2
                        ? uint(QChar::surrogateToUcs4(character.at(0), character.at(1)))
                        : (character.isEmpty() ? 0u : uint(character.at(0).unicode()));
    return QStringLiteral("The character \"%1\" (U+%2) cannot be saved in this file. "
                          "Please use a different character.")
        .arg(shownInOrder(character), QString::number(cp, 16).toUpper().rightJustified(4, u'0'));
}

QString firstControl(const QString &text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control && c != u'\t' && c != u'\r' && c != u'\n')
            return QString(c);
    }
    return {};
}

QString controlDescription(const QString &box, const QString &character)
{
    const uint cp = character.isEmpty() ? 0u : uint(character.at(0).unicode());
    QString what = QStringLiteral("a control character");
    if (cp == 0x2028)
        what = QStringLiteral("a line separator");
    else if (cp == 0x2029)
        what = QStringLiteral("a paragraph separator");
    else if (!character.isEmpty() && PathResolver::reordersText(character.at(0)))
        what = QStringLiteral("a mark that changes the direction of the text");
    return QStringLiteral("The %1 holds %2 (U+%3), which cannot be saved. Please take it out.")
        .arg(box, what, QString::number(cp, 16).toUpper().rightJustified(4, u'0'));
}

QString refusedCharacter(const QString &box, const QString &text)
{
    if (const QString c = firstControl(text); !c.isEmpty())
        return controlDescription(box, c);
    if (QString bad; !canEncode(text, &bad))
        return cannotEncodeDescription(bad);
    return {};
}

bool canEncode(const QString &text, QString *firstBad)
{
    // Fast path: the whole text at once; only a text that fails is examined character by character.
    {
        QStringEncoder enc(kCodec, QStringConverter::Flag::Stateless);
        const QByteArray bytes = enc.encode(text);
        if (!enc.hasError()) {
            QStringDecoder dec(kCodec, QStringConverter::Flag::Stateless);
            if (QString(dec.decode(bytes)) == text)
                return true;
        }
    }
    for (qsizetype i = 0; i < text.size();) {
        const QString ch = nextCodePoint(text, i);
        if (!encodeOne(ch, nullptr)) {
            if (firstBad)
                *firstBad = ch;
            return false;
        }
        i += ch.size();
    }
    return true;
}

QByteArray encode(const QString &text)
{
    QStringEncoder enc(kCodec, QStringConverter::Flag::Stateless);
    QByteArray bytes = enc.encode(text);
    if (!enc.hasError())
        return bytes;
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const QString ch = nextCodePoint(text, i);
        if (!encodeOne(ch, &out))
            out.append('?');
        i += ch.size();
    }
    return out;
}

QString decode(const QByteArray &bytes)
{
    // Every byte of Windows-1252 has a character here (the five unassigned ones map to the
    // C1 controls of the same number), so decoding never fails and round-trips exactly.
    QStringDecoder dec(kCodec, QStringConverter::Flag::Stateless);
    return dec.decode(bytes);
}

QByteArray readBytes(const QString &path)
{
    return readBytes(path, -1);
}

QByteArray readBytes(const QString &path, qint64 maxBytes, qint64 *size)
{
    const QString real = PathResolver::resolve(path);
    if (real.isEmpty())
        FileErrors::raise(FileErrors::FileNotFound, path);
    // Only a regular file: a symbolic link is never followed (it may lead out of the program's
    // folders), and a FIFO or a device is refused without waiting on it.
    QFile f;
    FileOps::openToRead(f, real, path);
    // The size of what was opened decides before a byte is read: a file of gigabytes (a sparse
    // one costs nothing to make) must not take the memory and the minutes of reading it whole.
    const qint64 found = f.size();
    if (size)
        *size = found;
    if (maxBytes >= 0 && found > maxBytes)
        FileErrors::raise(FileErrors::OutOfMemory, path);
    if (maxBytes < 0) {
        QByteArray bytes = f.readAll();
        if (f.error() != QFileDevice::NoError)
            FileErrors::raiseFor(f, path);
        return bytes;
    }
    QByteArray bytes = readOpened(f, found, maxBytes, path);
    if (bytes.size() > maxBytes) {
        if (size)
            *size = bytes.size();
        FileErrors::raise(FileErrors::OutOfMemory, path);
    }
    return bytes;
}

QByteArray readOpened(QFile &f, qint64 found, qint64 maxBytes, const QString &path)
{
    // Read what the file holds and one byte more, never the limit: a read asks for the memory
    // of its whole length at once, and a list of a few hundred bytes must not cost the limit's
    // megabytes. The byte more shows a file that grew after it was measured; such a file is
    // read on in pieces, still no further than the limit and one byte.
    QByteArray bytes = f.read(qMin(found, maxBytes) + 1);
    while (f.error() == QFileDevice::NoError && bytes.size() > found && bytes.size() <= maxBytes) {
        const QByteArray more = f.read(qMin<qint64>(kGrowthPiece, maxBytes + 1 - bytes.size()));
        if (more.isEmpty())
            break;
        bytes += more;
    }
    if (f.error() != QFileDevice::NoError)
        FileErrors::raiseFor(f, path);
    return bytes;
}

QString readAll(const QString &path)
{
    return decode(readBytes(path));
}

QStringList readLines(const QString &path)
{
    return splitLines(readAll(path));
}

QStringList splitLines(const QString &text)
{
    // CR LF, LF and CR alone each end a line (a file from an old editor or another machine
    // ends its lines with CR alone, or mixes the three); CR LF is one line end, not two.
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start)); // the last line without its line end
    return lines;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    const QString real = PathResolver::resolve(path);
    if (real.isEmpty())
        FileErrors::raise(FileErrors::FileNotFound, path);
    const QFileInfo info(real);
    if (info.isDir() && !info.isSymLink())
        FileErrors::raiseFolderInTheWay(path);
    if (!QFileInfo(info.absolutePath()).isDir())
        FileErrors::raise(FileErrors::PathNotFound, path);
    SafeWrite out(real, path);
    out.write(bytes.constData(), bytes.size());
    out.commit();
}

void writeText(const QString &path, const QString &text)
{
    QString bad;
    if (!canEncode(text, &bad))
        throw RuntimeError(RuntimeError::InvalidProcedureCall, cannotEncodeDescription(bad));
    writeBytes(path, encode(text));
}

void writeLines(const QString &path, const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    writeText(path, text);
}

} // namespace TextFile
