#pragma once

#include <sys/types.h>

// The private sound server a sound test runs beside (scripts/sound-server, which names itself
// and its folder in the SOUND_SERVER and SOUND_SERVER_DIR variables).
namespace TestSoundServer {

// Runs the server's script with one option ("--stop", "--start"); true when it succeeded.
bool control(const char *what);

// Ends the server at once (SIGTERM, without waiting for it), as a desktop's sound service that
// crashes or restarts; control("--start") brings it back on the same socket. True when it was
// running and is now gone.
bool end();

// Holds the test's sound server stopped (SIGSTOP) while it lives, as a desktop's sound
// service that hangs: its socket still takes connections, and nothing is answered. It goes
// on once thawed, and always before the test ends, so the server can be ended after.
class FrozenServer
{
public:
    FrozenServer();
    ~FrozenServer() { thaw(); }
    FrozenServer(const FrozenServer &) = delete;
    FrozenServer &operator=(const FrozenServer &) = delete;
    bool frozen() const { return m_pid > 0; }
    void thaw();

private:
    pid_t m_pid = 0;
};

} // namespace TestSoundServer
