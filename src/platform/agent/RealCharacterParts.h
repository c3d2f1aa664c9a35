#pragma once

// What the files of the real character (RealCharacter.cpp, RealCharacterAnimation.cpp,
// RealCharacterDrawing.cpp) share: the lengths of time more than one of them uses.

namespace {

constexpr double BlendMs = 140; // a new animation eases in from the pose before it
constexpr int BreathSteps = 12; // breathing in steps, so idle frames repeat

} // namespace
