#pragma once

// The line end of the texts the lesson player builds and shows (CR LF, as the lesson file
// keeps them), shared by the player's source files.

#include <QString>

namespace LessonPlayerText {
inline const QString kCrLf = QStringLiteral("\r\n");
} // namespace LessonPlayerText
