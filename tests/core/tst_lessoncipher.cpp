/*
 * Tests a byte cipher that adds a running shift (1 to 255) to each byte and then moves that shift
 * on through nine keys (clamped to 1 to 100) that change after every byte. EncryptText and
 * DecryptText take the text, the shift by reference and the nine keys; LessonCipherKey wraps them
 * with fixed keys, a start shift and a maximum length. referenceCipher spells out the same
 * arithmetic one byte at a time as an oracle, and callCipher adapts a Keys array to the real call.
 * The tests pin exact outputs, check round trips, compare against the oracle over random keys, and
 * check clamping and refusals. All random input comes from a linear congruential generator with
 * fixed seeds, so every run sees the same data.
 */
#include "core/LessonCipher.h"
#include "platform/ui/RuntimeError.h"

#include <QCryptographicHash>
#include <QtTest>

#include <array>
#include <cmath>

namespace {

using Keys = std::array<qint16, 9>;

// The cipher's steps written out, one character at a time, as an oracle for the real
// cipher (which reuses its key streams). Returns false where that arithmetic would fail.
bool referenceCipher(bool encrypt, const QByteArray &text, qint16 &shift, Keys k, QByteArray &out)
{
    // Intermediate values must fit a signed 16-bit integer; where they do not, the oracle reports
    // failure, and the real cipher is expected to throw there.
    auto fits = [](double v) { return v >= -32768 && v <= 32767; };
    // The start shift is clamped and written back at once, so even empty text leaves the caller
    // with the clamped value (0 becomes 1, 1000 becomes 255).
    int s = shift > 255 ? 255 : (shift < 1 ? 1 : shift);
    shift = qint16(s);
    // k is a by-value copy, so clamping and evolving it never reaches the caller's keys.
    for (auto &x : k)
        x = qint16(qBound(1, int(x), 100));
    out.clear();
    for (int i = 0; i < text.size(); ++i) {
        const int c = uchar(text[i]);
        // Wrapping subtracts 255, not 256. Enciphering 250 with shift 10 gives 250+(10-255)=5, and
        // deciphering 5 gives 5-10+255=250. A byte 255 enciphers to the shift itself.
        const int code =
            encrypt ? (c + s > 255 ? c + (s - 255) : c + s) : (c - s < 1 ? (c - s) + 255 : c - s);
        // After the first byte the shift is not raised back to 1, so a shift of zero or below can
        // push the code out of 0 to 255; the oracle treats that as failure.
        if (code < 0 || code > 255)
            return false;
        out.append(char(code));
        // First step: t = floor(a/k2*b + k6/k7 + k8). With every key 1 and shift 1, a=1 and b=-1,
        // so t=floor(-1+2)=1.
        const int a = k[1] + k[0] - s, b = k[3] - k[5] - k[4];
        if (!fits(a) || !fits(b))
            return false;
        double q = double(a) / k[2];
        double p = q * b;
        double f = double(k[6]) / k[7];
        f = f + k[8];
        double t = p + f;
        t = std::floor(t);
        // For example, a/k2 near 199 times b near -199 gives about -39600, outside 16 bits, so
        // that key set fails here.
        if (!fits(t))
            return false;
        s = int(t);
        q = double(k[8] + k[7]) / k[6];
        p = q * (k[5] - k[4] - k[3]);
        f = double(k[2]) / k[1];
        f = f + k[0];
        t = p + f;
        // Second step: the shift drops by floor((k8+k7)/k6*(k5-k4-k3) + k2/k1 + k0). With all keys
        // 1 that is floor(-2+2)=0, so the shift stays 1.
        const double d = s - std::floor(t);
        if (!fits(d))
            return false;
        s = int(d);
        while (s > 255)
            s -= 255;
        // The shift is written back after every byte, so the caller ends with the shift the next
        // byte would use.
        shift = qint16(s);
        // Keys update in place and in order, so later lines see earlier new values; k[8] uses the
        // k[0] just updated. Each result is cut to 16 bits and clamped to 1 to 100 again.
        k[0] = qint16(k[1] / 2 + k[0]);
        k[1] = qint16(k[1] - 2 * k[2]);
        k[2] = qint16(k[3] / 2 + k[2]);
        k[3] = qint16(k[3] - 2 * k[4]);
        k[4] = qint16(k[5] / 2 + k[4]);
        k[5] = qint16(k[5] - 2 * k[6]);
        k[6] = qint16(k[7] / 2 + k[6]);
        k[7] = qint16(k[7] - 2 * k[8]);
        k[8] = qint16(k[0] / 2 + k[8]);
        for (auto &x : k)
            x = qint16(qBound(1, int(x), 100));
    }
    // true only means every step stayed in range; out can still hold a NUL, which the real cipher
    // refuses.
    return true;
}

Keys lessonKeys()
{
    Keys k;
    for (int i = 0; i < 9; ++i)
        k[size_t(i)] = LessonCipherKey::keys[i];
    return k;
}

QByteArray callCipher(bool encrypt, const QByteArray &text, qint16 &shift, Keys &k)
{
    // k is passed by reference so the tests can confirm that the real cipher leaves the caller's
    // keys as they were.
    return (encrypt ? EncryptText : DecryptText)(text, shift, k[0], k[1], k[2], k[3], k[4], k[5],
                                                 k[6], k[7], k[8]);
}

// Each nonzero byte appears exactly once; zero is left out because a NUL is refused.
QByteArray everyByte()
{
    QByteArray b;
    for (int c = 1; c <= 255; ++c)
        b.append(char(c));
    return b;
}

QByteArray randomText(int length, quint32 seed)
{
    QByteArray b(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // (seed >> 8) % 255 lies in 0 to 254, so adding 1 gives bytes 1 to 255 and never a NUL.
        b[i] = char(1 + (seed >> 8) % 255u);
    }
    return b;
}

} // namespace

class TestLessonCipher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Saved lessons depend on these exact bytes: if this fails, lessons written before the
    // change can no longer be read.
    void knownAnswer_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("enciphered");
        QTest::newRow("lesson rows")
            << QByteArray("<SP>Hello, children!~<AC>Wave~<QU><Math>Times tables")
            << QByteArray::fromHex("765adc59f19d33c1539e21f28616a72eca4ce325115df0810bb24bee6c14600"
                                   "4960e9a3adc7e01650aad40c6639e81fc8c25ac49");
        // High bytes and the extremes 0x01 and 0xff exercise the wrap past 255 in both directions.
        QTest::newRow("cp1252 bytes")
            << QByteArray("\x80\x93\xe9\xff\x01\x7f", 6) << QByteArray::fromHex("ba9a761baab7");
    }
    void knownAnswer()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, enciphered);
        // Comparing hex strings makes a mismatch print readably.
        QCOMPARE(LessonCipherKey::encrypt(plain).toHex(), enciphered.toHex());
        QCOMPARE(LessonCipherKey::decrypt(enciphered), plain);
    }

    // The whole key stream of the lesson key, every shift from 1 to 255. A byte 255 enciphers
    // to the shift itself, so the stream can be read off.
    void lessonKeyStreamStaysInRange()
    {
        // A byte 255 enciphers to its shift, so this output is exactly the sequence of shifts
        // used; no NUL means no shift was ever zero.
        const QByteArray ones(LessonCipherKey::maxLength, char(0xff));
        const QByteArray stream = LessonCipherKey::encrypt(ones);
        QCOMPARE(stream.size(), LessonCipherKey::maxLength);
        QVERIFY(!stream.contains('\0'));
        QCOMPARE(QCryptographicHash::hash(stream, QCryptographicHash::Sha256).toHex(),
                 QByteArray("592e04eccdcdbbeedf2b1dad4e7466b96904524fd5f7a09f6ec0a1d78edd290d"));
        // It settles into a cycle through every shift, not one repeated shift.
        QSet<char> seen;
        // The last 255 bytes hold 255 distinct values, so the final 255 shifts cover every value
        // from 1 to 255.
        for (int i = stream.size() - 255; i < stream.size(); ++i)
            seen.insert(stream[i]);
        QCOMPARE(seen.size(), 255);
        // The shift the caller is left with after the longest text is in range too.
        qint16 shift = LessonCipherKey::startShift;
        Keys k = lessonKeys();
        callCipher(true, ones, shift, k);
        QVERIFY(shift >= 1 && shift <= 255);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("every byte 1 to 255") << everyByte();
        // 128 copies make 32640 bytes, so each byte value is met under many different shifts.
        QTest::newRow("every byte at every offset") << everyByte().repeated(128);
        QTest::newRow("one byte") << QByteArray("A");
        QTest::newRow("byte 255") << QByteArray("\xff");
        QTest::newRow("maximum length") << randomText(LessonCipherKey::maxLength, 7);
        QTest::newRow("maximum length of 255s") << QByteArray(LessonCipherKey::maxLength, '\xff');
        QTest::newRow("maximum length of 1s") << QByteArray(LessonCipherKey::maxLength, '\x01');
    }
    void roundTrip()
    {
        QFETCH(QByteArray, plain);
        const QByteArray enciphered = LessonCipherKey::encrypt(plain);
        QCOMPARE(enciphered.size(), plain.size());
        QVERIFY(!enciphered.contains('\0'));
        QCOMPARE(LessonCipherKey::decrypt(enciphered), plain);
    }

    // The real cipher against the step-by-step one, for many start shifts and key sets, clamped
    // ones included; the caller's shift must come out the same too.
    void matchesTheStepByStepCipher()
    {
        quint32 seed = 31;
        // next(lo, hi) gives a value in lo to hi inclusive; start shifts from -20 to 280 and keys
        // from -10 to 120 reach past both clamp bounds.
        auto next = [&seed](int lo, int hi) {
            seed = seed * 1664525u + 1013904223u;
            return lo + int((seed >> 8) % quint32(hi - lo + 1));
        };
        int compared = 0;
        for (int round = 0; round < 400; ++round) {
            const qint16 start = qint16(next(-20, 280));
            Keys keys;
            for (auto &x : keys)
                x = qint16(next(-10, 120));
            // The text is seeded from the running seed, so each round gets a different text.
            const QByteArray text = randomText(next(0, 600), seed);
            for (bool encrypt : {true, false}) {
                qint16 expectedShift = start;
                QByteArray expected;
                const bool ok = referenceCipher(encrypt, text, expectedShift, keys, expected);
                qint16 shift = start;
                Keys k = keys;
                try {
                    const QByteArray got = callCipher(encrypt, text, shift, k);
                    // If the real cipher succeeds, the oracle must have succeeded too, with the
                    // same bytes and the same final shift.
                    QVERIFY2(ok, "the step-by-step cipher fails where the cipher did not");
                    QCOMPARE(got, expected);
                    QCOMPARE(shift, expectedShift);
                    ++compared;
                } catch (const RuntimeError &e) {
                    // Where the step-by-step cipher fails, or would write a NUL, the cipher refuses.
                    QVERIFY2(!ok || expected.contains('\0'), qPrintable(e.description()));
                }
                QCOMPARE(k, keys); // the caller's keys are never changed
            }
        }
        // More than 400 of the 800 calls must reach the comparison, so the test cannot pass
        // through refusals alone.
        QVERIFY(compared > 400);
    }

    // Edge cases.
    void emptyTextLeavesTheClampedShift_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("after");
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("-5") << -5 << 1;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("200") << 200 << 200;
        QTest::newRow("256") << 256 << 255;
        QTest::newRow("1000") << 1000 << 255;
    }
    void emptyTextLeavesTheClampedShift()
    {
        QFETCH(int, start);
        QFETCH(int, after);
        for (bool encrypt : {true, false}) {
            qint16 shift = qint16(start);
            Keys k = lessonKeys();
            QCOMPARE(callCipher(encrypt, QByteArray(), shift, k), QByteArray());
            QCOMPARE(int(shift), after);
        }
    }

    void outOfRangeStartShiftActsClamped()
    {
        const QByteArray text("clamped");
        Keys k = lessonKeys();
        // -300 acts as 1 and 999 as 255; low and one must also finish with the same evolved shift.
        // k can be reused because the cipher leaves it unchanged.
        qint16 low = -300, one = 1, high = 999, top = 255;
        QCOMPARE(callCipher(true, text, low, k), callCipher(true, text, one, k));
        QCOMPARE(low, one); // the evolved shift
        QCOMPARE(callCipher(true, text, high, k), callCipher(true, text, top, k));
    }

    void outOfRangeKeysActClamped()
    {
        const QByteArray text("keys outside 1 to 100");
        // After clamping to 1 to 100, each wild key equals its tame partner: -7, 0 and -32768
        // become 1, while 150, 30000 and 101 become 100.
        Keys wild{-7, 0, 150, 100, 1, 30000, -32768, 55, 101};
        Keys tame{1, 1, 100, 100, 1, 100, 1, 55, 100};
        const Keys wildBefore = wild;
        qint16 s1 = 40, s2 = 40;
        QCOMPARE(callCipher(true, text, s1, wild), callCipher(true, text, s2, tame));
        QCOMPARE(wild, wildBefore);
    }

    void callersShiftHoldsTheLastShift()
    {
        // After n bytes the caller's variable holds the shift byte n + 1 would use.
        const QByteArray stream = LessonCipherKey::encrypt(QByteArray(50, '\xff'));
        // The shift moves on from the shift and the keys alone, never from the text, so 'x' bytes
        // follow the same shifts as 255 bytes; stream[n] is the shift for byte n+1.
        for (int n : {1, 2, 10, 49}) {
            qint16 shift = LessonCipherKey::startShift;
            Keys k = lessonKeys();
            callCipher(true, QByteArray(n, 'x'), shift, k);
            QCOMPARE(int(shift), int(uchar(stream[n])));
        }
    }

    void otherKeysGiveOtherText()
    {
        const QByteArray plain = randomText(200, 3);
        const QByteArray enciphered = LessonCipherKey::encrypt(plain);
        qint16 shift = LessonCipherKey::startShift;
        Keys k = lessonKeys();
        // One key off by one changes the later shifts, so the deciphered text differs.
        k[4] = qint16(k[4] + 1);
        const QByteArray wrong = callCipher(false, enciphered, shift, k);
        QVERIFY(wrong != plain);
        shift = LessonCipherKey::startShift + 1;
        k = lessonKeys();
        const QByteArray wrongShift = callCipher(false, enciphered, shift, k);
        // Off by one in the start shift, the very first byte is deciphered with the wrong shift.
        QVERIFY(wrongShift[0] != plain[0]); // differs from the very first byte
    }

    void sameBeginningSameResult()
    {
        const QByteArray a("<SP>Hello~<SP>Goodbye~");
        const QByteArray b("<SP>Hello~<AC>Wave~");
        const QByteArray ea = LessonCipherKey::encrypt(a);
        QCOMPARE(ea, LessonCipherKey::encrypt(a));
        // The shifts do not depend on the text, so the common 10-byte prefix "<SP>Hello~"
        // enciphers the same in both.
        QCOMPARE(ea.left(10), LessonCipherKey::encrypt(b).left(10));
    }

    // Refused whole, with the caller's variables untouched.
    void refusals_data()
    {
        QTest::addColumn<bool>("encrypt");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("number");
        // Over-length text raises error 6 and a NUL raises error 5, in either direction.
        QTest::newRow("too long to encipher")
            << true << randomText(LessonCipherKey::maxLength + 1, 1) << 6;
        QTest::newRow("too long to decipher")
            << false << randomText(LessonCipherKey::maxLength + 1, 1) << 6;
        QTest::newRow("NUL in the plain text") << true << QByteArray("ab\0cd", 5) << 5;
        QTest::newRow("NUL in the enciphered text") << false << QByteArray("ab\0cd", 5) << 5;
    }
    void refusals()
    {
        QFETCH(bool, encrypt);
        QFETCH(QByteArray, text);
        QFETCH(int, number);
        // Any accepted call would clamp 999 to 255, so an unchanged 999 shows the text was refused
        // before the shift was touched.
        qint16 shift = 999;
        Keys k = lessonKeys();
        try {
            callCipher(encrypt, text, shift, k);
            QFAIL("not refused");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.number(), number);
            QVERIFY(!e.description().isEmpty());
        }
        QCOMPARE(shift, qint16(999));
        QCOMPARE(k, lessonKeys());
    }

    // Keys whose shift steps overflow 16 bits, or whose shift leaves 1..255, are run-time
    // errors, not wrong bytes.
    void badKeysAreRunTimeErrors()
    {
        int errors = 0;
        quint32 seed = 5;
        // Random keys from 1 to 100 run on 2000 bytes of 255 until 20 of them fail. Each key set
        // that succeeds must round-trip without a NUL, and each one that fails must raise 5 or 6.
        for (int round = 0; round < 300 && errors < 20; ++round) {
            Keys k;
            for (auto &x : k) {
                seed = seed * 1664525u + 1013904223u;
                x = qint16(1 + (seed >> 8) % 100u);
            }
            qint16 shift = 128;
            try {
                const QByteArray text(2000, '\xff');
                const QByteArray out = callCipher(true, text, shift, k);
                QVERIFY(!out.contains('\0'));
                qint16 s2 = 128;
                QCOMPARE(callCipher(false, out, s2, k), text);
            } catch (const RuntimeError &e) {
                QVERIFY(e.number() == 5 || e.number() == 6);
                ++errors;
            }
        }
        // At least one key set must fail, so the error path is exercised.
        QVERIFY(errors > 0);
    }
};

QTEST_GUILESS_MAIN(TestLessonCipher)
#include "tst_lessoncipher.moc"
