#include "SoundClock.h"

#include <dlfcn.h>

namespace {

// The few GLib and GStreamer calls used here, reached at run time: GStreamer is loaded for
// Qt's backend in any case, and this program is built without its headers.
using GType = unsigned long;
using EmissionHook = int (*)(void *hint, unsigned values, const void *params, void *data);

struct Calls
{
    void (*gstInit)(int *, char ***) = nullptr;
    GType (*binType)() = nullptr;
    GType (*pipelineType)() = nullptr;
    void (*autoClock)(void *pipeline) = nullptr;
    void *(*classRef)(GType) = nullptr;
    unsigned (*signalLookup)(const char *, GType) = nullptr;
    unsigned long (*addHook)(unsigned, unsigned, EmissionHook, void *, void (*)(void *)) =
        nullptr;
    void *(*valueObject)(const void *) = nullptr;
    int (*isA)(void *, GType) = nullptr;
};

Calls g_calls;
GType g_pipelineType = 0;

template <typename F>
bool find(void *library, const char *name, F &into)
{
    into = reinterpret_cast<F>(dlsym(library, name));
    return into != nullptr;
}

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
    void *gst = dlopen("libgstreamer-1.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    void *gobject = dlopen("libgobject-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    if (!gst || !gobject)
        return false;
    Calls c;
    if (!find(gst, "gst_init", c.gstInit) || !find(gst, "gst_bin_get_type", c.binType) ||
        !find(gst, "gst_pipeline_get_type", c.pipelineType) ||
        !find(gst, "gst_pipeline_auto_clock", c.autoClock) ||
        !find(gobject, "g_type_class_ref", c.classRef) ||
        !find(gobject, "g_signal_lookup", c.signalLookup) ||
        !find(gobject, "g_signal_add_emission_hook", c.addHook) ||
        !find(gobject, "g_value_get_object", c.valueObject) ||
        !find(gobject, "g_type_check_instance_is_a", c.isA))
        return false;
    g_calls = c;
    // Initialised as Qt's backend would (it does so again, which changes nothing); the
    // settings of configureBackend() are read here.
    g_calls.gstInit(nullptr, nullptr);
    const GType bin = g_calls.binType();
    g_pipelineType = g_calls.pipelineType();
    g_calls.classRef(bin); // its signals exist once its class does
    const unsigned added = g_calls.signalLookup("element-added", bin);
    if (added == 0)
        return false;
    return g_calls.addHook(added, 0, elementAdded, nullptr, nullptr) != 0;
}
