#pragma once

// The game's side of the early splash (EarlySplash.h): the picture of its splash window kept
// for the next start, and the pipe to the starter's picture.

#include "EarlySplash.h"

class QWidget;

namespace EarlySplash {

// Saves the picture (rows of `stride` bytes of 32-bit pixels, blue first) through the file
// layer's atomic write, so a reader never sees half a picture. The folders on the way are
// made. False on failure.
bool save(const std::string &path, const Picture &header, const std::uint8_t *rows,
          std::size_t stride);

// Keeps the picture of the window on show, where it is on the screen, for the starter to show
// at the next start; the same picture at the same place is not written again. Only an X
// display can show it, so elsewhere nothing is kept.
void keepPictureOf(QWidget *window);

// At the top of main(): takes the pipe's end from the environment, keeps it from the programs
// the game starts, and removes the variable. A number that is not a pipe's is left alone.
void adoptPipe();
// Whether a starter is showing the picture now.
bool pipeAdopted();
// Once the game's own splash window is on screen, or before anything could be covered: the
// early picture goes.
void release();

} // namespace EarlySplash
