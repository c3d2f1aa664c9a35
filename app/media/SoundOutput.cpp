#include "SoundOutput.h"

#include "GstRuntime.h"
#include <cstring>
#include <vector>

namespace {

// The few GLib and GStreamer calls used here, reached at run time (GstRuntime.h).
using GstRuntime::find;

constexpr std::size_t kGValueBytes = 24; // sizeof(GValue)

constexpr unsigned long long kFactorySink = 1ull << 2;   // GST_ELEMENT_FACTORY_TYPE_SINK
constexpr unsigned long long kFactoryAudio = 1ull << 50; // ..._TYPE_MEDIA_AUDIO
constexpr unsigned kRankMarginal = 64;                   // GST_RANK_MARGINAL

// GList as GLib lays it out.
struct List
{
    void *data;
    List *next;
    List *prev;
};

struct Calls
{
    void *(*valueObject)(const void *) = nullptr;
    void *(*elementFactory)(void *) = nullptr;
    char *(*objectName)(void *) = nullptr;
    void (*set)(void *, const char *, ...) = nullptr;
    void (*free)(void *) = nullptr;
    List *(*audioSinks)(unsigned long long, unsigned) = nullptr;
    void (*freeList)(List *) = nullptr;
    void (*setRank)(void *, unsigned) = nullptr;
    unsigned (*rank)(void *) = nullptr;
    void *(*registry)() = nullptr;
    void *(*findFactory)(const char *) = nullptr;
    void (*removeFeature)(void *, void *) = nullptr;
    int (*addFeature)(void *, void *) = nullptr;
    void (*unrefObject)(void *) = nullptr;
};

Calls g_calls;

// The audio sinks ranked out while the server is away, with their own ranks.
struct Ranked
{
    void *factory; // held by the registry for the program's life
    unsigned rank;
};
std::vector<Ranked> g_rankedOut;
// The server's own output, taken out of the registry while the server is away (a reference
// of ours), else null.
void *g_hiddenPulse = nullptr;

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
        !find(gst, "gst_object_unref", unrefObject) ||
        !find(gst, "gst_element_factory_list_get_elements", c.audioSinks) ||
        !find(gst, "gst_plugin_feature_list_free", c.freeList) ||
        !find(gst, "gst_plugin_feature_get_rank", c.rank) ||
        !find(gst, "gst_registry_get", c.registry) ||
        !find(gst, "gst_element_factory_find", c.findFactory) ||
        !find(gst, "gst_registry_remove_feature", c.removeFeature) ||
        !find(gst, "gst_registry_add_feature", c.addFeature))
        return false;
    c.setRank = setRank;
    c.unrefObject = unrefObject;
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

void SoundOutput::setServerAway(bool away)
{
    if (!g_calls.audioSinks)
        return;
    if (!away) {
        for (const Ranked &sink : g_rankedOut)
            g_calls.setRank(sink.factory, sink.rank);
        g_rankedOut.clear();
        if (g_hiddenPulse) {
            g_calls.addFeature(g_calls.registry(), g_hiddenPulse);
            g_calls.unrefObject(g_hiddenPulse);
            g_hiddenPulse = nullptr;
        }
        return;
    }
    if (!g_rankedOut.empty() || g_hiddenPulse)
        return;
    // The backend makes the server's output by its name for the server's default device: with
    // its factory out of the registry, the backend falls back on its automatic output.
    g_hiddenPulse = g_calls.findFactory("pulsesink");
    if (g_hiddenPulse)
        g_calls.removeFeature(g_calls.registry(), g_hiddenPulse);
    List *sinks = g_calls.audioSinks(kFactorySink | kFactoryAudio, kRankMarginal);
    for (List *l = sinks; l; l = l->next) {
        g_rankedOut.push_back({l->data, g_calls.rank(l->data)});
        g_calls.setRank(l->data, 0);
    }
    g_calls.freeList(sinks);
}
