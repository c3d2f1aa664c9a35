#pragma once

#include <QString>

namespace TextUtil {

// The Windows run time's Trim: blanks (spaces) only, not tabs or line ends.
inline QString trimBlanks(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

} // namespace TextUtil
