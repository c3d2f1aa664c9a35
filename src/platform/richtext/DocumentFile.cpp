#include "DocumentFile.h"

#include "RtfReader.h"
#include "platform/files/PathResolver.h"
#include "platform/files/TextFile.h"
#include "platform/ui/RuntimeError.h"

#include <QFileInfo>
#include <QTextDocument>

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
    return QStringLiteral("it is too large (%1 MB; a document may hold at most %2 MB)")
        .arg(QString::number(double(size) / (1024 * 1024), 'f', 1))
        .arg(kMaxBytes / (1024 * 1024));
}

} // namespace

Kind loadBytes(const QByteArray &bytes, const QString &name, QTextDocument &doc)
{
    // Laying out a huge document kept the program busy for minutes and deaf to Close.
    if (bytes.size() > kMaxBytes)
        refuse(name, tooLarge(bytes.size()));
    const QString why = whyNotADocument(bytes);
    if (!why.isEmpty())
        refuse(name, why);
    if (kindOf(bytes) == Kind::RichText) {
        RtfReader::read(bytes, doc);
        return Kind::RichText;
    }
    QString text = TextFile::decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.setPlainText(text);
    doc.setUndoRedoEnabled(undo);
    return Kind::PlainText;
}

Kind load(const QString &path, QTextDocument &doc)
{
    // Refused before a byte of it is read.
    const QFileInfo info(PathResolver::resolve(path));
    if (info.isFile() && !info.isSymLink() && info.size() > kMaxBytes)
        refuse(path, tooLarge(info.size()));
    return loadBytes(TextFile::readBytes(path), path, doc);
}

} // namespace DocumentFile
