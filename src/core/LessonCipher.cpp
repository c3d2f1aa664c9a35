#include "LessonCipher.h"

#include "platform/ui/RuntimeError.h"

#include <array>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

using Keys = std::array<qint16, 9>;

struct StepOverflow
{
};

// A 16-bit signed result, checked for overflow as every Integer step of the cipher is.
qint16 int16Checked(int v)
{
    if (v < -32768 || v > 32767)
        throw StepOverflow{};
    return static_cast<qint16>(v);
}

qint16 int16FromDouble(double v)
{
    if (!(v >= -32768.0 && v <= 32767.0))
        throw StepOverflow{};
    return static_cast<qint16>(v);
}

qint16 clampKey(qint16 k)
{
    return k > 100 ? 100 : (k < 1 ? 1 : k);
}

// Steps 7 to 11 of the cipher: the shift and keys after one character. The floating-point
// parts are written one operation to a statement, in a fixed order, so that no compiler
// fuses them (the stream must be bit-for-bit the same on every build, or lessons become
// unreadable).
void advance(qint16 &s, Keys &k)
{
    const qint16 k1 = k[0], k2 = k[1], k3 = k[2], k4 = k[3], k5 = k[4], k6 = k[5], k7 = k[6],
                 k8 = k[7], k9 = k[8];

    // Step 7.
    const qint16 a = int16Checked(int16Checked(k2 + k1) - s);
    const qint16 b = int16Checked(int16Checked(k4 - k6) - k5);
    double q = double(a) / double(k3);
    double p = q * double(b);
    double f = double(k7) / double(k8);
    f = f + double(k9);
    double t = p + f;
    s = int16FromDouble(std::floor(t));

    // Step 8.
    const qint16 c = int16Checked(k9 + k8);
    const qint16 d = int16Checked(int16Checked(k6 - k5) - k4);
    q = double(c) / double(k7);
    p = q * double(d);
    f = double(k3) / double(k2);
    f = f + double(k1);
    t = p + f;
    s = int16FromDouble(double(s) - std::floor(t));

    // Step 9.
    while (s > 255)
        s = static_cast<qint16>(s - 255);

    // Step 10, each using the values as they stand (the last uses the new k1).
    k[0] = int16Checked(k[1] / 2 + k[0]);
    k[1] = int16Checked(k[1] - 2 * k[2]);
    k[2] = int16Checked(k[3] / 2 + k[2]);
    k[3] = int16Checked(k[3] - 2 * k[4]);
    k[4] = int16Checked(k[5] / 2 + k[4]);
    k[5] = int16Checked(k[5] - 2 * k[6]);
    k[6] = int16Checked(k[7] / 2 + k[6]);
    k[7] = int16Checked(k[7] - 2 * k[8]);
    k[8] = int16Checked(k[0] / 2 + k[8]);

    // Step 11.
    for (qint16 &key : k)
        key = clampKey(key);
}

// The key stream of one start shift and key set, computed once and extended as longer texts
// ask for it. shifts[i] is the shift applied to the byte at index i; shifts[n] is what the
// caller's variable holds after a text of n bytes. Because keys only ever decrease or
// increase to their bounds, steps 7-11 cost far more than the byte arithmetic; reusing the
// stream is what makes enciphering a lesson cost next to nothing.
struct KeyStream
{
    qint16 start = 1;
    Keys startKeys{};
    std::vector<qint16> shifts;
    // Generator state after shifts.size() - 1 steps.
    qint16 s = 1;
    Keys k{};
    int failedAt = -1; // index whose steps overflowed, or -1

    void extendTo(int n)
    {
        while (failedAt < 0 && int(shifts.size()) <= n) {
            try {
                advance(s, k);
                shifts.push_back(s);
            } catch (const StepOverflow &) {
                failedAt = int(shifts.size()) - 1;
            }
        }
    }
};

// A handful of recent streams: in practice only the lesson key is ever used, but tests and
// callers may pass others. Everything runs on the UI thread, but a lock costs nothing here.
class KeyStreamCache
{
public:
    // Copies out what a text of n bytes needs (so the lock is not held while enciphering).
    void lookup(qint16 start, const Keys &keys, int n, std::vector<qint16> &shifts, int &failedAt)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        KeyStream *found = nullptr;
        for (KeyStream &ks : m_streams) {
            if (ks.start == start && ks.startKeys == keys) {
                found = &ks;
                break;
            }
        }
        if (!found) {
            if (m_streams.size() >= 4)
                m_streams.erase(m_streams.begin());
            KeyStream ks;
            ks.start = start;
            ks.startKeys = keys;
            ks.s = start;
            ks.k = keys;
            ks.shifts.reserve(1024);
            ks.shifts.push_back(start);
            m_streams.push_back(std::move(ks));
            found = &m_streams.back();
        }
        found->extendTo(n);
        failedAt = found->failedAt;
        const int have = std::min<int>(n + 1, int(found->shifts.size()));
        shifts.assign(found->shifts.begin(), found->shifts.begin() + have);
    }

private:
    std::mutex m_mutex;
    std::vector<KeyStream> m_streams;
};

KeyStreamCache &cache()
{
    static KeyStreamCache c;
    return c;
}

enum class Direction { Encrypt, Decrypt };

QByteArray transform(Direction dir, const QByteArray &text, qint16 &shift, const Keys &callerKeys)
{
    const int n = int(text.size());
    if (text.size() > LessonCipherKey::maxLength) {
        throw RuntimeError(RuntimeError::Overflow,
                           QStringLiteral("The lesson text is too long: it has %1 characters, "
                                          "and a lesson can hold at most %2.")
                               .arg(text.size())
                               .arg(LessonCipherKey::maxLength));
    }
    if (std::memchr(text.constData(), 0, size_t(n))) {
        throw RuntimeError(
            RuntimeError::InvalidProcedureCall,
            dir == Direction::Encrypt
                ? QStringLiteral("The lesson text holds a NUL character, which a lesson "
                                 "cannot store.")
                : QStringLiteral("The lesson file is damaged: it holds a NUL character, which "
                                 "the lesson cipher never writes."));
    }

    // Steps 1 and 2.
    if (shift > 255)
        shift = 255;
    else if (shift < 1)
        shift = 1;
    Keys keys;
    for (int i = 0; i < 9; ++i)
        keys[size_t(i)] = clampKey(callerKeys[size_t(i)]);

    std::vector<qint16> shifts;
    int failedAt = -1;
    cache().lookup(shift, keys, n, shifts, failedAt);

    QByteArray out(n, Qt::Uninitialized);
    const auto *src = reinterpret_cast<const uchar *>(text.constData());
    auto *dst = reinterpret_cast<uchar *>(out.data());
    for (int i = 0; i < n; ++i) {
        const int s = shifts[size_t(i)];
        const int c = src[i];
        int code;
        if (dir == Direction::Encrypt)
            code = c + s > 255 ? c + (s - 255) : c + s;
        else
            code = c - s < 1 ? (c - s) + 255 : c - s;
        if (code < 1 || code > 255) {
            // Only a shift that has left 1..255 gets here; code 0 would be a NUL.
            shift = static_cast<qint16>(s);
            throw RuntimeError(RuntimeError::InvalidProcedureCall,
                               QStringLiteral("The lesson cipher's shift left the range 1 to "
                                              "255 at character %1.")
                                   .arg(i + 1));
        }
        dst[i] = static_cast<uchar>(code);
        if (i == failedAt) {
            shift = static_cast<qint16>(s);
            RuntimeError::raise(RuntimeError::Overflow);
        }
    }
    shift = shifts[size_t(n)];
    return out;
}

} // namespace

QByteArray EncryptText(const QByteArray &text, qint16 &shift, qint16 &key1, qint16 &key2,
                       qint16 &key3, qint16 &key4, qint16 &key5, qint16 &key6, qint16 &key7,
                       qint16 &key8, qint16 &key9)
{
    return transform(Direction::Encrypt, text, shift,
                     {key1, key2, key3, key4, key5, key6, key7, key8, key9});
}

QByteArray DecryptText(const QByteArray &text, qint16 &shift, qint16 &key1, qint16 &key2,
                       qint16 &key3, qint16 &key4, qint16 &key5, qint16 &key6, qint16 &key7,
                       qint16 &key8, qint16 &key9)
{
    return transform(Direction::Decrypt, text, shift,
                     {key1, key2, key3, key4, key5, key6, key7, key8, key9});
}

namespace {
template <typename Fn> QByteArray withLessonKey(Fn fn, const QByteArray &text)
{
    qint16 shift = LessonCipherKey::startShift;
    qint16 k[9];
    for (int i = 0; i < 9; ++i)
        k[i] = LessonCipherKey::keys[i];
    return fn(text, shift, k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], k[8]);
}
} // namespace

QByteArray LessonCipherKey::encrypt(const QByteArray &plain)
{
    return withLessonKey(EncryptText, plain);
}

QByteArray LessonCipherKey::decrypt(const QByteArray &enciphered)
{
    return withLessonKey(DecryptText, enciphered);
}
