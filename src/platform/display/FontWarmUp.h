#pragma once

// Reads the font configuration on a thread of its own, started first thing in main(): the
// first text the splash draws would otherwise wait for fontconfig to parse its files and
// map its caches, which now happens while Qt connects to the display. Qt's own first call
// then finds the configuration loaded.
void warmUpFonts();
