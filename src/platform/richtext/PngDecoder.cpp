#include "PngDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <png.h>
#include <vector>

namespace {

// The bytes being read.
struct PngInput
{
    const png_byte *data = nullptr;
    size_t size = 0;
    size_t at = 0;
};

// The PNG library's own memory: counted, and refused past a limit (the library then stops
// with an error of its own).
struct PngMemory
{
    qint64 now = 0, peak = 0, limit = 0;
};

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

void pngRead(png_structp png, png_bytep out, size_t n)
{
    auto *input = static_cast<PngInput *>(png_get_io_ptr(png));
    if (n > input->size - input->at)
        png_error(png, "cut short");
    std::memcpy(out, input->data + input->at, n);
    input->at += n;
}

// The library's errors end the decoding (runPngDecoding returns false); its warnings (a damaged
// ancillary chunk, which it leaves out) are not worth a line on standard error.
void pngFail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void pngWarn(png_structp, png_const_charp) {}

// One decoding. It lives in the frame of PngDecoder::decode, and runPngDecoding reaches it only
// through a pointer, so nothing of it is lost when an error jumps out of the library.
struct PngDecoding
{
    PngInput input;
    PngMemory memory;
    png_structp png = nullptr;
    png_infop info = nullptr;
    QSize size; // asked for
    qint64 maxBytes = 0;
    QImage out;
    std::vector<png_byte> row;        // one row of the picture, 8 bits a channel, RGBA
    std::vector<png_byte> whole;      // an interlaced picture's rows, every one
    std::vector<png_bytep> rows;      // ... where each begins
    std::vector<int> column;          // the column of out each column of the picture adds into
    std::vector<quint32> columnCount; // how many columns of the picture add into each of out
    std::vector<quint64> sums;        // out's row being made: sums of its pixels' channels
    int outRow = 0;                   // ... which row of out
    int rowsIn = 0;                   // ... how many rows of the picture are in it
    bool alpha = false;
    qint64 ownBytes = 0; // what the rows and out take
};

// out's row of sums, each the average of the pixels it gathered.
void putPngRow(PngDecoding *d)
{
    if (d->rowsIn == 0)
        return;
    auto *line = reinterpret_cast<quint32 *>(d->out.scanLine(d->outRow));
    const int width = d->out.width();
    for (int x = 0; x < width; ++x) {
        const quint64 n = quint64(d->columnCount[size_t(x)]) * quint64(d->rowsIn);
        const quint64 *s = &d->sums[size_t(x) * 4];
        const auto mean = [&](int c) { return quint32((s[c] + n / 2) / n); };
        line[x] = (mean(3) << 24) | (mean(0) << 16) | (mean(1) << 8) | mean(2);
    }
    std::fill(d->sums.begin(), d->sums.end(), 0);
    d->rowsIn = 0;
}

// A row of the picture (RGBA, 8 bits a channel): added into the row of out it falls in, with
// its colours premultiplied by its alpha so that a transparent pixel's colour weighs nothing.
void addPngRow(PngDecoding *d, int y, int height, const png_byte *pixels)
{
    const int target = int(qint64(y) * d->out.height() / height);
    if (target != d->outRow) {
        putPngRow(d);
        d->outRow = target;
    }
    const size_t width = d->column.size();
    for (size_t x = 0; x < width; ++x) {
        const png_byte *p = pixels + x * 4;
        quint64 *s = &d->sums[size_t(d->column[x]) * 4];
        const quint32 a = p[3];
        if (d->alpha && a != 255) {
            s[0] += (p[0] * a + 127) / 255;
            s[1] += (p[1] * a + 127) / 255;
            s[2] += (p[2] * a + 127) / 255;
        } else {
            s[0] += p[0];
            s[1] += p[1];
            s[2] += p[2];
        }
        s[3] += a;
    }
    ++d->rowsIn;
}

// Everything that calls the PNG library. An error in it jumps back to the setjmp here, and
// this frame holds nothing that needs destroying.
Q_NEVER_INLINE bool runPngDecoding(PngDecoding *d)
{
    if (setjmp(png_jmpbuf(d->png)))
        return false;
    png_set_read_fn(d->png, &d->input, pngRead);
    png_read_info(d->png, d->info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(d->png, d->info, &width, &height, &depth, &colorType, &interlace, nullptr,
                 nullptr);
    if (width == 0 || height == 0 || width > 0x7fffff || height > 0x7fffff)
        return false;
    const bool transparent = png_get_valid(d->png, d->info, PNG_INFO_tRNS) != 0;
    d->alpha = (colorType & PNG_COLOR_MASK_ALPHA) || transparent;
    // Every kind of PNG becomes RGBA of 8 bits a channel, a row at a time: 16 bits a channel
    // are rounded to 8 as each row is read.
    if (depth == 16)
        png_set_scale_16(d->png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(d->png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(d->png);
    if (transparent)
        png_set_tRNS_to_alpha(d->png);
    if (!(colorType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(d->png);
    if (!d->alpha)
        png_set_filler(d->png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(d->png);
    png_read_update_info(d->png, d->info);
    if (png_get_rowbytes(d->png, d->info) != size_t(width) * 4)
        return false;

    const int outWidth = std::clamp(d->size.width(), 1, int(width));
    const int outHeight = std::clamp(d->size.height(), 1, int(height));
    // An interlaced picture comes in passes over the whole of it: it is held whole, at 8 bits
    // a channel, until its last pass.
    const qint64 wholeBytes = passes > 1 ? qint64(width) * height * 4 : 0;
    const qint64 own = qint64(outWidth) * outHeight * 4 + qint64(width) * (4 + sizeof(int)) +
                       qint64(outWidth) * (4 * sizeof(quint64) + sizeof(quint32)) + wholeBytes +
                       (passes > 1 ? qint64(height) * qint64(sizeof(png_bytep)) : 0);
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
    d->sums.assign(size_t(outWidth) * 4, 0);

    if (passes > 1) {
        d->whole.resize(size_t(wholeBytes));
        d->rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y)
            d->rows[y] = d->whole.data() + size_t(y) * width * 4;
        png_read_image(d->png, d->rows.data());
        for (png_uint_32 y = 0; y < height; ++y)
            addPngRow(d, int(y), int(height), d->rows[y]);
    } else {
        d->row.resize(size_t(width) * 4);
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(d->png, d->row.data(), nullptr);
            addPngRow(d, int(y), int(height), d->row.data());
        }
    }
    putPngRow(d);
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

QImage PngDecoder::decode(const QByteArray &png, QSize size, qint64 maxBytes, qint64 *peakBytes)
{
    PngDecoding d;
    d.input.data = reinterpret_cast<const png_byte *>(png.constData());
    d.input.size = size_t(png.size());
    d.memory.limit = std::max<qint64>(maxBytes, 0);
    d.size = size;
    d.maxBytes = maxBytes;
    bool decoded = false;
    d.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngWarn, &d.memory,
                                     pngAllocate, pngRelease);
    if (d.png) {
        d.info = png_create_info_struct(d.png);
        if (d.info) {
            try {
                decoded = runPngDecoding(&d);
            } catch (const std::bad_alloc &) {
                decoded = false;
            }
        }
        png_destroy_read_struct(&d.png, d.info ? &d.info : nullptr, nullptr);
    }
    if (peakBytes)
        *peakBytes = d.memory.peak + d.ownBytes;
    return decoded ? std::move(d.out) : QImage();
}
