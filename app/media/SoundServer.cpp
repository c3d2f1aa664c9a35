/*
 * Tells whether the local sound server is reachable in two ways: state() only tries a non-blocking
 * connect to its socket, while answersWithin() and answers() make a real client-library connection
 * on a private main loop and wait a bounded time for it to become ready. Both waiting calls ask
 * state() first, so a missing socket costs no library connection or thread. socketPath() gives
 * state() and cutConnections() the same socket to look at.
 */
#include "SoundServer.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QDir>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <pulse/context.h>
#include <pulse/mainloop.h>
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
        // Entries are tried in order and the first local one wins; when none is local, the server
        // is taken to be reached some other way.
        for (QByteArray entry : named.split(' ')) {
            entry = entry.trimmed();
            // Without a '}', indexOf gives -1 and mid(0) keeps the whole entry.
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

// A connection made on a small loop of its own, run until the server has answered (the
// connection is ready, or refused) or the time is up.
bool answeredWithin(int waitMs)
{
    pa_mainloop *loop = pa_mainloop_new();
    if (!loop)
        return false;
    pa_context *context = pa_context_new(pa_mainloop_get_api(loop), "Quorbel clips");
    bool answered = false;
    // NOAUTOSPAWN keeps the check from starting a server that is not running.
    if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const QDeadlineTimer deadline(waitMs);
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (state == PA_CONTEXT_READY) {
                answered = true;
                break;
            }
            if (!PA_CONTEXT_IS_GOOD(state) || deadline.hasExpired())
                break;
            // The poll time is in microseconds and capped at 100 ms, so the deadline is checked
            // again at least that often; e.g. 1000 ms left gives 1,000,000 µs, cut to 100,000. The
            // floor of 1 ms keeps the timeout positive.
            const qint64 left = qMax<qint64>(1, deadline.remainingTime());
            if (pa_mainloop_prepare(loop, int(qMin<qint64>(left * 1000, 100000))) < 0 ||
                pa_mainloop_poll(loop) < 0 || pa_mainloop_dispatch(loop) < 0)
                break;
        }
        // Disconnected before unref, and the loop freed last, since the context runs on that loop.
        pa_context_disconnect(context);
    }
    if (context)
        pa_context_unref(context);
    pa_mainloop_free(loop);
    return answered;
}

} // namespace

bool SoundServer::answersWithin(int waitMs)
{
    if (state() == State::Away)
        return false;
    return answeredWithin(waitMs);
}

std::future<bool> SoundServer::answers()
{
    if (state() == State::Away)
        return std::async(std::launch::deferred, [] { return false; });
    return std::async(std::launch::async, [] { return answeredWithin(kAnswerMs); });
}

SoundServer::State SoundServer::state()
{
    bool elsewhere = false;
    const QByteArray path = socketPath(&elsewhere);
    sockaddr_un address{};
    // The path needs a byte left over for its terminator, hence >= rather than >.
    if (elsewhere || path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return State::Unknown;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return State::Unknown;
    const int done = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    // errno is read before close(), which may change it.
    const int error = done == 0 ? 0 : errno;
    ::close(fd);
    // A non-blocking connect that is in progress, or refused for a full backlog (EAGAIN), still
    // means something listens; any other error, such as no file or a refused connection, means
    // away.
    if (done == 0 || error == EINPROGRESS || error == EAGAIN)
        return State::There;
    return State::Away;
}

int SoundServer::cutConnections()
{
    bool elsewhere = false;
    const QByteArray path = socketPath(&elsewhere);
    if (elsewhere || path.isEmpty())
        return 0;
    int cut = 0;
    const QStringList fds =
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString &name : fds) {
        bool number = false;
        const int fd = name.toInt(&number);
        // The standard streams are never the server's connection.
        if (!number || fd <= STDERR_FILENO)
            continue;
        sockaddr_un peer{};
        socklen_t length = sizeof peer;
        // Only a connected local socket whose other end is the server's socket.
        if (::getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &length) != 0 ||
            peer.sun_family != AF_UNIX || length <= offsetof(sockaddr_un, sun_path))
            continue;
        // sun_path need not end in a zero byte, so its length is bounded by what getpeername
        // filled in.
        const QByteArray peerPath(
            peer.sun_path,
            qsizetype(::strnlen(peer.sun_path, length - offsetof(sockaddr_un, sun_path))));
        if (peerPath != path)
            continue;
        // shutdown() rather than close(): the descriptor stays open for its owner, whose waits end
        // as if the server had gone, and its number is not freed for reuse underneath it.
        if (::shutdown(fd, SHUT_RDWR) == 0)
            ++cut;
    }
    return cut;
}
