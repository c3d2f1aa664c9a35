#include "SoundClock.h"

#include "GstRuntime.h"

namespace {

// The few GLib and GStreamer calls used here, reached at run time (GstRuntime.h).
using GstRuntime::find;
using GstRuntime::GType;

struct Calls
{
    GType (*pipelineType)() = nullptr;
    void (*autoClock)(void *pipeline) = nullptr;
    void *(*valueObject)(const void *) = nullptr;
    int (*isA)(void *, GType) = nullptr;
};

Calls g_calls;
GType g_pipelineType = 0;

// Runs whenever an element is put into a bin. Qt's player sets the system clock when it makes
// its pipeline and then adds its outputs and decoders: the pipeline goes back to choosing its
// own clock each time, so the last word is ours.
int elementAdded(void *, unsigned values, const void *params, void *)
{
    if (values < 1)
        return 1;
    void *bin = g_calls.valueObject(params); // the first value: the bin that emits
    if (bin && g_calls.isA(bin, g_pipelineType))
        g_calls.autoClock(bin);
    return 1; // stays for the next
}

} // namespace

bool SoundClock::install()
{
    GstRuntime::Libraries libraries;
    if (!GstRuntime::open(libraries))
        return false;
    void *gst = libraries.gst;
    void *gobject = libraries.gobject;
    Calls c;
    if (!find(gst, "gst_pipeline_get_type", c.pipelineType) ||
        !find(gst, "gst_pipeline_auto_clock", c.autoClock) ||
        !find(gobject, "g_value_get_object", c.valueObject) ||
        !find(gobject, "g_type_check_instance_is_a", c.isA))
        return false;
    g_calls = c;
    // The settings of configureBackend() are read as GStreamer is initialised here. No element
    // is added before the pipeline's type is known: nothing is built until this returns.
    if (!GstRuntime::hookSignal(libraries, "gst_bin_get_type", "element-added", elementAdded))
        return false;
    g_pipelineType = g_calls.pipelineType();
    return true;
}
