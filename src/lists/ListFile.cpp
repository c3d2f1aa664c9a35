#include "ListFile.h"

#include "platform/files/FileErrors.h"
#include "platform/files/PathResolver.h"
#include "platform/files/TextFile.h"
#include "platform/ui/RuntimeError.h"

#include <QStringDecoder>

namespace ListFile {

namespace {

constexpr int kOutOfMemory = 7;

// A path is shown as this system writes it ("/" between its parts), however it was joined.
QString named(const QString &path)
{
    return QStringLiteral("\"") + PathResolver::resolve(path) + QStringLiteral("\"");
}

bool hasHighByte(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    }
    return false;
}

// Valid UTF-8 with at least one multi-byte character: a Windows-1252 list almost never is
// (it would need accented letters in exactly the byte pairs UTF-8 uses).
bool looksLikeUtf8(const QByteArray &bytes, QString *text)
{
    if (!hasHighByte(bytes))
        return false;
    QStringDecoder dec(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString decoded = dec.decode(bytes);
    if (dec.hasError())
        return false;
    *text = std::move(decoded);
    return true;
}

void checkRecords(const QString &path, const QStringList &records)
{
    if (records.size() > kMaxRecords)
        refuse(path, QStringLiteral("a list holds at most %1 lines").arg(kMaxRecords));
    for (const QString &r : records) {
        if (r.contains(u'\r') || r.contains(u'\n'))
            refuse(path, QStringLiteral("an entry holds a line break"));
    }
}

} // namespace

void refuse(const QString &path, const QString &why)
{
    throw RuntimeError(RuntimeError::InvalidProcedureCall,
                       QStringLiteral("The list %1 was not saved: %2.").arg(named(path), why));
}

QString readText(const QString &path)
{
    // A huge file is refused by the size of the file opened, before a byte of it is read, and
    // one that grows meanwhile is read no further than the limit.
    QByteArray bytes;
    try {
        bytes = TextFile::readBytes(path, kMaxBytes);
    } catch (const RuntimeError &e) {
        if (e.number() != kOutOfMemory)
            throw;
        throw RuntimeError(
            kOutOfMemory,
            QStringLiteral("The list %1 is too large to read (more than 16 MB).").arg(named(path)));
    }
    // A list saved as Unicode by a text editor: UTF-16 with its byte-order mark. Its NUL
    // bytes belong to the encoding, so it is read before the check for binary files.
    const bool le = bytes.startsWith("\xFF\xFE");
    if (le || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                           QStringConverter::Flag::Stateless);
        QString text = dec.decode(QByteArrayView(bytes).sliced(2));
        if (bytes.size() % 2 == 0 && !dec.hasError() && !text.contains(QChar(0)))
            return text;
        throw RuntimeError(75, QStringLiteral("The list %1 cannot be read: it is not a plain "
                                              "text file (its Unicode text is damaged).")
                                   .arg(named(path)));
    }
    if (bytes.contains('\0')) {
        throw RuntimeError(75, QStringLiteral("The list %1 cannot be read: it is not a plain "
                                              "text file (it holds NUL bytes).")
                                   .arg(named(path)));
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder dec(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        return dec.decode(QByteArrayView(bytes).sliced(3));
    }
    QString text;
    if (looksLikeUtf8(bytes, &text))
        return text;
    return TextFile::decode(bytes);
}

QStringList readLines(const QString &path)
{
    QStringList lines = TextFile::splitLines(readText(path));
    if (lines.size() > kMaxRecords) {
        throw RuntimeError(RuntimeError::Overflow,
                           QStringLiteral("The list %1 has more than %2 lines.")
                               .arg(named(path))
                               .arg(kMaxRecords));
    }
    return lines;
}

QString existingSpelling(const QString &path)
{
    return PathResolver::resolve(path);
}

void writeRecords(const QString &path, const QStringList &records)
{
    checkRecords(path, records);
    TextFile::writeLines(existingSpelling(path), records);
}

void appendRecord(const QString &path, const QString &record)
{
    checkRecords(path, {record});
    const QString real = existingSpelling(path);
    QString text;
    if (PathResolver::isFile(real)) {
        // Read as the reader reads (a UTF-8 list stays readable after the append is written
        // back in the 8-bit format).
        text = readText(real);
        if (TextFile::splitLines(text).size() >= kMaxRecords)
            refuse(path, QStringLiteral("a list holds at most %1 lines").arg(kMaxRecords));
        if (!text.isEmpty() && !text.endsWith(u'\n'))
            text += QStringLiteral("\r\n");
    } else if (PathResolver::exists(real)) {
        FileErrors::raise(FileErrors::PathFileAccess, path);
    }
    text += record;
    text += QStringLiteral("\r\n");
    TextFile::writeText(real, text);
}

} // namespace ListFile
