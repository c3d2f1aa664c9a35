#include "RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace RegularFile {

namespace {

Opened openWith(const char *path, int extraFlags)
{
    Opened o{};
    // O_NONBLOCK: an open of a FIFO returns at once instead of waiting for a writer.
    int fd;
    do {
        fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | extraFlags);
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

} // namespace

Opened open(const char *path)
{
    // O_NOFOLLOW: a link at the last component fails (ELOOP) instead of being followed.
    return openWith(path, O_NOFOLLOW);
}

Opened openFollowingLinks(const char *path)
{
    // ELOOP now means a loop of links, or too many of them: nothing to read, as a missing file.
    Opened o = openWith(path, 0);
    if (o.outcome == Outcome::Link)
        o.outcome = Outcome::Missing;
    return o;
}

} // namespace RegularFile
