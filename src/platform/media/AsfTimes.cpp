#include "AsfTimes.h"

#include <QIODevice>
#include <QtEndian>
#include <cstring>
#include <functional>

namespace {

// The objects of an ASF file are named by GUIDs, as stored (the first three fields little
// endian).
const uchar kHeaderGuid[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                               0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
const uchar kDataGuid[16] = {0x36, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                             0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
const uchar kFilePropertiesGuid[16] = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                       0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};

constexpr qint64 kObjectHeaderBytes = 24; // a GUID and a 64-bit size
constexpr qint64 kDataObjectHeaderBytes = 50;
constexpr qint64 kMaxHeaderBytes = 16 * 1024 * 1024;
constexpr quint32 kMaxPacketBytes = 1024 * 1024;
// The packets looked at to find where each stream starts.
constexpr int kPacketsToLook = 4096;
// A stream that starts this much later than the clip lasts is out of step, not late.
constexpr quint64 kSlackMs = 60000;

quint64 u64(const uchar *p)
{
    return qFromLittleEndian<quint64>(p);
}

// Where the file's packets are, and how the clip lasts.
struct Layout
{
    QByteArray header;    // the header object, whole
    qint64 packetsAt = 0; // the first packet's offset in the file
    quint64 packetCount = 0;
    quint32 packetBytes = 0;
    quint64 lastsMs = 0; // the play duration (it includes the preroll)
    quint64 prerollMs = 0;
};

bool readLayout(QIODevice &in, Layout *layout)
{
    if (!in.seek(0))
        return false;
    const QByteArray top = in.read(kObjectHeaderBytes);
    if (top.size() < kObjectHeaderBytes || std::memcmp(top.constData(), kHeaderGuid, 16) != 0)
        return false;
    const quint64 headerBytes = u64(reinterpret_cast<const uchar *>(top.constData()) + 16);
    if (headerBytes < 30 || headerBytes > quint64(kMaxHeaderBytes))
        return false;
    if (!in.seek(0))
        return false;
    layout->header = in.read(qint64(headerBytes));
    if (layout->header.size() != qint64(headerBytes))
        return false;
    const auto *h = reinterpret_cast<const uchar *>(layout->header.constData());
    bool found = false;
    for (qint64 at = 30; at + kObjectHeaderBytes <= qint64(headerBytes);) {
        const quint64 size = u64(h + at + 16);
        if (size < quint64(kObjectHeaderBytes) || size > quint64(headerBytes) - quint64(at))
            return false;
        if (std::memcmp(h + at, kFilePropertiesGuid, 16) == 0 && size >= 104) {
            const uchar *p = h + at;
            layout->lastsMs = u64(p + 64) / 10000;
            layout->prerollMs = u64(p + 80);
            const quint32 least = qFromLittleEndian<quint32>(p + 92);
            const quint32 most = qFromLittleEndian<quint32>(p + 96);
            // Packets of one size only, as every writer makes them.
            if (least != most || least == 0 || least > kMaxPacketBytes)
                return false;
            layout->packetBytes = least;
            found = true;
        }
        at += qint64(size);
    }
    if (!found)
        return false;
    if (!in.seek(qint64(headerBytes)))
        return false;
    const QByteArray data = in.read(kDataObjectHeaderBytes);
    if (data.size() != kDataObjectHeaderBytes || std::memcmp(data.constData(), kDataGuid, 16) != 0)
        return false;
    const auto *d = reinterpret_cast<const uchar *>(data.constData());
    const quint64 dataBytes = u64(d + 16);
    layout->packetsAt = qint64(headerBytes) + kDataObjectHeaderBytes;
    layout->packetCount = u64(d + 40);
    // A writer that did not know the count at the start (a live stream) leaves it out: the
    // data object's size tells it then.
    if (layout->packetCount == 0 && dataBytes > quint64(kDataObjectHeaderBytes))
        layout->packetCount = (dataBytes - kDataObjectHeaderBytes) / layout->packetBytes;
    return true;
}

// A field of 0, 1, 2 or 4 bytes, as a length type of two bits says.
int fieldBytes(int type)
{
    return type == 3 ? 4 : type;
}

// Each payload of one packet: its stream and where its presentation time is (a 32-bit field
// in milliseconds), or nullptr when it has none that can be moved. False when the packet
// cannot be read.
using Payload = std::function<void(int stream, uchar *time)>;
bool eachPayload(uchar *packet, quint32 bytes, const Payload &payload)
{
    const uchar *end = packet + bytes;
    uchar *p = packet;
    auto field = [&](int type, quint32 *value) {
        const int n = fieldBytes(type);
        if (p + n > end)
            return false;
        *value = n == 0   ? 0
                 : n == 1 ? p[0]
                 : n == 2 ? qFromLittleEndian<quint16>(p)
                          : qFromLittleEndian<quint32>(p);
        p += n;
        return true;
    };
    if (*p & 0x80) {
        // Error correction data: its length in the lower four bits, of the only kind defined.
        if (*p & 0x60)
            return false;
        p += 1 + (*p & 0x0F);
    }
    if (p + 2 > end)
        return false;
    const uchar lengthTypes = p[0];
    const uchar properties = p[1];
    p += 2;
    quint32 packetLength = 0, sequence = 0, padding = 0;
    if (!field((lengthTypes >> 5) & 3, &packetLength) ||
        !field((lengthTypes >> 1) & 3, &sequence) || !field((lengthTypes >> 3) & 3, &padding))
        return false;
    p += 6; // send time and duration
    // The payloads end where the padding begins: writers differ on whether the packet's
    // length counts its padding, so the shorter of the two ends.
    if (padding > bytes)
        return false;
    if (packetLength == 0 || packetLength > bytes - padding)
        packetLength = bytes - padding;
    const uchar *payloadsEnd = packet + packetLength;
    const bool several = lengthTypes & 1;
    int count = 1;
    int payloadLengthType = 0;
    if (several) {
        if (p >= payloadsEnd)
            return false;
        count = *p & 0x3F;
        payloadLengthType = (*p >> 6) & 3;
        ++p;
    }
    const int replicatedType = properties & 3;
    const int offsetType = (properties >> 2) & 3;
    const int objectType = (properties >> 4) & 3;
    for (int i = 0; i < count; ++i) {
        if (p >= payloadsEnd)
            return false;
        const int stream = *p & 0x7F;
        ++p;
        quint32 object = 0, offset = 0, replicated = 0;
        uchar *offsetField = p + fieldBytes(objectType);
        if (!field(objectType, &object) || !field(offsetType, &offset) ||
            !field(replicatedType, &replicated))
            return false;
        if (p + replicated > payloadsEnd)
            return false;
        if (replicated >= 8)
            payload(stream, p + 4);
        else if (replicated == 1)
            // Compressed payloads: the offset field holds the presentation time.
            payload(stream, fieldBytes(offsetType) == 4 ? offsetField : nullptr);
        else
            payload(stream, nullptr);
        p += replicated;
        quint32 length = 0;
        if (several) {
            if (!field(payloadLengthType, &length))
                return false;
        } else {
            length = quint32(payloadsEnd - p);
        }
        if (length > quint32(payloadsEnd - p))
            return false;
        p += length;
    }
    return true;
}

} // namespace

bool AsfTimes::isAsf(const QByteArray &head)
{
    return head.size() >= 16 && std::memcmp(head.constData(), kHeaderGuid, 16) == 0;
}

QHash<int, quint32> AsfTimes::lateStreams(QIODevice &in)
{
    Layout layout;
    if (!readLayout(in, &layout) || !in.seek(layout.packetsAt))
        return {};
    QHash<int, quint32> first;
    QByteArray packet(layout.packetBytes, Qt::Uninitialized);
    auto *p = reinterpret_cast<uchar *>(packet.data());
    for (quint64 n = 0; n < layout.packetCount && n < quint64(kPacketsToLook); ++n) {
        if (in.read(packet.data(), packet.size()) != packet.size())
            break;
        const bool read = eachPayload(p, layout.packetBytes, [&](int stream, uchar *time) {
            if (!time)
                return;
            const quint32 at = qFromLittleEndian<quint32>(time);
            auto found = first.find(stream);
            if (found == first.end())
                first.insert(stream, at);
            else if (at < *found)
                *found = at;
        });
        if (!read)
            return {};
    }
    if (first.size() < 2)
        return {};
    quint32 earliest = UINT32_MAX;
    for (const quint32 at : std::as_const(first))
        earliest = qMin(earliest, at);
    const quint64 limit = layout.lastsMs + layout.prerollMs + kSlackMs;
    QHash<int, quint32> moves;
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        if (quint64(*it - earliest) > limit)
            moves.insert(it.key(), *it - earliest);
    return moves;
}

bool AsfTimes::copyMoved(QIODevice &in, QIODevice &out, const QHash<int, quint32> &moves)
{
    Layout layout;
    if (!readLayout(in, &layout) || !in.seek(0))
        return false;
    // The header and the data object's own header as they are.
    const QByteArray head = in.read(layout.packetsAt);
    if (head.size() != layout.packetsAt || out.write(head) != head.size())
        return false;
    QByteArray packet(layout.packetBytes, Qt::Uninitialized);
    auto *p = reinterpret_cast<uchar *>(packet.data());
    for (quint64 n = 0; n < layout.packetCount; ++n) {
        if (in.read(packet.data(), packet.size()) != packet.size())
            return false;
        bool fits = true;
        const bool read = eachPayload(p, layout.packetBytes, [&](int stream, uchar *time) {
            const auto move = moves.constFind(stream);
            if (move == moves.constEnd())
                return;
            if (!time) {
                fits = false;
                return;
            }
            const quint32 at = qFromLittleEndian<quint32>(time);
            // A time before the move (a stray payload) starts with the stream.
            qToLittleEndian<quint32>(at >= *move ? at - *move : 0, time);
        });
        if (!read || !fits || out.write(packet) != packet.size())
            return false;
    }
    // What follows the packets (the index) as it is.
    for (;;) {
        const QByteArray rest = in.read(1024 * 1024);
        if (rest.isEmpty())
            return in.atEnd();
        if (out.write(rest) != rest.size())
            return false;
    }
}
