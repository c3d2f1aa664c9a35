#pragma once

#include <QList>
#include <QString>
#include <cstdint>

// One font of the screen as the font table keeps it: the logical-font description the
// enumeration reports, followed by its font type.
struct FontRecord
{
    std::int32_t height = 0; // 0: the font's default height
    std::int32_t width = 0;  // 0: the width that goes with the height
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 400;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0; // 0 letters (ANSI), 2 symbols
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0; // pitch in bits 0-1 (1 fixed, 2 variable), family in 4-7
    QString faceName;
    std::int32_t fontType = 0; // 4: an outline (TrueType-like) font
};

// The font table that the font enumeration fills, one call per typeface. It belongs to
// the program, not to one ScreenInfo: the count is never reset, so every enumeration
// appends behind the fonts of the one before.
namespace FontTable {

enum FontType { RasterFontType = 1, DeviceFontType = 2, TrueTypeFontType = 4 };

// Stores one reported font; returns the new count, 0 to stop the enumeration.
int EnumFontProc(const FontRecord &logFont, std::int32_t fontType);
// The fonts collected so far.
QList<FontRecord> GetFontTable();
int GetFontCount();

// Tests: starts the program's font table afresh.
void resetForTests();

} // namespace FontTable
