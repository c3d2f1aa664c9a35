#pragma once

#include "core/FontTable.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>

// One display mode of the mode table.
struct ModeRecord
{
    std::int32_t bitsPerPixel = 0;
    std::int32_t width = 0;  // pixels
    std::int32_t height = 0; // pixels
    std::int32_t displayFlags = 0;
    std::int32_t displayFrequency = 0; // Hz
};

// What the game knows about the primary display: gathered once, when the instance is
// made, and never refreshed (not even after ChangeDisplayMode). The start-up form makes
// one and checks the size and colour depth with it.
class ScreenInfo
{
public:
    ScreenInfo();

    int BitsPerPixel() const { return m_bitsPerPixel; }
    int VerticalRefresh() const { return m_verticalRefresh; }
    int DisplayModesCount() const { return m_modeCount; }
    int FontCount() const { return m_fontCount; }
    // "1024 by 768 pixels,  True Color, 60Hz"; empty for an index outside the table.
    QString DisplayModesText(int Index) const;
    // Field 0-4: height, width, escapement, orientation, weight; 5-12: italic, underline,
    // strike-out, character set, output precision, clip precision, quality, pitch and
    // family; 13: face name; 14: font type; any other field: an empty variant. An index
    // outside the table gives empty text.
    QVariant FontInfo(int Index, int Field) const;
    // Face name of the font; empty for an index outside the table.
    QString Fonts(int Index) const;
    float Height() const { return m_heightInPixels * m_twipsPerPixelY; } // twips
    float Width() const { return m_widthInPixels * m_twipsPerPixelX; }   // twips
    int HeightInPixels() const { return m_heightInPixels; }
    int WidthInPixels() const { return m_widthInPixels; }
    float TwipsPerPixelX() const { return m_twipsPerPixelX; }
    float TwipsPerPixelY() const { return m_twipsPerPixelY; }
    // Index of the current mode in the mode table, -1 when none matches.
    int CurrentDisplayMode() const { return m_currentMode; }

    // Switches to the mode and tells the user when it failed or needs a restart.
    int ChangeDisplayMode(int Index);
    // Switches to the mode without a word; returns the display's result (0 changed,
    // 1 restart needed, negative: failed). An index outside the table raises error 9.
    int SetDisplayMode(int Index);

private:
    QList<ModeRecord> EnumDisplayModes();
    static QVariant GetTwipsPerPixel(double logicalPixelsPerInch);
    static QString TrimAtNull(const QString &text);
    void FindCurrentMode(int &index) const;
    void EnumerateFonts();

    int m_modeCount = 0;
    int m_currentMode = 0;
    QList<ModeRecord> m_modes;
    int m_fontCount = 0;
    QList<FontRecord> m_fonts;
    float m_twipsPerPixelX = 0;
    float m_twipsPerPixelY = 0;
    int m_heightInPixels = 0;
    int m_widthInPixels = 0;
    int m_bitsPerPixel = 0;
    int m_verticalRefresh = 0;
};
