#pragma once

// The lesson text cipher: an additive shift of every byte, modulo
// 255, by a shift that changes after every byte under the control of nine key numbers. The
// sequence of shifts depends only on the start shift, the key numbers and the position, never
// on the text, so both directions compute the same key stream.
//
// The cipher works on the bytes of a lesson file as they are stored (Windows-1252), never
// through a text codec: callers pass the file's bytes, or the encoded plain text, as they are.

#include <QByteArray>
#include <QtGlobal>

// Both take the text read-only and return the result, of the same length. The shift is
// clamped into 1..255 in the caller's variable at the start and then holds the last shift
// computed (so a caller sets it to the start shift before every call). The key numbers are
// copied and clamped into 1..100; the caller's key variables are never changed.
//
// Where a cipher step would fail half-way or lose data silently, these refuse the whole text
// with a RuntimeError before anything is produced (nothing may be written then):
// - a text longer than LessonCipherKey::maxLength bytes: error 6 (Overflow), caller's
//   variables untouched;
// - EncryptText given a NUL byte (it would come back as byte 255), or DecryptText given a NUL
//   byte (EncryptText never writes one, so the file is damaged): error 5, variables untouched;
// - key numbers whose shift steps overflow 16 bits, or whose shift leaves 1..255 so that a
//   byte would fall outside 1..255: error 6 or 5 at that position. The lesson key below never
//   does this for any length up to maxLength (the tests check every position).
QByteArray EncryptText(const QByteArray &text, qint16 &shift, qint16 &key1, qint16 &key2,
                       qint16 &key3, qint16 &key4, qint16 &key5, qint16 &key6, qint16 &key7,
                       qint16 &key8, qint16 &key9);
QByteArray DecryptText(const QByteArray &text, qint16 &shift, qint16 &key1, qint16 &key2,
                       qint16 &key3, qint16 &key4, qint16 &key5, qint16 &key6, qint16 &key7,
                       qint16 &key8, qint16 &key9);

// The one start shift and nine key numbers that every lesson reader and writer passes. They
// were chosen so that every shift up to maxLength positions stays in 1..255 with no overflow,
// and so that the key stream settles into a cycle through all 255 shifts rather than a single
// repeated one. Changing any of them makes every saved lesson unreadable.
struct LessonCipherKey
{
    static constexpr qint16 startShift = 58;
    static constexpr qint16 keys[9] = {19, 49, 74, 92, 81, 95, 45, 31, 87};
    // The longest text the cipher takes (its position counter is a 16-bit integer).
    static constexpr int maxLength = 32766;

    // EncryptText / DecryptText with the lesson key, the shift set to startShift first.
    static QByteArray encrypt(const QByteArray &plain);
    static QByteArray decrypt(const QByteArray &enciphered);
};
