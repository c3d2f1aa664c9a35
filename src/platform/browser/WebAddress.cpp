#include "WebAddress.h"

#include <QRegularExpression>

namespace WebAddress {

namespace {

// "name:" at the start, as a URI scheme is spelt. "localhost:8000/x" also looks like one;
// hasScheme() tells a port from a scheme.
const QRegularExpression &schemePattern()
{
    static const QRegularExpression re(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*):(.*)$"),
                                       QRegularExpression::DotMatchesEverythingOption);
    return re;
}

bool hasScheme(const QString &text)
{
    const QRegularExpressionMatch m = schemePattern().match(text);
    if (!m.hasMatch())
        return false;
    // A host followed by a port ("example.org:8080", "localhost:8000/page") has no scheme.
    static const QRegularExpression port(QStringLiteral("^[0-9]+(?:[/?#].*)?$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    return !port.match(m.captured(2)).hasMatch();
}

} // namespace

bool isBrowsable(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QUrl forBrowsing(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    // Control characters (line ends, tabs, NUL) are never part of an address.
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {};
    }
    const QString full = hasScheme(text) ? text : QStringLiteral("http://") + text;
    // Read as a browser's address bar reads it: a blank in the path is sent as %20. The host
    // must still be a valid one.
    const QUrl url(full, QUrl::TolerantMode);
    if (!isBrowsable(url))
        return {};
    return url;
}

QString refusalText(const QString &typed)
{
    return QStringLiteral("The web page \"%1\" cannot be opened. Only web addresses beginning "
                          "with http:// or https:// can be opened.")
        .arg(typed);
}

} // namespace WebAddress
