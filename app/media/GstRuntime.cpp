#include "GstRuntime.h"

namespace GstRuntime {

bool open(Libraries &libraries)
{
    libraries.gst = dlopen("libgstreamer-1.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    libraries.gobject = dlopen("libgobject-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    libraries.glib = dlopen("libglib-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    return libraries.gst && libraries.gobject && libraries.glib;
}

bool hookSignal(const Libraries &libraries, const char *typeFunction, const char *signal,
                EmissionHook hook)
{
    void (*gstInit)(int *, char ***) = nullptr;
    GType (*type)() = nullptr;
    void *(*classRef)(GType) = nullptr;
    unsigned (*signalLookup)(const char *, GType) = nullptr;
    unsigned long (*addHook)(unsigned, unsigned, EmissionHook, void *, void (*)(void *)) = nullptr;
    if (!find(libraries.gst, "gst_init", gstInit) || !find(libraries.gst, typeFunction, type) ||
        !find(libraries.gobject, "g_type_class_ref", classRef) ||
        !find(libraries.gobject, "g_signal_lookup", signalLookup) ||
        !find(libraries.gobject, "g_signal_add_emission_hook", addHook))
        return false;
    gstInit(nullptr, nullptr);
    const GType t = type();
    classRef(t); // its signals exist once its class does
    const unsigned id = signalLookup(signal, t);
    if (id == 0)
        return false;
    return addHook(id, 0, hook, nullptr, nullptr) != 0;
}

} // namespace GstRuntime
