#include "PngDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <png.h>
#include <vector>

// The PNG library's own memory: counted, and refused past a limit (the library then stops
// with an error of its own).
struct PngMemory
{
    qint64 now = 0, peak = 0, limit = 0;
};

namespace {

constexpr size_t kPngBlockHeader = 16; // before each block, its size; keeps malloc's alignment

png_voidp pngAllocate(png_structp png, png_alloc_size_t n)
{
    auto *memory = static_cast<PngMemory *>(png_get_mem_ptr(png));
    if (n > png_alloc_size_t(memory->limit - memory->now))
        return nullptr;
    auto *block = static_cast<char *>(std::malloc(n + kPngBlockHeader));
    if (!block)
        return nullptr;
    std::memcpy(block, &n, sizeof n);
    memory->now += qint64(n);
    memory->peak = std::max(memory->peak, memory->now);
    return block + kPngBlockHeader;
}

void pngRelease(png_structp png, png_voidp p)
{
    if (!p)
        return;
    auto *memory = static_cast<PngMemory *>(png_get_mem_ptr(png));
    char *block = static_cast<char *>(p) - kPngBlockHeader;
    png_alloc_size_t n = 0;
    std::memcpy(&n, block, sizeof n);
    memory->now -= qint64(n);
    std::free(block);
}

// The library's errors end the decoding (feedPng returns false); its warnings (a damaged
// ancillary chunk, which it leaves out) are not worth a line on standard error.
void pngFail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void pngWarn(png_structp, png_const_charp) {}

} // namespace

// One decoding. The PNG library reaches it through a pointer, so nothing of it is lost when an
// error jumps out of the library.
struct PngDecoding
{
    PngMemory memory;
    png_structp png = nullptr;
    png_infop info = nullptr;
    QSize size; // asked for
    qint64 maxBytes = 0;
    QImage out;
    std::vector<png_byte> whole;      // an interlaced picture's rows, every one, when kept whole
    std::vector<png_bytep> rows;      // ... where each begins
    std::vector<int> column;          // the column of out each column of the picture adds into
    std::vector<quint32> columnCount; // how many columns of the picture add into each of out
    std::vector<int> line;            // the row of out each row of the picture adds into
    std::vector<quint32> lineCount;   // how many rows of the picture add into each of out
    // Sums of the channels of out's pixels being made: of one row of out, or of every row of
    // an interlaced picture, whose passes each go over the whole of it.
    std::vector<quint32> sums;
    int outRow = 0; // the row of out the sums are of, when they are of one
    bool alpha = false;
    int pixelBytes = 4; // of a row as the library gives it: RGBA of 8 bits, or RGB(A) of 16
    bool interlaced = false;
    bool keepWhole = false;
    bool failed = false;
    bool ended = false;  // the library has given every row
    qint64 ownBytes = 0; // what the rows and out take
};

namespace {

// Rows of out from their sums, each pixel the average of those it gathered.
void putPngRows(PngDecoding *d, int first, int count)
{
    const int width = d->out.width();
    for (int y = first; y < first + count; ++y) {
        auto *line = reinterpret_cast<quint32 *>(d->out.scanLine(y));
        const quint32 *s = &d->sums[size_t(y - first) * size_t(width) * 4];
        for (int x = 0; x < width; ++x, s += 4) {
            const quint64 n = quint64(d->columnCount[size_t(x)]) * d->lineCount[size_t(y)];
            const auto mean = [&](int c) { return quint32((s[c] + n / 2) / n); };
            line[x] = (mean(3) << 24) | (mean(0) << 16) | (mean(1) << 8) | mean(2);
        }
    }
}

// Pixels of the picture, those of a row from column x0 every step columns: added into the
// sums of the row of out they fall in, their colours premultiplied by their alpha so that a
// transparent pixel's colour weighs nothing. Each pixel is PixelBytes, its samples
// SampleBytes each (of two, the high byte first, kept) with an alpha sample last when
// AlphaSample, else opaque.
template <size_t PixelBytes, size_t SampleBytes, bool AlphaSample>
void addPixels(const int *column, bool alpha, quint32 *rowSums, const png_byte *pixels,
               size_t count, size_t x0, size_t step)
{
    for (size_t i = 0, x = x0; i < count; ++i, x += step) {
        const png_byte *p = pixels + i * PixelBytes;
        quint32 *s = rowSums + size_t(column[x]) * 4;
        const quint32 r = p[0], g = p[SampleBytes], b = p[2 * SampleBytes];
        const quint32 a = AlphaSample ? p[3 * SampleBytes] : 255;
        if (AlphaSample && alpha && a != 255) {
            s[0] += (r * a + 127) / 255;
            s[1] += (g * a + 127) / 255;
            s[2] += (b * a + 127) / 255;
        } else {
            s[0] += r;
            s[1] += g;
            s[2] += b;
        }
        s[3] += a;
    }
}

void addPngPixels(PngDecoding *d, quint32 *rowSums, const png_byte *pixels, size_t count, size_t x0,
                  size_t step)
{
    const int *column = d->column.data();
    switch (d->pixelBytes) {
    case 6:
        addPixels<6, 2, false>(column, d->alpha, rowSums, pixels, count, x0, step);
        break;
    case 8:
        addPixels<8, 2, true>(column, d->alpha, rowSums, pixels, count, x0, step);
        break;
    default:
        addPixels<4, 1, true>(column, d->alpha, rowSums, pixels, count, x0, step);
        break;
    }
}

// A whole row of the picture, the rows coming in order: out's row before it is finished once
// the rows of the next begin.
void addPngRow(PngDecoding *d, int y, const png_byte *pixels)
{
    const int target = d->line[size_t(y)];
    if (target != d->outRow) {
        putPngRows(d, d->outRow, 1);
        std::fill(d->sums.begin(), d->sums.end(), 0);
        d->outRow = target;
    }
    addPngPixels(d, d->sums.data(), pixels, d->column.size(), 0, 1);
}

// Once the header is read: every kind of PNG made RGBA of 8 bits a channel, and out and the
// sums it is made from set aside. False when the picture cannot be decoded within maxBytes.
bool setUpPngDecoding(PngDecoding *d)
{
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(d->png, d->info, &width, &height, &depth, &colorType, &interlace, nullptr,
                 nullptr);
    if (width == 0 || height == 0 || width > 0x7fffff || height > 0x7fffff)
        return false;
    const bool transparent = png_get_valid(d->png, d->info, PNG_INFO_tRNS) != 0;
    d->alpha = (colorType & PNG_COLOR_MASK_ALPHA) || transparent;
    d->interlaced = interlace == PNG_INTERLACE_ADAM7;
    // Every kind of PNG becomes RGBA of 8 bits a channel, a row at a time: of 16 bits a
    // channel the high byte is kept (the low one is finer than the screen shows). Rows of
    // RGB or RGBA of 16 bits come as they are, their high bytes taken as they are added up:
    // the library's own passes over every pixel to drop them and add an alpha would cost
    // more than the adding itself.
    const bool asTheyAre = depth == 16 && !transparent &&
                           (colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_RGBA);
    if (depth == 16 && !asTheyAre)
        png_set_strip_16(d->png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(d->png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(d->png);
    if (transparent)
        png_set_tRNS_to_alpha(d->png);
    if (!(colorType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(d->png);
    if (!d->alpha && !asTheyAre)
        png_set_filler(d->png, 0xff, PNG_FILLER_AFTER);

    // Made at least so large that the pixels one of its pixels stands for sum up within 32
    // bits a channel (16 million of them), and made smaller after.
    int outWidth = std::clamp(d->size.width(), 1, int(width));
    int outHeight = std::clamp(d->size.height(), 1, int(height));
    const auto cell = [&] {
        return ((qint64(width) + outWidth - 1) / outWidth) *
               ((qint64(height) + outHeight - 1) / outHeight);
    };
    while (cell() * 255 > qint64(std::numeric_limits<quint32>::max())) {
        outWidth = std::min(outWidth * 2, int(width));
        outHeight = std::min(outHeight * 2, int(height));
    }
    const qint64 outPixels = qint64(outWidth) * outHeight;
    // An interlaced picture comes in passes over the whole of it: each pass's pixels are added
    // into sums of all of out, or, where out is nearly the picture's own size and those would
    // take more, the picture is held whole at 8 bits a channel until its last pass.
    const qint64 wholeBytes = qint64(width) * height * 4 + qint64(height) * sizeof(png_bytep);
    const qint64 allSumsBytes = outPixels * 4 * qint64(sizeof(quint32));
    d->keepWhole = d->interlaced && allSumsBytes > wholeBytes;
    if (d->keepWhole) {
        png_set_interlace_handling(d->png);
        if (asTheyAre) { // held whole at 8 bits a channel after all
            png_set_strip_16(d->png);
            if (!d->alpha)
                png_set_filler(d->png, 0xff, PNG_FILLER_AFTER);
        }
    } else if (asTheyAre) {
        d->pixelBytes = d->alpha ? 8 : 6;
    }
    png_read_update_info(d->png, d->info);
    if (png_get_rowbytes(d->png, d->info) != size_t(width) * size_t(d->pixelBytes))
        return false;
    const qint64 sumsBytes =
        d->interlaced && !d->keepWhole ? allSumsBytes : qint64(outWidth) * 4 * sizeof(quint32);
    const qint64 own = outPixels * 4 + qint64(width) * sizeof(int) + qint64(height) * sizeof(int) +
                       (qint64(outWidth) + outHeight) * sizeof(quint32) + sumsBytes +
                       (d->keepWhole ? wholeBytes : 0);
    if (own + d->memory.peak > d->maxBytes)
        return false;
    d->ownBytes = own;
    d->out = QImage(outWidth, outHeight,
                    d->alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (d->out.isNull())
        return false;
    d->column.resize(width);
    d->columnCount.assign(size_t(outWidth), 0);
    for (png_uint_32 x = 0; x < width; ++x) {
        d->column[x] = int(qint64(x) * outWidth / width);
        ++d->columnCount[size_t(d->column[x])];
    }
    d->line.resize(height);
    d->lineCount.assign(size_t(outHeight), 0);
    for (png_uint_32 y = 0; y < height; ++y) {
        d->line[y] = int(qint64(y) * outHeight / height);
        ++d->lineCount[size_t(d->line[y])];
    }
    d->sums.assign(size_t(sumsBytes / qint64(sizeof(quint32))), 0);
    if (d->keepWhole) {
        d->whole.assign(size_t(width) * height * 4, 0);
        d->rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y)
            d->rows[y] = d->whole.data() + size_t(y) * width * 4;
    }
    return true;
}

// The library's calls as the bytes it is fed make the header, rows and the end. An error
// jumps from them back to feedPng: none holds anything that needs destroying then.
void pngHeaderRead(png_structp png, png_infop)
{
    auto *d = static_cast<PngDecoding *>(png_get_progressive_ptr(png));
    bool ready = false;
    try {
        ready = setUpPngDecoding(d);
    } catch (const std::bad_alloc &) {
        ready = false;
    }
    if (!ready)
        png_error(png, "not decodable");
}

void pngRowRead(png_structp png, png_bytep pixels, png_uint_32 row, int pass)
{
    auto *d = static_cast<PngDecoding *>(png_get_progressive_ptr(png));
    const png_uint_32 width = png_get_image_width(png, d->info);
    const png_uint_32 height = png_get_image_height(png, d->info);
    if (d->keepWhole) {
        if (row < height)
            png_progressive_combine_row(png, d->rows[row], pixels);
    } else if (d->interlaced) {
        // Each pass is a smaller picture of its own: its pixels go where they stand in the
        // whole, added into every row of out at once.
        if (!pixels || pass < 0 || pass > 6)
            return;
        const png_uint_32 y = PNG_ROW_FROM_PASS_ROW(row, pass);
        if (y >= height)
            return;
        quint32 *rowSums = &d->sums[size_t(d->line[y]) * size_t(d->out.width()) * 4];
        addPngPixels(d, rowSums, pixels, PNG_PASS_COLS(width, pass), PNG_COL_FROM_PASS_COL(0, pass),
                     size_t(1) << PNG_PASS_COL_SHIFT(pass));
    } else if (pixels && row < height) {
        addPngRow(d, int(row), pixels);
    }
}

void pngEndRead(png_structp png, png_infop)
{
    auto *d = static_cast<PngDecoding *>(png_get_progressive_ptr(png));
    if (d->keepWhole) {
        for (size_t y = 0; y < d->rows.size(); ++y)
            addPngRow(d, int(y), d->rows[y]);
        putPngRows(d, d->outRow, 1);
    } else if (d->interlaced) {
        putPngRows(d, 0, d->out.height());
    } else {
        putPngRows(d, d->outRow, 1);
    }
    d->ended = true;
}

// Bytes of the PNG to the library. False once it has failed.
Q_NEVER_INLINE bool feedPng(PngDecoding *d, const png_byte *bytes, size_t count)
{
    if (setjmp(png_jmpbuf(d->png)))
        return false;
    png_process_data(d->png, d->info, const_cast<png_bytep>(bytes), count);
    return true;
}

} // namespace

bool PngDecoder::header(const QByteArray &png, QSize *size, int *bitsPerChannel)
{
    static const char signature[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR";
    if (png.size() < 26 || std::memcmp(png.constData(), signature, 16) != 0)
        return false;
    const auto be32 = [&](int at) {
        quint32 v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | quint8(png.at(at + i));
        return v;
    };
    const quint32 width = be32(16), height = be32(20);
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff)
        return false;
    if (size)
        *size = QSize(int(width), int(height));
    if (bitsPerChannel)
        *bitsPerChannel = quint8(png.at(24));
    return true;
}

PngDecoder::PngDecoder(QSize size, qint64 maxBytes)
    : d(std::make_unique<PngDecoding>())
{
    d->memory.limit = std::max<qint64>(maxBytes, 0);
    d->size = size;
    d->maxBytes = maxBytes;
    d->png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngWarn, &d->memory,
                                      pngAllocate, pngRelease);
    if (d->png)
        d->info = png_create_info_struct(d->png);
    if (!d->png || !d->info) {
        d->failed = true;
        return;
    }
    png_set_progressive_read_fn(d->png, d.get(), pngHeaderRead, pngRowRead, pngEndRead);
}

PngDecoder::~PngDecoder()
{
    if (d->png)
        png_destroy_read_struct(&d->png, d->info ? &d->info : nullptr, nullptr);
}

bool PngDecoder::feed(const char *bytes, size_t count)
{
    if (d->failed)
        return false;
    if (d->ended || count == 0)
        return true; // what follows its end is not the picture's
    d->failed = !feedPng(d.get(), reinterpret_cast<const png_byte *>(bytes), count);
    return !d->failed;
}

QImage PngDecoder::finish()
{
    if (d->failed || !d->ended) {
        d->failed = true;
        return {};
    }
    const QSize asked = d->size.boundedTo(d->out.size()).expandedTo(QSize(1, 1));
    QImage out = std::move(d->out);
    d->out = QImage();
    d->failed = true; // given once
    if (out.size() != asked)
        return out.scaled(asked, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return out;
}

qint64 PngDecoder::peakBytes() const
{
    return d->memory.peak + d->ownBytes;
}

QImage PngDecoder::decode(const QByteArray &png, QSize size, qint64 maxBytes, qint64 *peakBytes)
{
    PngDecoder decoder(size, maxBytes);
    decoder.feed(png.constData(), size_t(png.size()));
    QImage image = decoder.finish();
    if (peakBytes)
        *peakBytes = decoder.peakBytes();
    return image;
}
