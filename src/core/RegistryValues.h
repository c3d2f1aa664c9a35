#pragma once

#include "platform/registry/Registry.h"

#include <QString>
#include <QVariant>
#include <cstdint>

// Reading and writing one named value of a registry key the caller has opened (and will
// close). Text values (REG_SZ) come back as a QString, 32-bit numbers (REG_DWORD) as a
// qint32. Names and texts go to the registry in Windows-1252.

// Result: 0 success; another non-negative number is the registry's own code (2: no such
// value, 6: not an open key); -1: the value has a type that is not read here (value is
// left as it was). Never throws: a failure inside gives the code held so far.
std::int32_t QueryRegValue(HKEY hKey, const QString &valueName, QVariant &value);

// valueType 1 (REG_SZ): value as text plus a terminating zero; 4 (REG_DWORD): value as a
// 32-bit integer; any other type writes nothing and returns 0. Returns the registry's code
// (5 on a key opened without the right to set values). A type-4 value that is not a number
// throws RuntimeError 13 (Type mismatch), one beyond 32 bits 6 (Overflow); a text with a
// character Windows-1252 cannot hold throws 5; nothing is written then.
std::int32_t SetRegValue(HKEY hKey, const QString &valueName, const std::int32_t &valueType,
                         const QVariant &value);

// The variant conversions of the two procedures, exposed for their callers.
QString VariantToText(const QVariant &value);      // throws 13 for a value with no text form
std::int32_t VariantToLong(const QVariant &value); // throws 13 or 6
