// The rich text reader's input: the bytes as they come, a piece at a time, into groups,
// control words and symbols, \bin data and runs of text or picture data.

#include "PngDecoder.h"
#include "RtfReaderPrivate.h"

#include <QIODevice>
#include <algorithm>
#include <cstring>

namespace RtfReading {

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool Reader::readMore(qsizetype ahead)
{
    if (!m_more)
        return false;
    // What is left of the bytes at hand moves to the front, and the next piece follows it.
    const qsizetype left = m_in.size() - m_pos;
    if (m_pos > 0) {
        std::memmove(m_in.data(), m_in.constData() + m_pos, size_t(left));
        m_in.truncate(left);
        m_pos = 0;
    }
    while (m_in.size() <= ahead) {
        const qsizetype had = m_in.size();
        m_in.resize(had + kInputPiece);
        const qint64 got = m_more->read(m_in.data() + had, kInputPiece);
        m_in.truncate(had + std::max<qint64>(got, 0));
        if (got <= 0) {
            m_more = nullptr; // its end, or a failure to read that its error says
            return false;
        }
    }
    return true;
}

// A run of bytes that are neither braces nor control words, as far as the bytes at hand go:
// a picture's data, bytes passed over, or text.
void Reader::readRun()
{
    const char *const from = m_in.constData() + m_pos;
    if (m_overflow == 0 && m_state.dest == Destination::Picture) {
        // A piece at most at a time, as a document held whole in memory is at hand whole.
        const qsizetype piece = std::min(m_in.size() - m_pos, kInputPiece);
        m_pos += pictureData(from, from + piece) - from;
        return;
    }
    if (m_overflow > 0 || m_state.dest == Destination::Skip ||
        m_state.dest == Destination::Picture) {
        const char *const end = m_in.constData() + m_in.size();
        const char *to = from;
        while (to != end && *to != '{' && *to != '}' && *to != '\\')
            ++to;
        m_pos += to - from;
        return;
    }
    ++m_pos;
    const auto byte = static_cast<unsigned char>(*from);
    if (byte == '\t' || byte >= 0x20) {
        textByte(byte);
        return;
    }
    // Line ends and other control bytes in the file are not text.
    const char *const end = m_in.constData() + m_in.size();
    for (const char *c = from + 1; c != end && uchar(*c) < 0x20 && *c != '\t'; ++c)
        ++m_pos;
}

// The bytes of \binN: data, never text or braces, kept only in a picture's data.
void Reader::binary(qint64 count)
{
    const bool keep =
        m_overflow == 0 && m_state.dest == Destination::Picture && m_picture.nibble < 0;
    while (count > 0 && !m_stopped && peek() >= 0) {
        const qsizetype n = std::min<qint64>(count, m_in.size() - m_pos);
        if (keep && keepPictureData(n)) {
            if (m_picture.stream)
                m_picture.stream->feed(m_in.constData() + m_pos, size_t(n));
            else
                m_picture.data.append(m_in.constData() + m_pos, n);
        }
        m_pos += n;
        count -= n;
    }
}

bool Reader::stopAsked(int &steps)
{
    if (++steps < 4096)
        return false;
    steps = 0;
    if (!m_limits.stop || !m_limits.stop->load(std::memory_order_relaxed))
        return false;
    m_outcome.stopped = true;
    m_stopped = true;
    return true;
}

void Reader::readAll()
{
    int steps = 0;
    int c = 0;
    while (!m_stopped && (c = peek()) >= 0) {
        if (stopAsked(steps))
            break;
        if (c == '{') {
            ++m_pos;
            m_lead = -1;
            openGroup();
        } else if (c == '}') {
            ++m_pos;
            m_lead = -1;
            closeGroup();
        } else if (c == '\\') {
            ++m_pos;
            const int d = peek();
            if (d < 0)
                break;
            if (d != '\'')
                m_lead = -1; // a two-byte character is its two bytes in a row
            if (isLetter(char(d))) {
                // No real control word is this long; a longer one is unknown all the same.
                char letters[32];
                qsizetype length = 0;
                for (int e = d; e >= 0 && isLetter(char(e)); e = peek()) {
                    if (length < qsizetype(sizeof letters))
                        letters[length++] = char(e);
                    ++m_pos;
                }
                bool negative = false;
                if (peek() == '-' && peek(1) >= 0 && isDigit(char(peek(1)))) {
                    negative = true;
                    ++m_pos;
                }
                bool hasParam = false;
                qint64 value = 0;
                for (int e = peek(); e >= 0 && isDigit(char(e)); e = peek()) {
                    hasParam = true;
                    value = std::min<qint64>(value * 10 + (e - '0'), 1 << 30);
                    ++m_pos;
                }
                if (peek() == ' ')
                    ++m_pos; // the delimiter belongs to the word
                controlWord(QByteArray(letters, length), hasParam, int(negative ? -value : value));
            } else if (d == '\'') {
                ++m_pos;
                // A damaged escape (fewer than two hex digits) shows nothing, its digits included.
                const int first = peek();
                const int hi = first >= 0 ? hexValue(char(first)) : -1;
                const int second = hi >= 0 ? peek(1) : -1;
                const int lo = second >= 0 ? hexValue(char(second)) : -1;
                m_pos += (hi >= 0) + (lo >= 0);
                if (hi >= 0 && lo >= 0)
                    textByte(uchar(hi * 16 + lo));
            } else {
                ++m_pos;
                controlSymbol(char(d));
            }
        } else {
            readRun();
        }
    }
}

} // namespace RtfReading
