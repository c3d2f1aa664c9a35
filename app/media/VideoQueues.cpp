#include "VideoQueues.h"

#include "GstRuntime.h"
#include <cstring>

namespace {

// The few GLib and GStreamer calls used here, reached at run time (GstRuntime.h).
using GstRuntime::find;
using GstRuntime::named;

constexpr std::size_t kGValueBytes = 24; // sizeof(GValue)
// As GStreamer's own players queue the pictures before their video output.
constexpr unsigned kPictures = 3;
// The queue before the scaler holds pictures as the decoder made them, 12 MB each at 4K: one
// is enough to keep the decoder and the scaler on threads of their own, and the scaled
// pictures after it are queued as before.
constexpr unsigned kUnscaledPictures = 1;

struct Calls
{
    void *(*valueObject)(const void *) = nullptr;
    void *(*elementFactory)(void *) = nullptr;
    void (*set)(void *, const char *, ...) = nullptr;
    void *(*findProperty)(void *, const char *) = nullptr;
};

Calls g_calls;

// Runs whenever an element is put into a bin: a queue put into one of the backend's video
// bins ("videoOutput" before its scaler and converter, "videoSinkBin" before its sink) is made
// small.
int elementAdded(void *, unsigned values, const void *params, void *)
{
    if (values < 2)
        return 1;
    void *bin = g_calls.valueObject(params);
    void *element = g_calls.valueObject(static_cast<const char *>(params) + kGValueBytes);
    // An ffmpeg video decoder left to itself starts a thread for each processor of the
    // computer, each holding pictures of its own: a 4K clip on two of eight processors took
    // 650 MB, and each thread past the first some 90 MB more (a 4K picture is 12 MB). It gets
    // one: the pictures are scaled and converted on another thread (after the video output's
    // queue), so a clip still keeps two processors busy.
    if (element && named(g_calls.elementFactory(element), "avdec_", true) &&
        g_calls.findProperty(*static_cast<void **>(element), "max-threads")) // its class's
        g_calls.set(element, "max-threads", 1, nullptr);
    if (element && named(bin, "video", true) &&
        named(g_calls.elementFactory(element), "queue", false))
        g_calls.set(element, "max-size-buffers",
                    named(bin, "videoOutput", false) ? kUnscaledPictures : kPictures,
                    "max-size-bytes", 0u, "max-size-time", static_cast<unsigned long long>(0),
                    nullptr);
    return 1; // stays for the next
}

} // namespace

bool VideoQueues::install()
{
    GstRuntime::Libraries libraries;
    if (!GstRuntime::open(libraries))
        return false;
    void *gst = libraries.gst;
    void *gobject = libraries.gobject;
    Calls c;
    if (!find(gobject, "g_value_get_object", c.valueObject) ||
        !find(gst, "gst_element_get_factory", c.elementFactory) ||
        !find(gobject, "g_object_set", c.set) ||
        !find(gobject, "g_object_class_find_property", c.findProperty))
        return false;
    g_calls = c;
    return GstRuntime::hookSignal(libraries, "gst_bin_get_type", "element-added", elementAdded);
}
