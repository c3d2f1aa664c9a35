/*
 * Converts between QVariant values and the two registry value types handled here, text and 32-bit
 * numbers, on a key the caller already opened. Reading asks the registry first for the type and
 * size, then again for the data. Writing converts the variant first with VariantToText or
 * VariantToLong, then encodes the name and text with TextFile, then hands the bytes to
 * RegSetValueExA. Conversion and encoding failures are raised as RuntimeError, which SetRegValue
 * lets through and QueryRegValue catches and turns into a returned code.
 */
#include "RegistryValues.h"

#include "platform/files/TextFile.h"
#include "platform/ui/RuntimeError.h"

#include <QByteArray>
#include <QLocale>
#include <QMetaType>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Throws InvalidProcedureCall with TextFile's description of the offending characters, before any
// registry call is made.
QByteArray nameBytes(const QString &name)
{
    QString bad;
    if (!TextFile::canEncode(name, &bad))
        throw RuntimeError(RuntimeError::InvalidProcedureCall,
                           TextFile::cannotEncodeDescription(bad));
    return TextFile::encode(name);
}

std::int32_t roundToLong(double d)
{
    // NaN must be caught before the range test, because both comparisons with NaN are false and it
    // would reach the cast.
    if (std::isnan(d))
        RuntimeError::raise(RuntimeError::Overflow);
    // Halves go to the even neighbour, as the run time's conversion to a whole number does.
    const double r = std::nearbyint(d);
    // Infinities and anything outside int32 land here: 2147483647.4 rounds to 2147483647 and
    // passes, 2147483647.6 rounds up and overflows.
    if (r < double(std::numeric_limits<std::int32_t>::min()) ||
        r > double(std::numeric_limits<std::int32_t>::max()))
        RuntimeError::raise(RuntimeError::Overflow);
    return static_cast<std::int32_t>(r);
}

} // namespace

QString VariantToText(const QVariant &value)
{
    if (!value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        // Booleans read "True"/"False", not QVariant's lower-case "true"/"false".
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QByteArray:
        return value.toString();
    default:
        // Any other type, such as a list or map, raises Type mismatch.
        RuntimeError::raise(RuntimeError::TypeMismatch);
    }
}

std::int32_t VariantToLong(const QVariant &value)
{
    if (!value.isValid())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True is -1 (all 32 bits set), False 0.
        return value.toBool() ? -1 : 0;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong: {
        const qlonglong v = value.toLongLong();
        // Signed types are range-checked against int32: 3000000000 held as a LongLong raises
        // Overflow.
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
            RuntimeError::raise(RuntimeError::Overflow);
        return static_cast<std::int32_t>(v);
    }
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong v = value.toULongLong();
        // Unsigned types need only the upper bound; 2147483648u raises Overflow even though it
        // fits in 32 bits.
        if (v > qulonglong(std::numeric_limits<std::int32_t>::max()))
            RuntimeError::raise(RuntimeError::Overflow);
        return static_cast<std::int32_t>(v);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return roundToLong(value.toDouble());
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        // After trimming blanks, a "&H" prefix in either case means hexadecimal: "&HFF" is 255,
        // and "&HFFFFFFFF" keeps all 32 bits and returns -1.
        if (text.startsWith(QStringLiteral("&H"), Qt::CaseInsensitive)) {
            bool ok = false;
            const qulonglong v = text.mid(2).toULongLong(&ok, 16);
            // A bare "&H" or a non-hex digit raises Type mismatch; more than 32 bits raise
            // Overflow.
            if (!ok || text.size() == 2)
                RuntimeError::raise(RuntimeError::TypeMismatch);
            if (v > 0xFFFFFFFFull)
                RuntimeError::raise(RuntimeError::Overflow);
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        }
        bool ok = false;
        // Other text is parsed with the C locale, so "2.5" reads the same whatever the user's
        // decimal separator. It then rounds like a Double: "2.5" gives 2, "3.5" gives 4.
        const double d = QLocale::c().toDouble(text, &ok);
        if (!ok || text.isEmpty())
            RuntimeError::raise(RuntimeError::TypeMismatch);
        return roundToLong(d);
    }
    default:
        RuntimeError::raise(RuntimeError::TypeMismatch);
    }
}

std::int32_t QueryRegValue(HKEY hKey, const QString &valueName, QVariant &value)
{
    // A name with a character Windows-1252 cannot hold can name no stored value.
    if (!TextFile::canEncode(valueName))
        return ERROR_FILE_NOT_FOUND;
    std::int32_t rc = 0;
    try {
        const QByteArray name = TextFile::encode(valueName);
        DWORD type = 0;
        DWORD size = 0;
        // The first call passes no buffer and learns only the type and the byte count needed.
        rc = RegQueryValueExA(hKey, name.constData(), nullptr, &type, nullptr, &size);
        if (rc != ERROR_SUCCESS)
            return rc;
        switch (type) {
        case REG_SZ: {
            // size counts the terminating zero and is updated by the second call to the bytes
            // actually written.
            QByteArray buffer(qsizetype(size), '\0');
            rc = RegQueryValueExA(hKey, name.constData(), nullptr, nullptr,
                                  reinterpret_cast<BYTE *>(buffer.data()), &size);
            if (rc == ERROR_SUCCESS) {
                // The stored bytes end with the terminating zero, which is not part of the
                // text. A value stored with no bytes at all is an empty text.
                value = TextFile::decode(buffer.left(size > 0 ? qsizetype(size) - 1 : 0));
            } else {
                // A failed second read clears the value, whereas the DWORD branch leaves it as it
                // was.
                value = QVariant();
            }
            return rc;
        }
        case REG_DWORD: {
            // The buffer is the integer's own four bytes; a longer stored value comes back
            // as "more data" rather than being written past the integer.
            unsigned char buffer[4] = {0, 0, 0, 0};
            DWORD cb = sizeof buffer;
            rc = RegQueryValueExA(hKey, name.constData(), nullptr, nullptr, buffer, &cb);
            if (rc == ERROR_SUCCESS) {
                std::uint32_t u = std::uint32_t(buffer[0]) | (std::uint32_t(buffer[1]) << 8) |
                                  (std::uint32_t(buffer[2]) << 16) |
                                  (std::uint32_t(buffer[3]) << 24);
                // Bytes are assembled little-endian and read as signed: stored 0xFFFFFFFF comes
                // back as -1.
                value = QVariant::fromValue(static_cast<qint32>(u));
            }
            return rc;
        }
        default:
            // Any other registry type returns -1 and leaves value untouched.
            return -1;
        }
    } catch (const RuntimeError &) {
        // rc holds the result of the last registry call made, or 0 if none ran.
        return rc;
    } catch (const std::exception &) {
        return rc;
    }
}

std::int32_t SetRegValue(HKEY hKey, const QString &valueName, const std::int32_t &valueType,
                         const QVariant &value)
{
    switch (valueType) {
    case REG_SZ: {
        // The terminating zero is appended before encoding, so it is part of the bytes and of the
        // size passed to the registry.
        const QString text = VariantToText(value) + QChar(0);
        QString bad;
        if (!TextFile::canEncode(text, &bad))
            throw RuntimeError(RuntimeError::InvalidProcedureCall,
                               TextFile::cannotEncodeDescription(bad));
        const QByteArray bytes = TextFile::encode(text);
        // Both encodings happen before RegSetValueExA, so a throw leaves the stored value
        // unchanged.
        const QByteArray name = nameBytes(valueName);
        return RegSetValueExA(hKey, name.constData(), 0, REG_SZ,
                              reinterpret_cast<const BYTE *>(bytes.constData()),
                              static_cast<DWORD>(bytes.size()));
    }
    case REG_DWORD: {
        // Conversion comes first, so Type mismatch or Overflow is thrown before anything is
        // written; -1 is stored as 0xFFFFFFFF.
        const std::int32_t v = VariantToLong(value);
        const auto u = static_cast<std::uint32_t>(v);
        // Little-endian order, the same order QueryRegValue reassembles them in.
        const BYTE bytes[4] = {BYTE(u & 0xFF), BYTE((u >> 8) & 0xFF), BYTE((u >> 16) & 0xFF),
                               BYTE((u >> 24) & 0xFF)};
        const QByteArray name = nameBytes(valueName);
        return RegSetValueExA(hKey, name.constData(), 0, REG_DWORD, bytes, 4);
    }
    default:
        // Other types write nothing and report 0, the same code as success.
        return 0;
    }
}
