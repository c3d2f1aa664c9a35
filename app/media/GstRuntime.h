#pragma once

#include <dlfcn.h>

// The clip program's watches on the pipelines that Qt's backend builds (SoundClock, PlayToEnd,
// VideoQueues) reach GLib and GStreamer at run time: GStreamer is loaded for the backend in any
// case, and this program is built without its headers. What they share is here: the
// libraries, finding a call in them, an object's name, and a hook on a signal of every object
// of a type.
namespace GstRuntime {

using GType = unsigned long;
using EmissionHook = int (*)(void *hint, unsigned values, const void *params, void *data);

struct Libraries
{
    void *gst = nullptr;
    void *gobject = nullptr;
    void *glib = nullptr;
};

// GStreamer, GObject and GLib, opened for the program's life; false when one is missing.
bool open(Libraries &libraries);

// Whether a GStreamer object's name is `name`, or starts with it when `prefix`; false for none.
// Ready once open() has succeeded.
bool named(void *object, const char *name, bool prefix = false);

template <typename F> bool find(void *library, const char *name, F &into)
{
    into = reinterpret_cast<F>(dlsym(library, name));
    return into != nullptr;
}

// Initialises GStreamer (Qt's backend does so again, which changes nothing; the settings made
// before are read now), then runs `hook` at every emission of `signal` by an object of the type
// that GStreamer's function `typeFunction` names ("gst_bin_get_type").
bool hookSignal(const Libraries &libraries, const char *typeFunction, const char *signal,
                EmissionHook hook);

} // namespace GstRuntime
