#include "SoundOutput.h"

#include "GstRuntime.h"
#include <cstring>

namespace {

// The few GLib and GStreamer calls used here, reached at run time (GstRuntime.h).
using GstRuntime::find;

constexpr std::size_t kGValueBytes = 24; // sizeof(GValue)

struct Calls
{
    void *(*valueObject)(const void *) = nullptr;
    void *(*elementFactory)(void *) = nullptr;
    char *(*objectName)(void *) = nullptr;
    void (*set)(void *, const char *, ...) = nullptr;
    void (*free)(void *) = nullptr;
};

Calls g_calls;

bool isPulseSink(void *element)
{
    void *factory = element ? g_calls.elementFactory(element) : nullptr;
    if (!factory)
        return false;
    char *name = g_calls.objectName(factory); // a copy
    const bool pulse = name && std::strcmp(name, "pulsesink") == 0;
    g_calls.free(name);
    return pulse;
}

// Runs whenever an element is put into a bin: a sound server's output (the one the backend's
// automatic sound output picks, or one made for a device) is given its larger buffer before
// it opens its stream.
int elementAdded(void *, unsigned values, const void *params, void *)
{
    if (values < 2)
        return 1;
    void *element = g_calls.valueObject(static_cast<const char *>(params) + kGValueBytes);
    if (isPulseSink(element))
        g_calls.set(element, "buffer-time", static_cast<long long>(SoundOutput::kHeldUs), nullptr);
    return 1; // stays for the next
}

} // namespace

bool SoundOutput::install()
{
    GstRuntime::Libraries libraries;
    if (!GstRuntime::open(libraries))
        return false;
    void *gst = libraries.gst;
    Calls c;
    void *(*findProvider)(const char *) = nullptr;
    void (*setRank)(void *, unsigned) = nullptr;
    void (*unrefObject)(void *) = nullptr;
    if (!find(libraries.gobject, "g_value_get_object", c.valueObject) ||
        !find(gst, "gst_element_get_factory", c.elementFactory) ||
        !find(gst, "gst_object_get_name", c.objectName) ||
        !find(libraries.gobject, "g_object_set", c.set) ||
        !find(libraries.glib, "g_free", c.free) ||
        !find(gst, "gst_device_provider_factory_find", findProvider) ||
        !find(gst, "gst_plugin_feature_set_rank", setRank) ||
        !find(gst, "gst_object_unref", unrefObject))
        return false;
    g_calls = c;
    if (!GstRuntime::hookSignal(libraries, "gst_bin_get_type", "element-added", elementAdded))
        return false;
    // GStreamer is initialised by now. A device list is made of the providers ranked above
    // none: the sound server's is left out.
    if (void *provider = findProvider("pulsedeviceprovider")) {
        setRank(provider, 0);
        unrefObject(provider);
    }
    return true;
}
