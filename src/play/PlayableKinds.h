#pragma once

#include <QString>

// Whether a game kind ("Spelling", "Quiz", "Math", "Lesson") can be played to the end:
// its rounds (or the lesson player) are part of the game. The menu's Play buttons lead
// on only for such kinds; for the others they just click.
namespace PlayableKinds {

bool kindPlayable(const QString &kind);

} // namespace PlayableKinds
