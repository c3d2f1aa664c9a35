#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

// What a file held at one moment, to tell later whether it was changed or deleted since: the
// data folder may be shared by several classroom computers, and a list one of them opened may
// be saved by another meanwhile. A stamp compares the contents (size and a hash of the bytes),
// not the time: a file saved again with the very same bytes is no change that a save could
// lose. The file is opened as every reader opens it (RegularFile): a link, a folder or a FIFO is
// no file, and a FIFO is never waited on.
class FileStamp
{
public:
    enum class State {
        Missing, // no file of that name (deleted, or never made)
        File,    // a regular file: size and hash tell its contents
        Other,   // a link, a folder, a FIFO, or a file that could not be read
    };

    // What the file holds now (names matched without regard to case, as the readers match
    // them). Never throws.
    static FileStamp of(const QString &path);

    // What of gives for a regular file that holds bytes of this size and hash (kHash): the
    // stamp a save keeps of the bytes it wrote itself.
    static constexpr QCryptographicHash::Algorithm kHash = QCryptographicHash::Sha256;
    static FileStamp ofWritten(qint64 size, const QByteArray &hash);

    State state() const { return m_state; }
    bool operator==(const FileStamp &o) const = default;

private:
    State m_state = State::Missing;
    qint64 m_size = 0;
    QByteArray m_hash;
};
