/*
 * Answers the game's questions about the primary screen from Qt's QScreen, and on X11 lists and
 * switches its modes through XRandrDisplay. Fonts come from QFontDatabase, one entry per family,
 * sorted into a family kind by keywords in its name. instance() hands out the layer a test
 * installed, or else one real layer made on first use. FakeDisplayLayer answers from fields its
 * setters fill and records each mode switch asked of it.
 */
#include "DisplayLayer.h"

#include "XRandrDisplay.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {

// The X display is asked only when Qt itself talks to X: under Wayland a DISPLAY may point
// at XWayland, whose modes are not the real screen's, and the offscreen platform has none.
bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The tests run in order and the first match wins. "DejaVu Sans Mono" contains "mono", so it is
// Modern before "sans" is ever checked. A symbol font, or a name with "symbol", "emoji" or
// "dingbat", is Decorative whatever else its name holds.
int familyKindOf(const QString &family, bool fixedPitch, bool symbol)
{
    const QString f = family.toLower();
    if (symbol || f.contains(QLatin1String("symbol")) || f.contains(QLatin1String("emoji")) ||
        f.contains(QLatin1String("dingbat")))
        return DisplayLayer::Decorative;
    if (fixedPitch || f.contains(QLatin1String("mono")) || f.contains(QLatin1String("courier")))
        return DisplayLayer::Modern;
    if (f.contains(QLatin1String("comic")) || f.contains(QLatin1String("script")) ||
        f.contains(QLatin1String("hand")))
        return DisplayLayer::Script;
    if (f.contains(QLatin1String("sans")) || f.contains(QLatin1String("arial")) ||
        f.contains(QLatin1String("helvetica")) || f.contains(QLatin1String("verdana")))
        return DisplayLayer::Swiss;
    if (f.contains(QLatin1String("serif")) || f.contains(QLatin1String("times")) ||
        f.contains(QLatin1String("roman")))
        return DisplayLayer::Roman;
    return DisplayLayer::DontCare;
}

class RealDisplayLayer : public DisplayLayer
{
public:
    bool available() const override { return QGuiApplication::primaryScreen() != nullptr; }

    QSize screenSize() const override
    {
        const QScreen *s = QGuiApplication::primaryScreen();
        if (!s)
            return {};
        // Qt gives the size in device-independent pixels; the game wants the device's own.
        return s->geometry().size() * s->devicePixelRatio();
    }

    int depth() const override
    {
        const QScreen *s = QGuiApplication::primaryScreen();
        return s ? s->depth() : 0;
    }

    int refreshRate() const override
    {
        const QScreen *s = QGuiApplication::primaryScreen();
        // Rounds to whole hertz: a rate of 59.94 becomes 60.
        return s ? int(std::lround(s->refreshRate())) : 0;
    }

    double logicalDpiX() const override
    {
        const QScreen *s = QGuiApplication::primaryScreen();
        return s ? s->logicalDotsPerInchX() : 0;
    }

    double logicalDpiY() const override
    {
        const QScreen *s = QGuiApplication::primaryScreen();
        return s ? s->logicalDotsPerInchY() : 0;
    }

    QList<DisplayMode> modes() const override
    {
        if (!available())
            return {};
        if (onX11()) {
            QList<DisplayMode> list;
            int xDepth = 0;
            // The depth RandR reports is not used; every mode gets Qt's depth(), so any listed
            // mode passes the depth check in changeMode().
            if (XRandrDisplay::queryModes(list, xDepth) && !list.isEmpty()) {
                for (DisplayMode &m : list)
                    m.depth = depth();
                return list;
            }
        }
        // Nothing to enumerate: the current mode is the only one we know the display shows.
        const QSize size = screenSize();
        // Interlaced is never set here, and the refresh is 0 when Qt reports none.
        return {DisplayMode{size.width(), size.height(), depth(), refreshRate(), 0}};
    }

    QList<DisplayFont> fonts() const override
    {
        QList<DisplayFont> list;
        const QStringList families = QFontDatabase::families();
        list.reserve(families.size());
        for (const QString &family : families) {
            if (QFontDatabase::isPrivateFamily(family))
                continue;
            DisplayFont f;
            f.family = family;
            f.fixedPitch = QFontDatabase::isFixedPitch(family);
            f.scalable = QFontDatabase::isScalable(family);
            const auto systems = QFontDatabase::writingSystems(family);
            // A font counts as symbol only when it covers Symbol and not Latin, so a text font
            // that also carries symbols stays a letter font.
            f.symbol =
                systems.contains(QFontDatabase::Symbol) && !systems.contains(QFontDatabase::Latin);
            // One entry per typeface, described by its most regular style.
            const QStringList styles = QFontDatabase::styles(family);
            // The score is the distance from weight 400, plus 1000 for italic, so any upright
            // style beats any italic one. For example, Light (300) scores 100 and Bold (700)
            // scores 300, so Light wins. With the strict "<", a tie keeps the style listed first.
            int best = -1;
            for (const QString &style : styles) {
                const int weight = QFontDatabase::weight(family, style);
                const bool italic = QFontDatabase::italic(family, style);
                const int score = std::abs(weight - 400) + (italic ? 1000 : 0);
                if (best < 0 || score < best) {
                    best = score;
                    f.weight = weight;
                    f.italic = italic;
                }
            }
            f.familyKind = familyKindOf(family, f.fixedPitch, f.symbol);
            list.append(f);
        }
        return list;
    }

    int changeMode(const DisplayMode &mode) override
    {
        if (!available())
            return ChangeFailed;
        // The depth is checked before the platform, so a wrong depth gives ChangeBadMode even when
        // not on X11.
        if (mode.depth != depth())
            return ChangeBadMode; // the colour depth of a running display is fixed
        // Under Wayland or offscreen there is no way to switch, so the call fails.
        if (!onX11())
            return ChangeFailed;
        return XRandrDisplay::setMode(mode);
    }
};

// The installed layer, not owned; null means the real one.
DisplayLayer *g_installedDisplay = nullptr;

} // namespace

DisplayLayer &DisplayLayer::instance()
{
    if (g_installedDisplay)
        return *g_installedDisplay;
    // Made only when no layer is installed, and only on first use; it lives until the process
    // ends.
    static RealDisplayLayer real;
    return real;
}

void DisplayLayer::install(DisplayLayer *layer)
{
    g_installedDisplay = layer;
}

FakeDisplayLayer::FakeDisplayLayer()
{
    // The default mode matches the default current size, depth and refresh of the fields.
    m_modes = {DisplayMode{1024, 768, 32, 60, 0}};
    m_fonts = {
        DisplayFont{QStringLiteral("Liberation Sans"), 400, false, false, false, true, Swiss}};
}

// Only the current answers change; the mode list from setModes() stays as it is.
void FakeDisplayLayer::setCurrent(int width, int height, int depth, int refresh)
{
    m_size = QSize(width, height);
    m_depth = depth;
    m_refresh = refresh;
}

void FakeDisplayLayer::setFontFamilies(const QStringList &families)
{
    m_fonts.clear();
    for (const QString &family : families) {
        DisplayFont f;
        f.family = family;
        // Each family gets the DisplayFont defaults: weight 400, upright, scalable, familyKind
        // DontCare.
        m_fonts.append(f);
    }
}

int FakeDisplayLayer::changeMode(const DisplayMode &mode)
{
    // The request is recorded whatever result is returned, and the current size is not changed by
    // it.
    m_changes.append(mode);
    return m_changeResult;
}
