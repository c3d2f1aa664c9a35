// libFuzzer target for the lesson text cipher. Built and run by run.sh.
//
// Input: 2 bytes of start shift, 18 bytes of key numbers (any 16-bit values), then the text.
// Enciphering and deciphering with the same numbers must give the text back; deciphering
// anything must either give bytes 1 to 255 or refuse with a RuntimeError; the caller's keys
// never change. Anything else aborts.

#include "core/LessonCipher.h"
#include "platform/ui/RuntimeError.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

using Fn = QByteArray (*)(const QByteArray &, qint16 &, qint16 &, qint16 &, qint16 &, qint16 &,
                          qint16 &, qint16 &, qint16 &, qint16 &, qint16 &);

bool call(Fn fn, const QByteArray &text, qint16 start, const qint16 (&keys)[9], QByteArray &out)
{
    qint16 shift = start;
    qint16 k[9];
    std::memcpy(k, keys, sizeof k);
    try {
        out = fn(text, shift, k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], k[8]);
    } catch (const RuntimeError &) {
        if (std::memcmp(k, keys, sizeof k) != 0)
            fail("keys changed");
        return false;
    }
    if (std::memcmp(k, keys, sizeof k) != 0)
        fail("keys changed");
    if (out.size() != text.size())
        fail("length changed");
    if (out.contains('\0'))
        fail("a NUL was produced");
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 20)
        return 0;
    qint16 start;
    qint16 keys[9];
    std::memcpy(&start, data, 2);
    std::memcpy(keys, data + 2, 18);
    // Long texts come from repeating the input, so the whole supported length is reached.
    QByteArray text(reinterpret_cast<const char *>(data + 20), qsizetype(size - 20));
    if (!text.isEmpty() && (data[0] & 0x80))
        text = text.repeated(qsizetype(LessonCipherKey::maxLength / text.size()) + (data[1] & 1));

    QByteArray enciphered;
    if (call(EncryptText, text, start, keys, enciphered)) {
        QByteArray back;
        if (!call(DecryptText, enciphered, start, keys, back))
            fail("deciphering what was enciphered failed");
        if (back != text)
            fail("round trip changed the text");
    }
    QByteArray anything;
    call(DecryptText, text, start, keys, anything);

    try {
        const QByteArray lesson = LessonCipherKey::encrypt(text);
        if (LessonCipherKey::decrypt(lesson) != text)
            fail("lesson key round trip changed the text");
    } catch (const RuntimeError &) {
        if (text.size() <= LessonCipherKey::maxLength && !text.contains('\0'))
            fail("the lesson key refused a text it must take");
    }
    return 0;
}
