#include "RawPictures.h"

#include "GstRuntime.h"
#include <cstring>
#include <mutex>

namespace {

// The few GLib and GStreamer calls used here, reached at run time (GstRuntime.h).
using GstRuntime::find;
using GstRuntime::named;

constexpr std::size_t kGValueBytes = 24; // sizeof(GValue)

struct Calls
{
    void *(*valueObject)(const void *) = nullptr;
    void *(*elementFactory)(void *) = nullptr;
    void *(*currentCaps)(void *) = nullptr;
    void *(*capsStructure)(const void *, unsigned) = nullptr;
    const char *(*structureName)(const void *) = nullptr;
    void *(*capsFromString)(const char *) = nullptr;
    void *(*newCapsEvent)(void *) = nullptr;
    int (*storeStickyEvent)(void *, void *) = nullptr;
    unsigned long (*connect)(void *, const char *, void (*)(), void *, void (*)(void *, void *),
                             int) = nullptr;
    void (*unref)(void *) = nullptr;
};

Calls g_calls;
std::mutex g_lock;
QByteArray g_expected;   // the caps for an AVI reader's unknown pictures
QByteArray g_unreadable; // the kind of a stream of pictures no decoder took

// The kind of caps (its first structure's name), or empty.
QByteArray kindOf(void *caps)
{
    const void *structure = caps ? g_calls.capsStructure(caps, 0) : nullptr;
    const char *name = structure ? g_calls.structureName(structure) : nullptr;
    return name ? QByteArray(name) : QByteArray();
}

// Runs whenever an element gets a new pad, before anyone linking it has looked at the pad: an
// AVI reader's stream of pictures it does not know is named, when the file's header named its
// layout.
int padAdded(void *, unsigned values, const void *params, void *)
{
    if (values < 2)
        return 1;
    void *pad = g_calls.valueObject(static_cast<const char *>(params) + kGValueBytes);
    void *caps = pad ? g_calls.currentCaps(pad) : nullptr;
    if (!caps)
        return 1;
    const bool unknown = kindOf(caps) == "video/x-avi-unknown";
    g_calls.unref(caps);
    if (!unknown)
        return 1;
    QByteArray expected;
    {
        std::lock_guard lock(g_lock);
        expected = g_expected;
    }
    if (expected.isEmpty())
        return 1;
    if (void *named = g_calls.capsFromString(expected.constData())) {
        // The pad's caps are the event it holds: the one given here replaces the reader's.
        void *event = g_calls.newCapsEvent(named);
        g_calls.storeStickyEvent(pad, event);
        g_calls.unref(event);
        g_calls.unref(named);
    }
    return 1; // stays for the next
}

// A decoding bin found no decoder for a stream.
void unknownType(void *, void *, void *caps, void *)
{
    const QByteArray kind = kindOf(caps);
    if (!kind.startsWith("video/"))
        return; // a stream of another kind (text, data) is not missed
    std::lock_guard lock(g_lock);
    g_unreadable = kind;
}

// Runs whenever an element is put into a bin: each decoding bin is listened to for the
// streams it finds no decoder for.
int elementAdded(void *, unsigned values, const void *params, void *)
{
    if (values < 2)
        return 1;
    void *element = g_calls.valueObject(static_cast<const char *>(params) + kGValueBytes);
    if (element && named(g_calls.elementFactory(element), "decodebin"))
        g_calls.connect(element, "unknown-type", reinterpret_cast<void (*)()>(unknownType), nullptr,
                        nullptr, 0);
    return 1;
}

} // namespace

void RawPictures::expect(const QByteArray &caps)
{
    std::lock_guard lock(g_lock);
    g_expected = caps;
    g_unreadable.clear();
}

bool RawPictures::unreadable(QByteArray *kind)
{
    std::lock_guard lock(g_lock);
    *kind = g_unreadable;
    return !g_unreadable.isEmpty();
}

bool RawPictures::install()
{
    GstRuntime::Libraries libraries;
    if (!GstRuntime::open(libraries))
        return false;
    void *gst = libraries.gst;
    Calls c;
    if (!find(libraries.gobject, "g_value_get_object", c.valueObject) ||
        !find(gst, "gst_element_get_factory", c.elementFactory) ||
        !find(gst, "gst_pad_get_current_caps", c.currentCaps) ||
        !find(gst, "gst_caps_get_structure", c.capsStructure) ||
        !find(gst, "gst_structure_get_name", c.structureName) ||
        !find(gst, "gst_caps_from_string", c.capsFromString) ||
        !find(gst, "gst_event_new_caps", c.newCapsEvent) ||
        !find(gst, "gst_pad_store_sticky_event", c.storeStickyEvent) ||
        !find(libraries.gobject, "g_signal_connect_data", c.connect) ||
        !find(gst, "gst_mini_object_unref", c.unref))
        return false;
    g_calls = c;
    return GstRuntime::hookSignal(libraries, "gst_element_get_type", "pad-added", padAdded) &&
           GstRuntime::hookSignal(libraries, "gst_bin_get_type", "element-added", elementAdded);
}
