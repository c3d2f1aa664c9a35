#include "FileStamp.h"

#include "PathResolver.h"
#include "RegularFile.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace {

// Beyond this a file is told by its size, time and inode rather than read whole: no list or
// lesson is this large (their readers refuse far smaller files), so such a file is never one an
// editor wrote, and hashing it would only keep a save waiting.
constexpr qint64 kHashedBytes = 64 * 1024 * 1024;

QByteArray hashOf(int fd, const struct stat &st, bool *ok)
{
    QCryptographicHash hash(FileStamp::kHash);
    if (st.st_size > kHashedBytes) {
        const qint64 identity[] = {qint64(st.st_size), qint64(st.st_mtim.tv_sec),
                                   qint64(st.st_mtim.tv_nsec), qint64(st.st_ino)};
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(identity), sizeof identity));
        *ok = true;
        return hash.result();
    }
    char buffer[64 * 1024];
    qint64 total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *ok = false;
            return {};
        }
        if (n == 0)
            break;
        hash.addData(QByteArrayView(buffer, n));
        total += n;
        // A file that grows while it is read is read no further than the bound.
        if (total > kHashedBytes)
            break;
    }
    *ok = true;
    return hash.result();
}

} // namespace

FileStamp FileStamp::of(const QString &path)
{
    FileStamp stamp;
    const QString real = PathResolver::resolve(path);
    if (real.isEmpty())
        return stamp;
    const RegularFile::Opened opened = RegularFile::open(QFile::encodeName(real).constData());
    switch (opened.outcome) {
    case RegularFile::Outcome::Missing:
        return stamp;
    case RegularFile::Outcome::Opened:
        break;
    default:
        stamp.m_state = State::Other;
        return stamp;
    }
    bool ok = false;
    stamp.m_hash = hashOf(opened.fd, opened.st, &ok);
    ::close(opened.fd);
    stamp.m_state = ok ? State::File : State::Other;
    stamp.m_size = ok ? qint64(opened.st.st_size) : 0;
    return stamp;
}

FileStamp FileStamp::ofWritten(qint64 size, const QByteArray &hash)
{
    FileStamp stamp;
    stamp.m_state = State::File;
    stamp.m_size = size;
    stamp.m_hash = hash;
    return stamp;
}
