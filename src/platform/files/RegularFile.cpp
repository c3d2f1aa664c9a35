#include "RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace RegularFile {

Opened open(const char *path)
{
    Opened o{};
    // O_NONBLOCK: an open of a FIFO returns at once instead of waiting for a writer.
    // O_NOFOLLOW: a link at the last component fails (ELOOP) instead of being followed.
    int fd;
    do {
        fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        o.error = errno;
        switch (o.error) {
        case ENOENT:
        case ENOTDIR:
            o.outcome = Outcome::Missing;
            break;
        case ELOOP:
            o.outcome = Outcome::Link;
            break;
        case ENXIO: // a socket, or a device with nothing behind it
        case ENODEV:
            o.outcome = Outcome::NotAFile;
            break;
        default:
            o.outcome = Outcome::Failed;
        }
        return o;
    }
    if (::fstat(fd, &o.st) != 0) {
        o.error = errno;
        ::close(fd);
        o.outcome = Outcome::Failed;
        return o;
    }
    if (!S_ISREG(o.st.st_mode)) {
        ::close(fd);
        o.outcome = S_ISDIR(o.st.st_mode) ? Outcome::Folder : Outcome::NotAFile;
        o.error = S_ISDIR(o.st.st_mode) ? EISDIR : ENXIO;
        return o;
    }
    // A regular file: reads from here on block as reads of a file always do.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        o.error = errno;
        ::close(fd);
        o.outcome = Outcome::Failed;
        return o;
    }
    o.fd = fd;
    o.outcome = Outcome::Opened;
    return o;
}

} // namespace RegularFile
