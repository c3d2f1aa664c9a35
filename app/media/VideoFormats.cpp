#include "VideoFormats.h"

#include "GstRuntime.h"
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// The few GLib and GStreamer calls used here, reached at run time (GstRuntime.h).
using GstRuntime::find;
using GstRuntime::named;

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
    void *(*ref)(void *) = nullptr;
    void *(*capsFromString)(const char *) = nullptr;
    void *(*elementFactory)(void *) = nullptr;
    void *(*makeElement)(const char *, const char *) = nullptr;
    int (*addToBin)(void *, void *) = nullptr;
    int (*removeFromBin)(void *, void *) = nullptr;
    int (*link)(void *, void *) = nullptr;
    void *(*byName)(void *, const char *) = nullptr;
};

Calls g_calls;
void *g_offered = nullptr; // the caps of kLayouts, for the program's life
// What the video output takes: the layouts offered, at most at the size limitSize() gave.
// Read by the pipelines' threads, changed by the program's: under g_lock, each user holding
// a reference of its own.
std::mutex g_lock;
void *g_taken = nullptr;

// The layouts offered, as caps in words.
QByteArray offeredText()
{
    QByteArray text = "video/x-raw, format=(string){ ";
    for (const auto &layout : kLayouts) {
        if (&layout != kLayouts)
            text += ", ";
        text += layout.gst;
    }
    return text + " }";
}

// The caps the video output takes now, with a reference for the caller.
void *taken()
{
    std::lock_guard lock(g_lock);
    return g_taken ? g_calls.ref(g_taken) : nullptr;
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
    void *wanted = taken();
    if (!wanted)
        return kProbeOk;
    if (g_calls.structureHasName(structure, "GstQueryCaps")) {
        void *caps = nullptr;
        g_calls.parseCapsResult(query, &caps);
        void *narrowed = caps ? g_calls.intersect(caps, wanted, kIntersectFirst) : nullptr;
        if (narrowed) {
            g_calls.setCapsResult(query, narrowed);
            g_calls.unref(narrowed);
        }
    } else if (g_calls.structureHasName(structure, "GstQueryAcceptCaps")) {
        void *caps = nullptr;
        g_calls.parseAcceptCaps(query, &caps);
        if (caps && !g_calls.isSubset(caps, wanted))
            g_calls.setAcceptCapsResult(query, 0);
    }
    g_calls.unref(wanted);
    return kProbeOk;
}

// The scaler the backend's pictures pass before its converter, in the bin of its video output
// ("videoOutput": its queue, then its converter, then the output's own bin): the backend
// converts the pictures' layout but never their size. There, the converter's thread scales
// each picture as the decoder gave it, before any conversion, and the converter and the queues
// after it handle pictures of the size shown.
constexpr const char *kScalerName = "pictureScaler";

// Runs whenever an element is put into a bin. The backend's converter, put into its video
// output's bin after the queue before it, has the scaler put between them; the backend's own
// link from its queue then fails, harmlessly, and it links the converter on to its video output
// itself when it is given one (as the pipeline is, before any clip). The backend's video output,
// put into its own bin ("videoSinkBin"), has the queries it answers about what it takes
// watched. They are watched where the output answers them: a converter asks its neighbour's
// pad directly, past its own.
int elementAdded(void *, unsigned values, const void *params, void *)
{
    if (values < 2 || !g_offered)
        return 1;
    void *bin = g_calls.valueObject(params);
    void *element = g_calls.valueObject(static_cast<const char *>(params) + kGValueBytes);
    if (!element)
        return 1;
    if (named(bin, "videoOutput", false) &&
        named(g_calls.elementFactory(element), "videoconvert", false)) {
        void *queue = g_calls.byName(bin, "videoQueue");
        void *scaler = queue ? g_calls.makeElement("videoscale", kScalerName) : nullptr;
        const bool added = scaler && g_calls.addToBin(bin, scaler);
        if (added && !(g_calls.link(queue, scaler) && g_calls.link(scaler, element))) {
            // Taken out again, and its links with it: the backend links its queue itself.
            g_calls.removeFromBin(bin, scaler);
            std::fprintf(stderr, "quorbel-media: the pictures could not be scaled\n");
        } else if (!added) {
            std::fprintf(stderr, "quorbel-media: the pictures could not be scaled\n");
        }
        if (queue)
            g_calls.unrefObject(queue);
        return 1;
    }
    if (!named(bin, "video", true) || !named(element, "qgstvideorenderersink", true))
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
    if (!find(libraries.gobject, "g_value_get_object", c.valueObject) ||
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
        !find(gst, "gst_mini_object_unref", c.unref) || !find(gst, "gst_mini_object_ref", c.ref) ||
        !find(gst, "gst_element_get_factory", c.elementFactory) ||
        !find(gst, "gst_element_factory_make", c.makeElement) ||
        !find(gst, "gst_bin_add", c.addToBin) || !find(gst, "gst_bin_remove", c.removeFromBin) ||
        !find(gst, "gst_element_link", c.link) || !find(gst, "gst_bin_get_by_name", c.byName) ||
        !find(gst, "gst_caps_from_string", c.capsFromString))
        return false;
    g_calls = c;
    if (!GstRuntime::hookSignal(libraries, "gst_bin_get_type", "element-added", elementAdded))
        return false;
    // GStreamer is initialised by now: caps can be made.
    g_offered = g_calls.capsFromString(offeredText().constData());
    if (!g_offered)
        return false;
    g_taken = g_calls.ref(g_offered);
    return true;
}

void VideoFormats::limitSize(QSize size)
{
    if (!g_offered)
        return;
    void *caps = nullptr;
    if (size.isEmpty()) {
        caps = g_calls.ref(g_offered);
    } else {
        // Square pixels: the game paints them so, and the scaler then keeps the picture's
        // proportions as it fits it into the size, the way the game shows it. Fitted so, a
        // picture is often an odd number of pixels wide or high, and Qt turns a YUV picture of
        // an odd size into RGB by pairs of pixels, writing past the end of its image (the heap
        // was corrupted). So it gets them in RGB, converted by GStreamer at the size shown,
        // which Qt only copies.
        const QByteArray text = "video/x-raw, format=(string)BGRx, width=(int)[ 1, " +
                                QByteArray::number(size.width()) + " ], height=(int)[ 1, " +
                                QByteArray::number(size.height()) +
                                " ], pixel-aspect-ratio=(fraction)1/1";
        caps = g_calls.capsFromString(text.constData());
        if (!caps)
            return;
    }
    void *earlier = nullptr;
    {
        std::lock_guard lock(g_lock);
        earlier = g_taken;
        g_taken = caps;
    }
    if (earlier)
        g_calls.unref(earlier);
}

bool VideoFormats::readable(QVideoFrameFormat::PixelFormat format)
{
    for (const auto &layout : kLayouts)
        if (layout.qt == format)
            return true;
    return false;
}
