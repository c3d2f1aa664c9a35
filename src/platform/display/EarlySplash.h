#pragma once

// The early splash: the splash's picture on screen a few milliseconds after the program is
// started, long before the game has loaded its libraries and drawn its own splash window.
//
// The program folder's `quorbel` is a small starter that links no Qt (app/launcher). It
// replaces itself with the game, `quorbel-game`, at once, so the game keeps its process.
// A process split off before that shows the picture of the splash that the game saved on an
// earlier run, at the same place on the screen, in a plain X window without a frame. When
// the game's own splash window is on screen with the same picture, the game closes the pipe
// between them and the picture's window goes; a game that ends or dies closes it as well.
//
// The picture is kept in the user's cache folder with a key made of what decides how the
// splash looks: the game's executable, the branding files of the program folder and the
// scaling settings of the environment. A picture whose key, screen or format does not match
// is never shown; the game's own splash is then the first, as it always was, and the game
// saves a new picture for the next start.
//
// Plain C++ and POSIX only: the starter that uses it links nothing else. The game's side (the
// picture kept, the pipe) is in EarlySplashGame.h.

#include <cstddef>
#include <cstdint>
#include <string>

namespace EarlySplash {

// The environment variable that hands the game the pipe's end (a descriptor number).
inline constexpr const char *kPipeVariable = "QUORBEL_EARLY_SPLASH_FD";
// The game's executable, beside the starter in the program folder.
inline constexpr const char *kGameName = "quorbel-game";
// The largest picture either side accepts, in pixels each way.
inline constexpr int kMaxSide = 8192;
// The first line of the file.
inline constexpr const char *kMagic = "quorbel-splash 1";

// Where the picture is kept: $XDG_CACHE_HOME/quorbel/splash, or ~/.cache/quorbel/splash.
// Empty when neither folder is known.
std::string cachePath();

// The key of the splash's look for the program folder given (without a trailing slash).
std::string key(const std::string &programFolder);

// The picture as saved, with where it goes on a screen of the given size.
struct Picture
{
    std::string key;
    int screenWidth = 0, screenHeight = 0; // the whole X screen, in pixels
    int x = 0, y = 0, width = 0, height = 0;
    std::string pixels; // width * height pixels of 4 bytes: blue, green, red, unused
};

// Reads the picture from the file; false when the file is missing, damaged or too large.
bool read(const std::string &path, Picture &picture);

} // namespace EarlySplash
