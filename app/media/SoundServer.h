#pragma once

#include <future>

// Whether the desktop's sound server (PulseAudio, or PipeWire's service that answers as one)
// takes connections, looked at without a client library and without waiting: its socket is
// connected to and closed again. A clip plays on when the server goes and comes back to sound
// when it returns (MediaPipeline); this says when that is.
//
// A server that hangs (stopped, or too busy to answer) still takes connections, and the
// backend's sound output then waits on it for half a minute, on whichever thread opens it.
// So a clip's sound output is made only once the server has answered a connection of its
// own within kAnswerMs, as speech waits no longer for a word from the server (answers()).
namespace SoundServer {

enum class State {
    There,   // its socket takes connections
    Away,    // its socket is gone or refuses connections
    Unknown, // it is reached some other way (a network address), or its place is not known
};

State state();

// How long the server is given to answer a new connection.
constexpr int kAnswerMs = 1000;

// Whether the server answers a new connection of the client library's within kAnswerMs
// (false too when it is away); the connection is closed again. Asked on a thread of its own,
// so that a caller never waits longer than that, and may go on meanwhile.
std::future<bool> answers();
// The same, asked on the caller's thread, which waits for it (`waitMs` at most).
bool answersWithin(int waitMs);

// Ends every connection this program has to the server (its socket is shut, as if the server
// had gone): every wait of the client library on it, which would last its own half minute
// with a server that hangs (a sound output's connection, the set-up of its stream, its pause
// or its end), ends at once with the connection lost. The number of connections cut.
int cutConnections();

} // namespace SoundServer
