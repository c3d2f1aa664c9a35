#pragma once

// Small helpers the file tests share.

#include "platform/ui/RuntimeError.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace TestFiles {
// The file's bytes, or "<missing>" when it cannot be read.
QByteArray fileBytes(const QString &path);
// Writes the bytes as they are (fails the running test when the file cannot be written).
void putBytes(const QString &path, const QByteArray &bytes);
// The run-time error number fn raises, or 0 when it raises none.
int errorNumberOf(const std::function<void()> &fn);
} // namespace TestFiles
