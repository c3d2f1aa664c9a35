/*
 * Loads GStreamer, GObject and GLib by name with dlopen and reaches their calls through dlsym.
 * open() must succeed before named() is used, because it fills the two shared pointers that
 * named() calls. hookSignal() then uses the same opened libraries to attach a hook to a signal of
 * one GStreamer type.
 */
#include "GstRuntime.h"

#include <cstring>

namespace GstRuntime {

namespace {
// Found by the first open(), as the watches are installed, before any pipeline is made.
char *(*g_objectName)(void *) = nullptr;
void (*g_free)(void *) = nullptr;
} // namespace

bool open(Libraries &libraries)
{
    libraries.gst = dlopen("libgstreamer-1.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    libraries.gobject = dlopen("libgobject-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    libraries.glib = dlopen("libglib-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    if (!libraries.gst || !libraries.gobject || !libraries.glib)
        return false;
    // The two pointers are looked up only on the first successful open; later opens reuse them and
    // return true.
    if (!g_objectName || !g_free)
        return find(libraries.gst, "gst_object_get_name", g_objectName) &&
               find(libraries.glib, "g_free", g_free);
    return true;
}

bool named(void *object, const char *name, bool prefix)
{
    if (!object || !g_objectName)
        return false;
    char *own = g_objectName(object); // a copy
    // A null name counts as no match. With prefix, only strlen(name) characters are compared, so
    // "queue" matches "queue2".
    const bool same = own && (prefix ? std::strncmp(own, name, std::strlen(name)) == 0
                                     : std::strcmp(own, name) == 0);
    g_free(own);
    return same;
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
    // Signal number 0 means the type has no signal of that name.
    if (id == 0)
        return false;
    // The hook gets no data and no destroy call; a hook number of 0 means the hook was not added.
    return addHook(id, 0, hook, nullptr, nullptr) != 0;
}

} // namespace GstRuntime
