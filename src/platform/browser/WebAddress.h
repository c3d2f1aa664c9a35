#pragma once

// Which web addresses the game opens in a browser window. A lesson's web row holds an
// address as its author typed it, so it is checked before any window opens:
//   - http and https addresses are opened as typed (blanks round it are dropped);
//   - an address with no scheme ("www.example.org/page", "localhost:8000") gets "http://"
//     put before it;
//   - file:, javascript:, data:, any other scheme, and anything that does not parse as a web
//     address with a host are refused: the caller shows refusalText() in an OK box and goes on.
//
//   const QUrl url = WebAddress::forBrowsing(payload);
//   if (url.isEmpty()) { Dialogs::instance().MsgBox(WebAddress::refusalText(payload)); ... }

#include <QString>
#include <QUrl>

namespace WebAddress {

// The address to open, or an empty QUrl when it is refused.
QUrl forBrowsing(const QString &typed);

// True for a valid http or https address with a host (what a browser window may navigate to).
bool isBrowsable(const QUrl &url);

// The OK box's text for a refused address: it names the address as typed.
QString refusalText(const QString &typed);

} // namespace WebAddress
