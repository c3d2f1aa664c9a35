#pragma once

// The lines the game and its browser program (quorbel-browser, beside the game in the program
// folder) exchange. The web engine, and the OpenGL it brings up, live in that program only:
// the game starts it when the first web page opens and ends it when the game ends or some
// time after its last window closed, so a game that shows no web page never loads them.
//
// One message a line, words separated by one blank; the last word of "title" and "navigate"
// is the rest of the line (an address is sent encoded, so it holds no blank or line end).
//
// The game to the browser program, on its standard input:
//   new <id> <x> <y> <width> <height> <owner>   a hidden window at that place; owner is the
//                                               X window it stays in front of (0: none)
//   show <id> <0|1>
//   navigate <id> <address>                     http and https only; any other is refused
//   stop <id>
//   close <id>
// When its standard input ends (the game ended or died) the browser program closes its
// windows and ends.
//
// The browser program to the game, on its standard output (other lines are passed over):
//   loading <id>
//   loaded <id> <0|1>
//   title <id> <text>
//   refused <id>                                a navigate it would not open
//   closed <id>                                 the window has gone, whoever closed it

#include "platform/HelperLines.h"

#include <QString>

namespace BrowserProtocol {

// The program's file name in the program folder.
inline QString programName()
{
    return QStringLiteral("quorbel-browser");
}

using HelperLines::line;
using HelperLines::words;

} // namespace BrowserProtocol
