#include "SoundServer.h"

#include <QByteArray>
#include <QByteArrayList>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Where the server's socket is, as its client library finds it: the first local address in
// PULSE_SERVER ("unix:/path", or a path), else "native" in its runtime folder.
QByteArray socketPath(bool *elsewhere)
{
    *elsewhere = false;
    const QByteArray named = qgetenv("PULSE_SERVER");
    if (!named.isEmpty()) {
        for (QByteArray entry : named.split(' ')) {
            entry = entry.trimmed();
            if (entry.startsWith('{')) // "{machine id}address": meant for one machine
                entry = entry.mid(entry.indexOf('}') + 1);
            if (entry.startsWith("unix:"))
                return entry.mid(5);
            if (entry.startsWith('/'))
                return entry;
        }
        *elsewhere = true;
        return {};
    }
    const QByteArray runtime = qgetenv("PULSE_RUNTIME_PATH");
    if (!runtime.isEmpty())
        return runtime + "/native";
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty())
        return xdg + "/pulse/native";
    return {};
}

} // namespace

SoundServer::State SoundServer::state()
{
    bool elsewhere = false;
    const QByteArray path = socketPath(&elsewhere);
    sockaddr_un address{};
    if (elsewhere || path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return State::Unknown;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return State::Unknown;
    const int done = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    const int error = done == 0 ? 0 : errno;
    ::close(fd);
    if (done == 0 || error == EINPROGRESS || error == EAGAIN)
        return State::There;
    return State::Away;
}
