/*
 * Gathers facts about the primary display from DisplayLayer once, in the constructor, and serves
 * them through read-only accessors. The constructor reads size, depth and refresh, then derives
 * twips per pixel from the logical DPI. It then passes each font to FontTable and builds the mode
 * table. Only after that does it search the table for the current mode, since FindCurrentMode
 * compares entries with the size, depth and refresh already read. SetDisplayMode asks DisplayLayer
 * to switch to a table entry, and ChangeDisplayMode adds messages for the user around it.
 */
#include "ScreenInfo.h"

#include "platform/display/DisplayLayer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RuntimeError.h"

#include <cmath>
#include <cstdlib>

namespace {

// Values the font table records for an outline font, as the game's font records have
// always carried them.
constexpr std::uint8_t kStrokePrecision = 3;
constexpr std::uint8_t kClipStrokePrecision = 2;
constexpr std::uint8_t kDraftQuality = 1;
constexpr std::uint8_t kSymbolCharSet = 2;
constexpr std::uint8_t kFixedPitch = 1;
constexpr std::uint8_t kVariablePitch = 2;

QString colourCount(int bitsPerPixel)
{
    // Below 63 bits the count is exact as an integer, so 16 bits gives 65536. Larger or negative
    // depths fall back to pow, printed with up to 15 significant digits.
    if (bitsPerPixel >= 0 && bitsPerPixel < 63)
        return QString::number(std::uint64_t(1) << bitsPerPixel);
    return QString::number(std::pow(2.0, bitsPerPixel), 'g', 15);
}

} // namespace

ScreenInfo::ScreenInfo()
{
    DisplayLayer &display = DisplayLayer::instance();
    if (!display.available())
        return; // no screen to ask: everything keeps its start value

    const QSize size = display.screenSize();
    m_widthInPixels = size.width();
    m_heightInPixels = size.height();
    m_bitsPerPixel = display.depth();
    m_verticalRefresh = display.refreshRate();

    // 1440 twips per inch divided by the DPI: 96 DPI gives 15 twips per pixel. A DPI of 0 or less
    // gives an invalid variant and a factor of 0, so Height() and Width() then read 0.
    const QVariant tx = GetTwipsPerPixel(display.logicalDpiX());
    const QVariant ty = GetTwipsPerPixel(display.logicalDpiY());
    m_twipsPerPixelX = tx.isValid() ? tx.toFloat() : 0.0f;
    m_twipsPerPixelY = ty.isValid() ? ty.toFloat() : 0.0f;

    // Order matters: FindCurrentMode searches m_modes, so EnumDisplayModes must fill it first.
    EnumerateFonts();
    m_modes = EnumDisplayModes();
    FindCurrentMode(m_currentMode);
}

void ScreenInfo::EnumerateFonts()
{
    const QList<DisplayFont> fonts = DisplayLayer::instance().fonts();
    for (const DisplayFont &font : fonts) {
        FontRecord lf;
        lf.weight = font.weight;
        lf.italic = font.italic ? 1 : 0;
        // Non-symbol fonts keep charSet 0; precision and quality are set only for scalable fonts
        // and otherwise keep FontRecord's start values.
        lf.charSet = font.symbol ? kSymbolCharSet : 0;
        if (font.scalable) {
            lf.outPrecision = kStrokePrecision;
            lf.clipPrecision = kClipStrokePrecision;
            lf.quality = kDraftQuality;
        }
        // Pitch goes in the low bits and the family kind's low four bits in the high nibble: a
        // fixed-pitch font of family kind 3 gives 1 | 0x30 = 0x31.
        lf.pitchAndFamily = std::uint8_t((font.fixedPitch ? kFixedPitch : kVariablePitch) |
                                         ((font.familyKind & 0xF) << 4));
        lf.faceName = font.family;
        const int type = font.scalable ? FontTable::TrueTypeFontType : FontTable::RasterFontType;
        // A result of 0 from EnumFontProc stops passing further fonts.
        if (FontTable::EnumFontProc(lf, type) == 0)
            break;
    }
    // The table and count are read back from FontTable after the loop rather than built here.
    m_fonts = FontTable::GetFontTable();
    m_fontCount = FontTable::GetFontCount();
}

QList<ModeRecord> ScreenInfo::EnumDisplayModes()
{
    QList<ModeRecord> table;
    const QList<DisplayMode> modes = DisplayLayer::instance().modes();
    table.reserve(modes.size());
    for (const DisplayMode &m : modes) {
        ModeRecord r;
        r.bitsPerPixel = m.depth;
        r.width = m.width;
        r.height = m.height;
        r.displayFlags = m.flags;
        r.displayFrequency = m.refresh;
        table.append(r);
    }
    // m_modeCount is set as a side effect, equal to the returned table's size.
    m_modeCount = int(table.size());
    return table;
}

QVariant ScreenInfo::GetTwipsPerPixel(double logicalPixelsPerInch)
{
    if (logicalPixelsPerInch > 0)
        return QVariant(float(1440.0 / logicalPixelsPerInch));
    return {};
}

QString ScreenInfo::TrimAtNull(const QString &text)
{
    // The face name is cut at its first zero character, if any; text without one is returned
    // whole.
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

void ScreenInfo::FindCurrentMode(int &index) const
{
    // X servers and drivers seldom report the current refresh rate exactly as the mode
    // list does (59.95 against 60, or 0 for "default"), so the mode of the same size and
    // depth with the nearest rate stands in when no rate matches exactly.
    index = -1;
    // nearestGap is read only after index is set, since the first candidate always wins through
    // index < 0.
    int nearestGap = 0;
    for (int i = 0; i < m_modes.size(); ++i) {
        const ModeRecord &m = m_modes[i];
        if (m.width != m_widthInPixels || m.height != m_heightInPixels ||
            m.bitsPerPixel != m_bitsPerPixel)
            continue;
        const int gap = std::abs(m.displayFrequency - m_verticalRefresh);
        if (gap == 0) {
            index = i;
            return;
        }
        // With the current refresh at 60 and same-size modes at 59 and 75 Hz, the gaps are 1 and
        // 15, so the 59 Hz entry is chosen. Equal gaps keep the earlier entry. When no mode has
        // the same size and depth, index stays -1.
        if (index < 0 || gap < nearestGap) {
            index = i;
            nearestGap = gap;
        }
    }
}

QString ScreenInfo::DisplayModesText(int Index) const
{
    if (Index < 0 || Index >= m_modes.size())
        return QString();
    const ModeRecord &m = m_modes[Index];
    QString text = QString::number(m.width) + QLatin1String(" by ") + QString::number(m.height) +
                   QLatin1String(" pixels, ");
    // 32-bit modes read "True Color"; other depths give the colour count, so 16 bits reads "65536
    // colors".
    if (m.bitsPerPixel == 32)
        text += QLatin1String(" True Color, ");
    else
        text += QLatin1Char(' ') + colourCount(m.bitsPerPixel) + QLatin1String(" colors, ");
    text += QString::number(m.displayFrequency) + QLatin1String("Hz");
    return text;
}

QString ScreenInfo::Fonts(int Index) const
{
    if (Index < 0 || Index >= m_fonts.size())
        return QString();
    return TrimAtNull(m_fonts[Index].faceName);
}

QVariant ScreenInfo::FontInfo(int Index, int Field) const
{
    // A bad index gives an empty-text variant, while a bad field gives an invalid variant.
    if (Index < 0 || Index >= m_fonts.size())
        return QVariant(QString());
    const FontRecord &f = m_fonts[Index];
    switch (Field) {
    case 0:
        return f.height;
    case 1:
        return f.width;
    case 2:
        return f.escapement;
    case 3:
        return f.orientation;
    case 4:
        return f.weight;
    case 5:
        return int(f.italic);
    case 6:
        return int(f.underline);
    case 7:
        return int(f.strikeOut);
    case 8:
        return int(f.charSet);
    case 9:
        return int(f.outPrecision);
    case 10:
        return int(f.clipPrecision);
    case 11:
        return int(f.quality);
    case 12:
        return int(f.pitchAndFamily);
    case 13:
        return Fonts(Index);
    case 14:
        return f.fontType;
    default:
        return QVariant();
    }
}

int ScreenInfo::SetDisplayMode(int Index)
{
    if (Index < 0 || Index >= m_modes.size())
        RuntimeError::raise(RuntimeError::SubscriptOutOfRange);
    const ModeRecord &r = m_modes[Index];
    DisplayMode mode;
    mode.width = r.width;
    mode.height = r.height;
    mode.depth = r.bitsPerPixel;
    mode.refresh = r.displayFrequency;
    mode.flags = r.displayFlags;
    return DisplayLayer::instance().changeMode(mode);
}

int ScreenInfo::ChangeDisplayMode(int Index)
{
    const int result = SetDisplayMode(Index);
    // Results -1 to -5 show the failure message and 1 the restart notice; 0 and every other value
    // pass silently.
    if (result >= -5 && result <= -1)
        Dialogs::instance().MsgBox(QStringLiteral("Unable to change to the selected mode."),
                                   vbOKOnly);
    else if (result == 1)
        Dialogs::instance().MsgBox(
            QStringLiteral("The new display settings won't take effect until you restart Windows."),
            vbInformation);
    return result;
}
