#pragma once

// Whether the desktop's sound server (PulseAudio, or PipeWire's service that answers as one)
// takes connections, looked at without a client library and without waiting: its socket is
// connected to and closed again. A clip plays on when the server goes and comes back to sound
// when it returns (MediaPipeline); this says when that is.
namespace SoundServer {

enum class State {
    There,   // its socket takes connections
    Away,    // its socket is gone or refuses connections
    Unknown, // it is reached some other way (a network address), or its place is not known
};

State state();

} // namespace SoundServer
