#include "VideoFormats.h"

#include "GstRuntime.h"
#include <cstring>

namespace {

// The few GLib and GStreamer calls used here, reached at run time (GstRuntime.h).
using GstRuntime::find;

constexpr std::size_t kGValueBytes = 24;            // sizeof(GValue)
constexpr unsigned kProbeQueryDownstream = 1u << 9; // GST_PAD_PROBE_TYPE_QUERY_DOWNSTREAM
constexpr unsigned kProbePull = 1u << 13;           // GST_PAD_PROBE_TYPE_PULL: answered
constexpr int kProbeOk = 1;                         // GST_PAD_PROBE_OK
constexpr int kIntersectFirst = 1;                  // GST_CAPS_INTERSECT_FIRST

// GstPadProbeInfo as GStreamer 1.x lays it out: its type, its id, then what it carries.
struct ProbeInfo
{
    unsigned type;
    unsigned long id;
    void *data;
};

// The layouts offered, in GStreamer's names, with Qt's for each. Each is one that Qt's backend
// maps to a frame format of its own and reads plane for plane as GStreamer lays it out.
const struct
{
    const char *gst;
    QVideoFrameFormat::PixelFormat qt;
} kLayouts[] = {
    {"I420", QVideoFrameFormat::Format_YUV420P},  {"YV12", QVideoFrameFormat::Format_YV12},
    {"NV12", QVideoFrameFormat::Format_NV12},     {"NV21", QVideoFrameFormat::Format_NV21},
    {"YUY2", QVideoFrameFormat::Format_YUYV},     {"UYVY", QVideoFrameFormat::Format_UYVY},
    {"AYUV", QVideoFrameFormat::Format_AYUV},     {"P010_10LE", QVideoFrameFormat::Format_P010},
    {"BGRA", QVideoFrameFormat::Format_BGRA8888}, {"BGRx", QVideoFrameFormat::Format_BGRX8888},
    {"RGBA", QVideoFrameFormat::Format_RGBA8888}, {"RGBx", QVideoFrameFormat::Format_RGBX8888},
    {"ARGB", QVideoFrameFormat::Format_ARGB8888}, {"xRGB", QVideoFrameFormat::Format_XRGB8888},
    {"ABGR", QVideoFrameFormat::Format_ABGR8888}, {"xBGR", QVideoFrameFormat::Format_XBGR8888},
};

struct Calls
{
    void *(*valueObject)(const void *) = nullptr;
    char *(*objectName)(void *) = nullptr;
    void *(*staticPad)(void *, const char *) = nullptr;
    unsigned long (*addProbe)(void *, unsigned, int (*)(void *, void *, void *), void *,
                              void (*)(void *)) = nullptr;
    void (*unrefObject)(void *) = nullptr;
    const void *(*queryStructure)(void *) = nullptr;
    int (*structureHasName)(const void *, const char *) = nullptr;
    void (*parseCapsResult)(void *, void **) = nullptr;
    void (*setCapsResult)(void *, void *) = nullptr;
    void (*parseAcceptCaps)(void *, void **) = nullptr;
    void (*setAcceptCapsResult)(void *, int) = nullptr;
    void *(*intersect)(void *, void *, int) = nullptr;
    int (*isSubset)(const void *, const void *) = nullptr;
    void (*unref)(void *) = nullptr;
    void (*free)(void *) = nullptr;
};

Calls g_calls;
void *g_offered = nullptr; // the caps of kLayouts, for the program's life

// Whether the object's name is `name`, or starts with it when `prefix`.
bool named(void *object, const char *name, bool prefix)
{
    if (!object)
        return false;
    char *own = g_calls.objectName(object); // a copy
    const bool same = own && (prefix ? std::strncmp(own, name, std::strlen(name)) == 0
                                     : std::strcmp(own, name) == 0);
    g_calls.free(own);
    return same;
}

// A query asked of the video output, once answered. What the output takes is
// narrowed to the layouts offered; a layout outside them is not taken.
int queryAnswered(void *, void *infoData, void *)
{
    auto *info = static_cast<ProbeInfo *>(infoData);
    void *query = info->data;
    const void *structure = query ? g_calls.queryStructure(query) : nullptr;
    if (!structure)
        return kProbeOk;
    if (g_calls.structureHasName(structure, "GstQueryCaps")) {
        void *caps = nullptr;
        g_calls.parseCapsResult(query, &caps);
        if (!caps)
            return kProbeOk;
        void *narrowed = g_calls.intersect(caps, g_offered, kIntersectFirst);
        if (narrowed) {
            g_calls.setCapsResult(query, narrowed);
            g_calls.unref(narrowed);
        }
    } else if (g_calls.structureHasName(structure, "GstQueryAcceptCaps")) {
        void *caps = nullptr;
        g_calls.parseAcceptCaps(query, &caps);
        if (caps && !g_calls.isSubset(caps, g_offered))
            g_calls.setAcceptCapsResult(query, 0);
    }
    return kProbeOk;
}

// Runs whenever an element is put into a bin: the backend's video output, put into its bin
// ("videoSinkBin"), has the queries it answers about what it takes watched. They are watched
// where the output answers them: a converter asks its neighbour's pad directly, past its own.
int elementAdded(void *, unsigned values, const void *params, void *)
{
    if (values < 2 || !g_offered)
        return 1;
    void *bin = g_calls.valueObject(params);
    void *element = g_calls.valueObject(static_cast<const char *>(params) + kGValueBytes);
    if (!element || !named(bin, "video", true) || !named(element, "qgstvideorenderersink", true))
        return 1;
    if (void *pad = g_calls.staticPad(element, "sink")) {
        g_calls.addProbe(pad, kProbeQueryDownstream | kProbePull, queryAnswered, nullptr, nullptr);
        g_calls.unrefObject(pad);
    }
    return 1; // stays for the next
}

} // namespace

bool VideoFormats::install()
{
    GstRuntime::Libraries libraries;
    if (!GstRuntime::open(libraries))
        return false;
    void *gst = libraries.gst;
    Calls c;
    void *(*capsFromString)(const char *) = nullptr;
    if (!find(libraries.gobject, "g_value_get_object", c.valueObject) ||
        !find(gst, "gst_object_get_name", c.objectName) ||
        !find(gst, "gst_element_get_static_pad", c.staticPad) ||
        !find(gst, "gst_pad_add_probe", c.addProbe) ||
        !find(gst, "gst_object_unref", c.unrefObject) ||
        !find(gst, "gst_query_get_structure", c.queryStructure) ||
        !find(gst, "gst_structure_has_name", c.structureHasName) ||
        !find(gst, "gst_query_parse_caps_result", c.parseCapsResult) ||
        !find(gst, "gst_query_set_caps_result", c.setCapsResult) ||
        !find(gst, "gst_query_parse_accept_caps", c.parseAcceptCaps) ||
        !find(gst, "gst_query_set_accept_caps_result", c.setAcceptCapsResult) ||
        !find(gst, "gst_caps_intersect_full", c.intersect) ||
        !find(gst, "gst_caps_is_subset", c.isSubset) ||
        !find(gst, "gst_mini_object_unref", c.unref) || !find(libraries.glib, "g_free", c.free) ||
        !find(gst, "gst_caps_from_string", capsFromString))
        return false;
    g_calls = c;
    if (!GstRuntime::hookSignal(libraries, "gst_bin_get_type", "element-added", elementAdded))
        return false;
    // GStreamer is initialised by now: caps can be made.
    QByteArray offered = "video/x-raw, format=(string){ ";
    for (const auto &layout : kLayouts) {
        if (&layout != kLayouts)
            offered += ", ";
        offered += layout.gst;
    }
    offered += " }";
    g_offered = capsFromString(offered.constData());
    return g_offered != nullptr;
}

bool VideoFormats::readable(QVideoFrameFormat::PixelFormat format)
{
    for (const auto &layout : kLayouts)
        if (layout.qt == format)
            return true;
    return false;
}
