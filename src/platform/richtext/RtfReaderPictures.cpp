// The rich text reader's pictures: their words and data, decoded within the picture budget,
// or shown as empty frames.

#include "PngDecoder.h"
#include "RtfReaderPrivate.h"

#include <QBuffer>
#include <QImageReader>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <algorithm>
#include <array>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace RtfReading {

namespace {

// A file header in front of a device-independent bitmap, which is all a .bmp file adds.
QByteArray bmpFileOf(const QByteArray &dib)
{
    if (dib.size() < 16)
        return {};
    auto le32 = [&](int at) {
        quint32 v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | quint8(dib.at(at + i));
        return v;
    };
    auto le16 = [&](int at) {
        return quint32(quint8(dib.at(at))) | quint32(quint8(dib.at(at + 1))) << 8;
    };
    const quint32 headerSize = le32(0);
    if (headerSize < 12 || headerSize > 1024 || qsizetype(headerSize) > dib.size())
        return {};
    quint32 bits = 0, colours = 0, compression = 0;
    if (headerSize == 12) {
        bits = le16(10);
    } else if (headerSize >= 40) {
        bits = le16(14);
        compression = le32(16);
        colours = le32(32);
    }
    quint32 palette = colours > 0 ? colours : (bits <= 8 ? (1u << bits) : 0);
    palette = std::min<quint32>(palette, 256) * (headerSize == 12 ? 3 : 4);
    quint32 masks = (headerSize == 40 && compression == 3) ? 12 : 0;
    const quint32 offset = 14 + headerSize + palette + masks;
    QByteArray file;
    file.reserve(dib.size() + 14);
    const quint32 total = quint32(std::min<qsizetype>(dib.size() + 14, 0x7fffffff));
    file.append("BM");
    for (quint32 v : {total, 0u, offset})
        for (int i = 0; i < 4; ++i)
            file.append(char((v >> (8 * i)) & 0xff));
    file.append(dib);
    return file;
}

} // namespace

// The words of a picture and of a shape that holds one. True when the word was one of them.
bool Reader::pictureWord(const QByteArray &word, bool hasParam, int param)
{
    switch (m_state.dest) {
    case Destination::Picture: {
        Picture &p = m_picture;
        const int v = std::clamp(param, 0, 1 << 20);
        if (word == "pngblip")
            p.type = PictureType::Png;
        else if (word == "jpegblip")
            p.type = PictureType::Jpeg;
        else if (word == "dibitmap")
            p.type = PictureType::Dib;
        else if (word == "wbitmap")
            p.type = PictureType::Ddb;
        else if (word == "wmetafile" || word == "emfblip" || word == "pmmetafile" ||
                 word == "macpict")
            p.type = PictureType::Metafile;
        else if (word == "picw")
            p.width = v;
        else if (word == "pich")
            p.height = v;
        else if (word == "picwgoal")
            p.goalWidth = v;
        else if (word == "pichgoal")
            p.goalHeight = v;
        else if (word == "picscalex")
            p.scaleX = hasParam && param > 0 ? std::min(param, 10000) : 100;
        else if (word == "picscaley")
            p.scaleY = hasParam && param > 0 ? std::min(param, 10000) : 100;
        else if (word == "picbpp" || word == "wbmbitspixel")
            p.bitsPerPixel = v;
        else if (word == "picwbpl" || word == "wbmwidthbytes")
            p.bytesPerLine = v;
        return true;
    }
    case Destination::ShapeInstructions:
    case Destination::ShapePropertyValue: {
        if (m_state.dest == Destination::ShapePropertyValue && word != "pict")
            return false; // a character of the value (\u, \'xx), or nothing it shows
        if (shapeWord(word))
            return true;
        // Of a shape's properties only its edges, its picture ({\sp{\sn pib}{\sv{\pict ...}}})
        // and the picture it is filled with (fillBlip) are read.
        const qint64 v = std::clamp(param, -(1 << 26), 1 << 26);
        if (word == "sn") {
            m_state.dest = Destination::ShapePropertyName;
            m_shapeProperty.clear();
        } else if (word == "shpleft") {
            m_shape.left = v;
        } else if (word == "shptop") {
            m_shape.top = v;
        } else if (word == "shpright") {
            m_shape.right = v;
        } else if (word == "shpbottom") {
            m_shape.bottom = v;
        } else if (word == "pict" && m_shapeProperty == QLatin1String("fillBlip") &&
                   m_shapePicture && !m_shapePicture->data.isEmpty()) {
            m_state.dest = Destination::Skip; // the picture again, read already
        } else if (word == "pict" && (m_shapeProperty == QLatin1String("pib") ||
                                      m_shapeProperty == QLatin1String("fillBlip"))) {
            m_state.dest = Destination::Picture;
            m_state.kind = GroupKind::Picture;
            m_picture = Picture();
            m_pictureRole =
                m_shapeProperty == QLatin1String("pib") ? ShapeRole::Picture : ShapeRole::Fill;
        } else if (word == "pict" || word == "shptxt") {
            m_state.dest = Destination::Skip;
        }
        return true;
    }
    case Destination::ShapePropertyName:
        return true;
    default:
        return false;
    }
}

namespace {

QSizeF shownSizeOf(const Picture &p, QSizeF natural);
QSize decodedSizeOf(QSize natural, QSizeF shown);
PictureType pictureKindOf(const Picture &p);

// The most a picture's pixels may take while it is decoded, before it is made the size it is
// shown at.
constexpr qint64 kMaxDecodingBytes = 256LL * 1024 * 1024;

// The value of each byte as a hexadecimal digit, or -1: looked up, as a photograph's data is
// hundreds of millions of digits.
struct HexDigits
{
    std::array<signed char, 256> value{};
    constexpr HexDigits()
    {
        for (int c = 0; c < 256; ++c)
            value[size_t(c)] = static_cast<signed char>(c >= '0' && c <= '9'   ? c - '0'
                                                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                               : -1);
    }
};
constexpr HexDigits kHexDigits;

// Pairs of hexadecimal digits from the start of in (count bytes) made bytes at out, up to the
// first byte that is not a digit or the last pair: how many digits were used (an even number).
// A photograph's data is hundreds of millions of digits: sixteen at a time where they allow.
size_t hexPairs(const char *in, size_t count, char *out)
{
    size_t i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9), five = _mm_set1_epi8(5);
    const __m128i lower = _mm_set1_epi8(0x20), a = _mm_set1_epi8('a'), ten = _mm_set1_epi8(10);
    const __m128i lowByte = _mm_set1_epi16(0x00ff);
    for (; i + 16 <= count; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        const __m128i digit = _mm_sub_epi8(v, zero);                    // '0'-'9': 0-9
        const __m128i letter = _mm_sub_epi8(_mm_or_si128(v, lower), a); // 'a'-'f', 'A'-'F': 0-5
        const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digit, nine), digit);
        const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, five), letter);
        if (_mm_movemask_epi8(_mm_or_si128(isDigit, isLetter)) != 0xffff)
            break;
        const __m128i value = _mm_or_si128(_mm_and_si128(isDigit, digit),
                                           _mm_andnot_si128(isDigit, _mm_add_epi8(letter, ten)));
        // Each pair: its first digit the high half of the byte, its second the low.
        const __m128i pairs = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(value, lowByte), 4),
                                           _mm_srli_epi16(value, 8));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i / 2),
                         _mm_packus_epi16(pairs, _mm_setzero_si128()));
    }
#endif
    for (; i + 2 <= count; i += 2) {
        const int hi = kHexDigits.value[uchar(in[i])], lo = kHexDigits.value[uchar(in[i + 1])];
        if ((hi | lo) < 0)
            break;
        out[i / 2] = char(hi << 4 | lo);
    }
    return i;
}

// The bytes a PNG's signature and header take: what is kept of one decoded as it comes.
constexpr qsizetype kPngHeaderBytes = 33;

} // namespace

// A picture's data from its hex digits, as far as the input goes (end) or up to a brace or a
// backslash: where it stopped. The bytes are kept, or handed to the picture's decoding when
// it is decoded as it comes.
const char *Reader::pictureData(const char *from, const char *end)
{
    QByteArray &data = m_picture.data;
    const qsizetype had = data.size();
    data.resize(had + (end - from + 1) / 2); // at most a byte for every two digits
    char *const start = data.data() + had;
    char *out = start;
    int nibble = m_picture.nibble;
    const char *c = from;
    while (c != end) {
        if (nibble < 0) {
            // Two digits at a time, as they mostly come, until a line end or a blank.
            const size_t used = hexPairs(c, size_t(end - c), out);
            out += used / 2;
            c += used;
            if (c == end)
                break;
        }
        if (*c == '{' || *c == '}' || *c == '\\')
            break;
        const int v = kHexDigits.value[uchar(*c++)];
        if (v < 0)
            continue; // line ends and blanks between the digits
        if (nibble < 0) {
            nibble = v;
        } else {
            *out++ = char(nibble << 4 | v);
            nibble = -1;
        }
    }
    m_picture.nibble = nibble;
    const qsizetype added = out - start;
    data.truncate(had + added);
    if (!keepPictureData(added)) {
        data.truncate(had);
    } else if (m_picture.stream) {
        m_picture.stream->feed(data.constData() + had, size_t(added));
        data.truncate(had);
    } else if (!m_picture.streamWeighed && data.size() >= kPngHeaderBytes) {
        m_picture.streamWeighed = true;
        streamPicture();
    }
    return c;
}

// A PNG of 16 bits a channel that will be shown is decoded as its bytes come, so they are
// never held whole: begun once its header is in, where its size and the document's say how
// large it is shown. Every other picture is kept whole and decoded when it ends.
void Reader::streamPicture()
{
    Picture &p = m_picture;
    QSize natural;
    int bits = 0;
    if (m_state.hidden || pictureKindOf(p) != PictureType::Png ||
        !PngDecoder::header(p.data, &natural, &bits) || bits != 16)
        return;
    const int maxSide = std::max(m_limits.maxPictureSide, 1);
    if (natural.width() > maxSide || natural.height() > maxSide)
        return;
    Picture sized;
    sized.type = p.type;
    sized.goalWidth = p.goalWidth;
    sized.goalHeight = p.goalHeight;
    sized.scaleX = p.scaleX;
    sized.scaleY = p.scaleY;
    shapeSizeInto(sized);
    const QSize target = decodedSizeOf(natural, shownSizeOf(sized, QSizeF(natural)));
    if (qint64(target.width()) * target.height() * 4 > m_pictureBudget)
        return; // never decoded: decode() says so when the picture ends
    p.stream = std::make_shared<PngDecoder>(target, kMaxDecodingBytes);
    p.stream->feed(p.data.constData(), size_t(p.data.size()));
    p.data.truncate(kPngHeaderBytes);
}

// Whether bytes more of picture data may be kept: counted when they may; where they would
// pass the limit, the reading stops there.
bool Reader::keepPictureData(qsizetype bytes)
{
    const qint64 limit = std::max<qint64>(m_limits.maxPictureDataBytes, 0);
    if (bytes > limit - m_outcome.pictureDataBytes) {
        m_outcome.pictureDataLimitReached = true;
        m_stopped = true;
        return false;
    }
    m_outcome.pictureDataBytes += bytes;
    return true;
}

namespace {

// The size a picture is shown at, in pixels: the one the document gives (the size of the shape
// that holds it, else its goal size), else the picture's own (natural, when known; a
// metafile's is in hundredths of a millimetre), scaled as the document says.
QSizeF shownSizeOf(const Picture &p, QSizeF natural)
{
    // A picture in a shape fills the shape: the shape is the box the author drew on the page.
    // Some word processors write the size only on the shape (LibreOffice's drawing objects);
    // others write a goal size too, but scaled by a whole percentage (a 4000-pixel photograph
    // placed 3 inches wide as 7 % of its goal, 2.9 inches), so the shape's size is the exact one.
    if (p.shapeWidth > 0 && p.shapeHeight > 0)
        return {std::clamp(pixelsOfTwips(p.shapeWidth), 1.0, 4000.0),
                std::clamp(pixelsOfTwips(p.shapeHeight), 1.0, pixelsOfTwips(kPageTwips))};
    double w = p.goalWidth > 0 ? pixelsOfTwips(p.goalWidth) : 0;
    double h = p.goalHeight > 0 ? pixelsOfTwips(p.goalHeight) : 0;
    if (w <= 0 || h <= 0) {
        QSizeF own = natural;
        if (own.isEmpty() && p.type == PictureType::Metafile)
            own = QSizeF(p.width * 96.0 / 2540.0, p.height * 96.0 / 2540.0);
        else if (own.isEmpty())
            own = QSizeF(p.width, p.height);
        if (w <= 0 && h > 0 && own.height() > 0)
            w = h * own.width() / own.height();
        else if (h <= 0 && w > 0 && own.width() > 0)
            h = w * own.height() / own.width();
        if (w <= 0)
            w = own.width();
        if (h <= 0)
            h = own.height();
    }
    if (w <= 0 || h <= 0)
        w = h = 64; // nothing says how large: a small frame all the same
    w = std::clamp(w * p.scaleX / 100.0, 1.0, 4000.0);
    h = std::clamp(h * p.scaleY / 100.0, 1.0, 4000.0);
    return {w, h};
}

// The size a picture of this natural size is decoded at to be shown at shown: no larger than
// either, as a picture is never shown sharper than its own pixels nor than the screen's.
QSize decodedSizeOf(QSize natural, QSizeF shown)
{
    return QSize(std::clamp(int(std::ceil(shown.width())), 1, natural.width()),
                 std::clamp(int(std::ceil(shown.height())), 1, natural.height()));
}

// Eight bits a channel at most: a picture of 16 bits a channel (or floating point) takes
// twice the memory or more for nothing the screen shows.
QImage toEightBits(QImage image)
{
    if (image.depth() <= 32)
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

// False when a chunk of the PNG says it holds more bytes than the data has left: the PNG
// library sets aside what a chunk claims before it finds the data short, so a few damaged
// bytes would take gigabytes. Such a picture is damaged and never decoded.
bool pngChunksFit(const QByteArray &png)
{
    qsizetype at = 8; // the signature
    while (at + 8 <= png.size()) {
        quint32 length = 0;
        for (int i = 0; i < 4; ++i)
            length = (length << 8) | quint8(png.at(at + i));
        if (qint64(length) + 12 > png.size() - at)
            return false;
        if (png.mid(at + 4, 4) == "IEND")
            break;
        at += 12 + qsizetype(length);
    }
    return true;
}

// What a PNG or JPEG picture is, by its first bytes where they say: LibreOffice writes a
// shape's fill (fillBlip) as the picture's own bytes, a JPEG among them, each named a PNG.
PictureType pictureKindOf(const Picture &p)
{
    if (p.type != PictureType::Png && p.type != PictureType::Jpeg)
        return p.type;
    if (p.data.startsWith("\x89PNG\r\n\x1a\n"))
        return PictureType::Png;
    if (p.data.startsWith("\xff\xd8\xff"))
        return PictureType::Jpeg;
    return p.type;
}

} // namespace

// The picture's pixels at the size they are shown (*shown, set as soon as it is known), or a
// null image when they cannot be drawn or would pass the limits. What is kept is counted
// against the picture budget in the bytes it really takes.
QImage Reader::decode(const Picture &p, QSizeF &shown)
{
    const int maxSide = std::max(m_limits.maxPictureSide, 1);
    QImage image;
    if (p.type == PictureType::Ddb) {
        // A plain bitmap: rows of pixels as the document describes them.
        const qint64 w = p.width, h = p.height;
        if (w <= 0 || h <= 0 || w > maxSide || h > maxSide)
            return {};
        shown = shownSizeOf(p, QSizeF(w, h));
        QImage::Format format = QImage::Format_Invalid;
        int minLine = 0;
        switch (p.bitsPerPixel) {
        case 1:
            format = QImage::Format_Mono;
            minLine = int((w + 7) / 8);
            break;
        case 8:
            format = QImage::Format_Grayscale8;
            minLine = int(w);
            break;
        case 24:
            format = QImage::Format_BGR888;
            minLine = int(w * 3);
            break;
        case 32:
            format = QImage::Format_RGB32;
            minLine = int(w * 4);
            break;
        default:
            return {};
        }
        const qint64 line = p.bytesPerLine > 0 ? p.bytesPerLine : minLine;
        if (line < minLine || p.data.size() < line * h || w * h * 4 > kMaxDecodingBytes)
            return {};
        const QSize target = decodedSizeOf(QSize(int(w), int(h)), shown);
        if (qint64(target.width()) * target.height() * 4 > m_pictureBudget) {
            m_outcome.pictureLimitReached = true;
            return {};
        }
        image = QImage(int(w), int(h), format);
        if (image.isNull())
            return {};
        if (format == QImage::Format_Mono) {
            image.setColorCount(2);
            image.setColor(0, qRgb(0, 0, 0));
            image.setColor(1, qRgb(255, 255, 255));
        }
        for (int y = 0; y < h; ++y)
            std::copy_n(p.data.constData() + y * line, minLine, image.scanLine(y));
        if (image.size() != target)
            image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else if (p.stream) {
        // Decoded as it came: its header gives its size.
        QSize natural;
        if (!PngDecoder::header(p.data, &natural, nullptr))
            return {};
        shown = shownSizeOf(p, QSizeF(natural));
        const QSize target = decodedSizeOf(natural, shown);
        if (qint64(target.width()) * target.height() * 4 > m_pictureBudget) {
            m_outcome.pictureLimitReached = true;
            return {};
        }
        image = p.stream->finish();
        if (image.isNull())
            return {};
        // What the document says after the picture's data may make it another size.
        if (image.size() != target)
            image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        QByteArray bytes;
        QByteArray format;
        switch (pictureKindOf(p)) {
        case PictureType::Png:
            bytes = p.data;
            format = "png";
            break;
        case PictureType::Jpeg:
            bytes = p.data;
            format = "jpeg";
            break;
        case PictureType::Dib:
            bytes = bmpFileOf(p.data);
            format = "bmp";
            break;
        default:
            return {};
        }
        if (bytes.isEmpty())
            return {};
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        reader.setAutoTransform(false);
        // The size is known before a pixel is decoded: a giant picture is never decoded.
        const QSize size = reader.size();
        if (!size.isValid() || size.isEmpty())
            return {};
        shown = shownSizeOf(p, QSizeF(size));
        if (size.width() > maxSide || size.height() > maxSide)
            return {};
        if (format == "png" && !pngChunksFit(bytes))
            return {};
        const QSize target = decodedSizeOf(size, shown);
        if (qint64(target.width()) * target.height() * 4 > m_pictureBudget) {
            m_outcome.pictureLimitReached = true;
            return {};
        }
        // A photograph is decoded at the size it is shown: JPEG scales while it decodes, and so
        // does Qt's PNG reader for 8 bits a channel. A PNG of 16 bits a channel it decodes whole
        // at 8 bytes a pixel: such a picture is made 8-bit and small row by row instead.
        int bits = 0;
        if (format == "png" && PngDecoder::header(bytes, nullptr, &bits) && bits == 16) {
            image = PngDecoder::decode(bytes, target, kMaxDecodingBytes);
        } else {
            if (target != size)
                reader.setScaledSize(target);
            image = reader.read();
        }
        if (image.isNull() || image.size() != target)
            return {};
    }
    image = toEightBits(std::move(image));
    const qint64 cost = image.sizeInBytes();
    if (image.isNull() || cost > m_pictureBudget) {
        m_outcome.pictureLimitReached = !image.isNull();
        return {};
    }
    m_pictureBudget -= cost;
    m_outcome.pictureBytes += cost;
    return image;
}

// An empty frame: a thin grey border around a pale inside, for a picture not drawn.
QImage Reader::frame(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(QColor(0xf4, 0xf4, 0xf4));
    const QRgb edge = qRgb(0x80, 0x80, 0x80);
    for (int x = 0; x < size.width(); ++x) {
        image.setPixel(x, 0, edge);
        image.setPixel(x, size.height() - 1, edge);
    }
    for (int y = 0; y < size.height(); ++y) {
        image.setPixel(0, y, edge);
        image.setPixel(size.width() - 1, y, edge);
    }
    return image;
}

void Reader::finishPicture()
{
    const bool inShape = m_state.dest == Destination::ShapeInstructions ||
                         m_state.dest == Destination::ShapePropertyValue;
    const ShapeRole role = m_pictureRole;
    m_pictureRole = ShapeRole::None;
    Picture p = std::move(m_picture);
    m_picture = Picture();
    if (m_state.hidden)
        return;
    if (inShape) {
        // Shown when the shape's instructions end, once it is known which of the two holds
        // the picture.
        (role == ShapeRole::Fill ? m_shapeFill : m_shapePicture) = std::move(p);
        return;
    }
    showPicture(std::move(p));
}

void Reader::showPicture(Picture p)
{
    shapeSizeInto(p);
    QSizeF shown;
    const QImage image = decode(p, shown);
    if (shown.isEmpty())
        shown = shownSizeOf(p, QSizeF());
    insertPicture(image, shown, image.isNull());
}

// The size of the shape that holds the picture, when one does. A picture in a text box's
// text is not the shape: the box's size is for the box, the picture keeps its own.
void Reader::shapeSizeInto(Picture &p) const
{
    if (m_shape.open && !m_state.inShapeText) {
        p.shapeWidth = int(std::clamp<qint64>(m_shape.right - m_shape.left, 0, 1 << 26));
        p.shapeHeight = int(std::clamp<qint64>(m_shape.bottom - m_shape.top, 0, 1 << 26));
    }
}

void Reader::startShape()
{
    m_state.inShapeText = false; // a shape in a text box holds its own picture
    m_shape = Shape();
    m_shape.open = true;
    m_shapeHadPicture = false;
    m_shapePicture.reset();
    m_shapeFill.reset();
}

void Reader::finishShape()
{
    showShapePicture();
    m_shape = Shape();
    m_shapeHadPicture = false;
}

// The shape's picture, shown once: its own (pib) when it holds one, else the picture it is
// filled with. LibreOffice writes a drawing object's picture as its fill alone, with an empty
// pib beside it; a fill beside a picture is the same picture again.
void Reader::showShapePicture()
{
    if (!m_shapePicture && !m_shapeFill)
        return;
    std::optional<Picture> p = std::move(m_shapePicture);
    if (!p || (p->data.isEmpty() && m_shapeFill && !m_shapeFill->data.isEmpty()))
        p = std::move(m_shapeFill);
    m_shapePicture.reset();
    m_shapeFill.reset();
    showPicture(std::move(*p));
    m_shapeHadPicture = true;
}

void Reader::insertPicture(const QImage &image, QSizeF size, bool framed)
{
    flush();
    place(m_state.inTable);
    measurePicture(size);
    QString name;
    if (!framed) {
        name = QStringLiteral("rtf-picture:%1").arg(m_resources++);
        m_doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
        ++m_outcome.pictures;
    } else {
        const QSize pixels(qRound(size.width()), qRound(size.height()));
        const quint64 key = quint64(pixels.width()) << 32 | quint64(pixels.height());
        name = m_frames.value(key);
        if (name.isEmpty()) {
            // Drawn at its size when the budget allows, else small and stretched to it.
            const qint64 cost = qint64(pixels.width()) * pixels.height() * 4;
            QSize drawn = pixels;
            if (cost <= std::min<qint64>(m_pictureBudget, 16LL * 1024 * 1024)) {
                m_pictureBudget -= cost;
                m_outcome.pictureBytes += cost;
            } else
                drawn = pixels.scaled(64, 64, Qt::KeepAspectRatio).expandedTo(QSize(2, 2));
            name = QStringLiteral("rtf-picture:%1").arg(m_resources++);
            m_doc.addResource(QTextDocument::ImageResource, QUrl(name), frame(drawn));
            if (m_frames.size() < 4096)
                m_frames.insert(key, name);
        }
        ++m_outcome.framedPictures;
    }
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(size.width());
    format.setHeight(size.height());
    m_cursor.insertImage(format);
}

} // namespace RtfReading
