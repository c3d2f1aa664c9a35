#pragma once

// The key a password is kept as: PBKDF2 with HMAC-SHA-256 (RFC 8018), so that the settings
// file never holds the password itself. Written here on the hashing Qt Core already has, so
// that the game need not load Qt Network (and the Kerberos and proxy libraries it brings)
// for this one function.

#include <QByteArray>

QByteArray PasswordKey(const QByteArray &password, const QByteArray &salt, int iterations,
                       int keyBytes);
