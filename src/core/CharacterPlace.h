#pragma once

// Where a character may stand on a screen: never over a control the user needs, and never
// cut by the edge of the stage.

#include <QList>
#include <QPoint>
#include <QRect>

class Character;
class QWidget;

namespace CharacterPlace {

// The controls of a screen a character must not cover, in stage pixels: its visible and
// enabled buttons, text boxes, lists, tables and other controls that take clicks or keys.
QList<QRect> controlsOf(const QWidget *screen, bool enabledOnly = true);

// The top-left nearest to `wanted.topLeft()` where a box of `wanted.size()` lies inside
// `bounds` (as far as it fits) and overlaps none of `avoid`. When no place is clear, the one
// that touches the fewest controls smaller than the box (buttons, boxes), then covers least.
QPoint nearestClear(const QRect &wanted, const QList<QRect> &avoid, const QRect &bounds);

// Like nearestClear, but only along the box's own row (left and right of it), so that a
// character pointing sideways at something stays level with it: the nearest place on the row
// that covers nothing, else the one on the row that covers least.
QPoint levelClear(const QRect &wanted, const QList<QRect> &avoid, const QRect &bounds);

// Moves the character at once to the nearest place on `screen` where it covers none of the
// screen's enabled controls nor any of `alsoAvoid` (stage pixels). A character that covers
// nothing stays where it is.
void standClear(Character &character, const QWidget *screen, const QList<QRect> &alsoAvoid = {});

// Whether the character stands over an enabled control of `screen` that it could hide: one
// smaller than itself (a button, a box). Standing over part of a larger list or table hides
// none of it whole.
bool hidesControl(const Character &character, const QWidget *screen);

// All three held characters that are visible stop what they do and leave the stage at once;
// they stay loaded.
void leaveStage();

} // namespace CharacterPlace
