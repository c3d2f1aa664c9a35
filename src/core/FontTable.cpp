#include "FontTable.h"

namespace {
// The table's count is a 16-bit number; past it the enumeration stops and the fonts
// collected so far stay.
constexpr int kMaxFonts = 32767;

int intFontCount = 0;
QList<FontRecord> arrFontTable;
} // namespace

namespace FontTable {

int EnumFontProc(const FontRecord &logFont, std::int32_t fontType)
{
    if (intFontCount >= kMaxFonts)
        return 0;
    FontRecord record = logFont;
    record.fontType = fontType;
    arrFontTable.resize(intFontCount);
    arrFontTable.append(record);
    ++intFontCount;
    return intFontCount;
}

QList<FontRecord> GetFontTable()
{
    return arrFontTable.mid(0, intFontCount);
}

int GetFontCount()
{
    return intFontCount;
}

void resetForTests()
{
    intFontCount = 0;
    arrFontTable.clear();
}

} // namespace FontTable
