#include "PlayToEnd.h"

#include "GstRuntime.h"
#include <atomic>
#include <cstring>

namespace {

// The few GLib and GStreamer calls used here, reached at run time (GstRuntime.h): this
// program is built without GStreamer's headers, so the stable parts of its interface that
// are needed are spelled out here.
using GstRuntime::find;
using Probe = int (*)(void *pad, void *info, void *data);

constexpr int kPadSource = 1;                        // GST_PAD_SRC
constexpr unsigned kProbeDownstreamEvents = 1u << 6; // GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM
constexpr unsigned kProbeUpstreamEvents = 1u << 7;   // GST_PAD_PROBE_TYPE_EVENT_UPSTREAM
constexpr int kFormatTime = 3;                       // GST_FORMAT_TIME
constexpr int kProbeOk = 1;                          // GST_PAD_PROBE_OK
constexpr int kSeekTypeNone = 0;                     // GST_SEEK_TYPE_NONE
constexpr int kSeekTypeSet = 1;                      // GST_SEEK_TYPE_SET
constexpr long long kNoTime = -1;                    // GST_CLOCK_TIME_NONE
constexpr std::size_t kGValueBytes = 24;             // sizeof(GValue)

// GstPadProbeInfo as GStreamer 1.x lays it out: its type, its id, then what it carries.
struct ProbeInfo
{
    unsigned type;
    unsigned long id;
    void *data;
};

// GstSegment's public fields, as laid out in GStreamer 1.x.
struct Segment
{
    int flags;
    double rate;
    double appliedRate;
    int format;
    unsigned long long base;
    unsigned long long offset;
    unsigned long long start;
    unsigned long long stop;
    unsigned long long time;
    unsigned long long position;
    unsigned long long duration;
};

struct Calls
{
    void *(*valueObject)(const void *) = nullptr;
    int (*padDirection)(void *) = nullptr;
    void *(*elementFactory)(void *) = nullptr;
    const char *(*factoryMetadata)(void *, const char *) = nullptr;
    unsigned long (*addProbe)(void *, unsigned, Probe, void *, void (*)(void *)) = nullptr;
    const void *(*eventStructure)(void *) = nullptr;
    int (*structureHasName)(const void *, const char *) = nullptr;
    void (*parseSeek)(void *, double *, int *, int *, int *, long long *, int *,
                      long long *) = nullptr;
    void *(*newSeek)(double, int, int, int, long long, int, long long) = nullptr;
    void (*parseSegment)(void *, const Segment **) = nullptr;
    Segment *(*copySegment)(const Segment *) = nullptr;
    void (*freeSegment)(Segment *) = nullptr;
    void *(*newSegment)(const Segment *) = nullptr;
    unsigned (*eventSeqnum)(void *) = nullptr;
    void (*setEventSeqnum)(void *, unsigned) = nullptr;
    void (*unref)(void *) = nullptr;
    void *(*findFactory)(const char *) = nullptr;
    void (*setRank)(void *, unsigned) = nullptr;
    unsigned (*rank)(void *) = nullptr;
    void (*unrefObject)(void *) = nullptr;
    void *(*staticPad)(void *, const char *) = nullptr;
    void *(*newBuffer)(const void *, std::size_t) = nullptr;
    int (*chain)(void *, void *) = nullptr;
    void *(*currentCaps)(void *) = nullptr;
    const void *(*capsStructure)(void *, unsigned) = nullptr;
    const void *(*structureValue)(const void *, const char *) = nullptr;
    void *(*valueBoxed)(const void *) = nullptr;
    void *(*ref)(void *) = nullptr;
};

Calls g_calls;

// What one output of a demultiplexer has said: where its first segment started, in the
// clip's own time (the first timestamp).
struct Output
{
    std::atomic<long long> firstStart{-1};
};

// The event a probe is shown, when it is of the kind named ("GstEventSeek"), else null.
void *eventNamed(const ProbeInfo *info, const char *name)
{
    void *event = info->data;
    const void *structure = event ? g_calls.eventStructure(event) : nullptr;
    return structure && g_calls.structureHasName(structure, name) ? event : nullptr;
}

// Sends the replacement on in the event's place, as the same event to those who track it.
int replaceEvent(ProbeInfo *info, void *event, void *replacement)
{
    if (!replacement)
        return kProbeOk;
    g_calls.setEventSeqnum(replacement, g_calls.eventSeqnum(event));
    g_calls.unref(event);
    info->data = replacement;
    return kProbeOk;
}

// A segment sent by a demultiplexer's output. The first one gives where the clip starts: its
// first timestamp as the reader found it. An MPEG reader takes that from the first packets it
// looks at, often the pictures', while the sound may begin up to half a second earlier; a
// segment that starts there would have that sound cut. Such a segment starts at time 0
// instead, so that the clip is heard from its first sound and its positions are its
// timestamps (a seek to a position reaches that timestamp).
int segmentSent(void *, void *infoData, void *data)
{
    auto *info = static_cast<ProbeInfo *>(infoData);
    auto *output = static_cast<Output *>(data);
    void *event = eventNamed(info, "GstEventSegment");
    if (!event)
        return kProbeOk;
    const Segment *segment = nullptr;
    g_calls.parseSegment(event, &segment);
    if (!segment || segment->format != kFormatTime || segment->rate <= 0)
        return kProbeOk;
    long long first = output->firstStart.load();
    if (first < 0) {
        first = static_cast<long long>(segment->start);
        output->firstStart = first;
    }
    // Only a lead of the kind a muxer leaves is taken back: a clip whose timestamps start
    // later (a recording cut from a longer one) plays from its first timestamp as before.
    // And only from a reader whose segment gives the timestamps as the clip's time: one that
    // maps its first timestamp to time 0 itself (an MP4 reader, by the file's edit list, which
    // leaves the pictures a few frames behind the sound's first timestamp) already plays from
    // time 0, and moving its segment would put each stream late by its own lead, the pictures
    // out of step with the sound.
    constexpr long long kMostLead = 3000000000; // 3 s, in nanoseconds
    if (first <= 0 || first > kMostLead ||
        segment->start != static_cast<unsigned long long>(first) || segment->time != segment->start)
        return kProbeOk;
    Segment *fromZero = g_calls.copySegment(segment);
    if (!fromZero)
        return kProbeOk;
    fromZero->start = 0;
    fromZero->time = 0;
    if (fromZero->position == static_cast<unsigned long long>(first))
        fromZero->position = 0;
    void *replaced = g_calls.newSegment(fromZero);
    g_calls.freeSegment(fromZero);
    return replaceEvent(info, event, replaced);
}

// A seek asked of a demultiplexer's output: one that plays forward has no stop, and one that
// goes to the clip's first timestamp (or before it) goes to time 0, which every reader takes
// as its first byte.
int seekAsked(void *, void *infoData, void *data)
{
    auto *info = static_cast<ProbeInfo *>(infoData);
    const auto *output = static_cast<const Output *>(data);
    void *event = eventNamed(info, "GstEventSeek");
    if (!event)
        return kProbeOk;
    double rate = 1;
    int format = 0, flags = 0, startType = 0, stopType = 0;
    long long start = 0, stop = 0;
    g_calls.parseSeek(event, &rate, &format, &flags, &startType, &start, &stopType, &stop);
    if (rate <= 0 || format != kFormatTime)
        return kProbeOk;
    const long long first = output->firstStart.load();
    long long target = start;
    if (startType == kSeekTypeSet && first > 0 && start > 0 && start <= first)
        target = 0;
    if (target == start && stopType == kSeekTypeNone)
        return kProbeOk;
    return replaceEvent(
        info, event,
        g_calls.newSeek(rate, format, flags, startType, target, kSeekTypeNone, kNoTime));
}

void dropOutput(void *data)
{
    delete static_cast<Output *>(data);
}

// Runs whenever an element gets a pad: each output of a demultiplexer is watched.
int padAdded(void *, unsigned values, const void *params, void *)
{
    if (values < 2)
        return 1;
    void *element = g_calls.valueObject(params);
    void *pad = g_calls.valueObject(static_cast<const char *>(params) + kGValueBytes);
    if (!element || !pad || g_calls.padDirection(pad) != kPadSource)
        return 1;
    void *factory = g_calls.elementFactory(element);
    const char *kind = factory ? g_calls.factoryMetadata(factory, "klass") : nullptr;
    if (!kind || !std::strstr(kind, "Demux"))
        return 1;
    // Both watches go with the pad; the second one added lets the output go.
    auto *output = new Output;
    g_calls.addProbe(pad, kProbeDownstreamEvents, segmentSent, output, nullptr);
    g_calls.addProbe(pad, kProbeUpstreamEvents, seekAsked, output, dropOutput);
    return 1; // stays for the next
}

// The small MPEG video decoder gives a picture only once the next one starts or the sequence
// ends, and lets none go when told that its stream has a gap or has ended. A clip of one
// picture under narration (a title card) had its picture held: the reader reports the gap in
// the pictures while the sound goes on, the video output takes that gap as its first picture
// and waits there, and the clip failed as damaged. At a gap and at the end of its stream the
// decoder is given the sequence's end code, which lets its held picture go, and after a gap
// the sequence's header again (as its caps hold it), so that pictures after the gap decode.
constexpr unsigned kEventGap = 160;      // GST_EVENT_GAP >> GST_EVENT_NUM_SHIFT
constexpr unsigned kEventEos = 110;      // GST_EVENT_EOS >> GST_EVENT_NUM_SHIFT
constexpr std::size_t kEventTypeAt = 64; // GstEvent's type, after its GstMiniObject
constexpr unsigned char kSequenceEnd[] = {0x00, 0x00, 0x01, 0xB7};

int streamPauses(void *pad, void *infoData, void *)
{
    auto *info = static_cast<ProbeInfo *>(infoData);
    const auto *event = static_cast<const unsigned char *>(info->data);
    if (!event)
        return kProbeOk;
    unsigned type = 0;
    std::memcpy(&type, event + kEventTypeAt, sizeof type);
    type >>= 8;
    if (type != kEventEos && type != kEventGap)
        return kProbeOk;
    // The decoder takes each buffer given; one it refuses changes nothing.
    if (void *buffer = g_calls.newBuffer(kSequenceEnd, sizeof kSequenceEnd))
        g_calls.chain(pad, buffer);
    if (type != kEventGap)
        return kProbeOk;
    void *caps = g_calls.currentCaps(pad);
    const void *structure = caps ? g_calls.capsStructure(caps, 0) : nullptr;
    const void *value = structure ? g_calls.structureValue(structure, "codec_data") : nullptr;
    if (void *header = value ? g_calls.valueBoxed(value) : nullptr)
        g_calls.chain(pad, g_calls.ref(header));
    if (caps)
        g_calls.unref(caps);
    return kProbeOk;
}

// Runs whenever an element is put into a bin: the small MPEG video decoder is watched for
// the end of its stream.
int elementAdded(void *, unsigned values, const void *params, void *)
{
    if (values < 2)
        return 1;
    void *element = g_calls.valueObject(static_cast<const char *>(params) + kGValueBytes);
    void *factory = element ? g_calls.elementFactory(element) : nullptr;
    if (!factory)
        return 1;
    void *found = g_calls.findFactory("mpeg2dec");
    const bool small = found == factory;
    if (found)
        g_calls.unrefObject(found);
    if (!small)
        return 1;
    if (void *pad = g_calls.staticPad(element, "sink")) {
        g_calls.addProbe(pad, kProbeDownstreamEvents, streamPauses, nullptr, nullptr);
        g_calls.unrefObject(pad);
    }
    return 1; // stays for the next
}

} // namespace

bool PlayToEnd::install()
{
    GstRuntime::Libraries libraries;
    if (!GstRuntime::open(libraries))
        return false;
    void *gst = libraries.gst;
    Calls c;
    if (!find(libraries.gobject, "g_value_get_object", c.valueObject) ||
        !find(gst, "gst_pad_get_direction", c.padDirection) ||
        !find(gst, "gst_element_get_factory", c.elementFactory) ||
        !find(gst, "gst_element_factory_get_metadata", c.factoryMetadata) ||
        !find(gst, "gst_pad_add_probe", c.addProbe) ||
        !find(gst, "gst_event_get_structure", c.eventStructure) ||
        !find(gst, "gst_structure_has_name", c.structureHasName) ||
        !find(gst, "gst_event_parse_seek", c.parseSeek) ||
        !find(gst, "gst_event_new_seek", c.newSeek) ||
        !find(gst, "gst_event_parse_segment", c.parseSegment) ||
        !find(gst, "gst_segment_copy", c.copySegment) ||
        !find(gst, "gst_segment_free", c.freeSegment) ||
        !find(gst, "gst_event_new_segment", c.newSegment) ||
        !find(gst, "gst_event_get_seqnum", c.eventSeqnum) ||
        !find(gst, "gst_event_set_seqnum", c.setEventSeqnum) ||
        !find(gst, "gst_mini_object_unref", c.unref) ||
        !find(gst, "gst_element_factory_find", c.findFactory) ||
        !find(gst, "gst_plugin_feature_set_rank", c.setRank) ||
        !find(gst, "gst_plugin_feature_get_rank", c.rank) ||
        !find(gst, "gst_object_unref", c.unrefObject) ||
        !find(gst, "gst_element_get_static_pad", c.staticPad) ||
        !find(gst, "gst_buffer_new_memdup", c.newBuffer) || !find(gst, "gst_pad_chain", c.chain) ||
        !find(gst, "gst_pad_get_current_caps", c.currentCaps) ||
        !find(gst, "gst_caps_get_structure", c.capsStructure) ||
        !find(gst, "gst_structure_get_value", c.structureValue) ||
        !find(libraries.gobject, "g_value_get_boxed", c.valueBoxed) ||
        !find(gst, "gst_mini_object_ref", c.ref))
        return false;
    g_calls = c;
    return GstRuntime::hookSignal(libraries, "gst_element_get_type", "pad-added", padAdded) &&
           GstRuntime::hookSignal(libraries, "gst_bin_get_type", "element-added", elementAdded);
}

namespace {

// The rank ffmpeg's MPEG video decoder had before decodeFromAnyPicture() (-1: not changed).
int g_usualRank = -1;

void setDecoderRank(unsigned rank, bool keepUsual)
{
    if (!g_calls.findFactory)
        return;
    void *factory = g_calls.findFactory("avdec_mpeg2video");
    if (!factory)
        return;
    if (keepUsual && g_usualRank < 0)
        g_usualRank = int(g_calls.rank(factory));
    g_calls.setRank(factory, rank);
    g_calls.unrefObject(factory);
}

} // namespace

void PlayToEnd::decodeFromAnyPicture()
{
    // Just above the rank configureBackend() gives the small MPEG video decoder.
    constexpr unsigned kAboveSmallDecoder = 258;
    setDecoderRank(kAboveSmallDecoder, true);
}

void PlayToEnd::decodeAsUsual()
{
    if (g_usualRank < 0)
        return;
    setDecoderRank(unsigned(g_usualRank), false);
    g_usualRank = -1;
}
