#pragma once

#include "DisplayLayer.h"

// The X display's RandR extension, asked directly: Qt tells the size and depth of a screen
// but neither lists the modes of its output nor switches between them. Every call opens
// its own short connection, so nothing X-related outlives it; without RandR (or built
// without it) queryModes() reports false and setMode() fails.
namespace XRandrDisplay {

// The modes of the primary output (width, height, refresh, interlace flag) and the
// screen's depth. False when there is no X display with RandR to ask.
bool queryModes(QList<DisplayMode> &modes, int &depth);

// Switches the primary output to the mode with the same width, height and refresh;
// returns a DisplayLayer::ChangeResult.
int setMode(const DisplayMode &mode);

} // namespace XRandrDisplay
