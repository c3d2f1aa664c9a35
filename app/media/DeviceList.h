#pragma once

// Qt's list of sound devices, kept on a thread of its own.
//
// Qt lists the sound server's devices through a service that connects to the server on the
// thread that first asks for a device (a sound output asks for the default one), waits there
// for the server's answer, and, once its connection fails (the server restarts, or hangs and
// the program cuts its connections), connects again every three seconds on that same thread
// for the program's life. On the main thread, which GStreamer hands its pictures to, each of
// those waits held the clip while the server hung, until the watch cut the connection again,
// and on a busy computer that went on for as long as a clip played. Made here first, on a
// thread that does nothing else, the service waits and connects again there; the main thread
// only reads the list it keeps.
namespace DeviceList {

// Starts making the list on its thread, and returns once the thread has asked for it. Called
// once, after the application object is made and before the first clip is opened.
void makeAside();

// Ends the list's thread, cutting a connection it may be waiting on. False when the thread
// would not end: the program then ends at once, without running the libraries' own ends.
bool end();

} // namespace DeviceList
