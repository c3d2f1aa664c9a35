#pragma once

#include <QList>
#include <QSize>
#include <QString>

// One mode the display can be switched to.
struct DisplayMode
{
    int width = 0;
    int height = 0;
    int depth = 0;   // bits per pixel
    int refresh = 0; // Hz, 0 when the display does not say
    int flags = 0;   // DisplayLayer::Interlaced when the mode is interlaced

    bool operator==(const DisplayMode &) const = default;
};

// One typeface of the screen, described the way the game's font table keeps it.
struct DisplayFont
{
    QString family;
    int weight = 400; // 100 (thin) to 900 (black); 400 regular, 700 bold
    bool italic = false;
    bool symbol = false;     // the font holds symbols rather than letters
    bool fixedPitch = false; // every character has the same width
    bool scalable = true;    // an outline font that draws at any size
    int familyKind = 0;      // one of DisplayLayer::FamilyKind
};

// What the game needs to know about the primary screen, and the one thing it may do to it:
// switch its mode. The real layer asks Qt and, on X11, the RandR extension; tests install
// a FakeDisplayLayer.
class DisplayLayer
{
public:
    // Results of a mode switch, with the values the game's callers know.
    enum ChangeResult {
        ChangeSuccessful = 0,
        ChangeRestart = 1, // the mode is stored but takes effect only after a restart
        ChangeFailed = -1,
        ChangeBadMode = -2, // the display cannot show that mode
        ChangeNotUpdated = -3,
        ChangeBadFlags = -4,
        ChangeBadParam = -5,
    };
    enum ModeFlags { Interlaced = 2 };
    // How a typeface looks in general, as the font table records it.
    enum FamilyKind { DontCare = 0, Roman = 1, Swiss = 2, Modern = 3, Script = 4, Decorative = 5 };

    virtual ~DisplayLayer() = default;

    // False when there is no screen at all to ask.
    virtual bool available() const = 0;
    virtual QSize screenSize() const = 0; // pixels
    virtual int depth() const = 0;        // bits per pixel
    virtual int refreshRate() const = 0;  // Hz
    virtual double logicalDpiX() const = 0;
    virtual double logicalDpiY() const = 0;
    // The modes of the primary output, in the order the display lists them. A display
    // that cannot be asked gives its current mode alone.
    virtual QList<DisplayMode> modes() const = 0;
    virtual QList<DisplayFont> fonts() const = 0;
    // Switches the primary output to the mode; returns a ChangeResult.
    virtual int changeMode(const DisplayMode &mode) = 0;

    static DisplayLayer &instance();
    // Tests install a fake; nullptr restores the real layer. The layer is not owned.
    static void install(DisplayLayer *layer);
};

// Tests: a display whose every answer is set by the test, and which records mode switches.
class FakeDisplayLayer : public DisplayLayer
{
public:
    FakeDisplayLayer();

    bool available() const override { return m_available; }
    QSize screenSize() const override { return m_size; }
    int depth() const override { return m_depth; }
    int refreshRate() const override { return m_refresh; }
    double logicalDpiX() const override { return m_dpiX; }
    double logicalDpiY() const override { return m_dpiY; }
    QList<DisplayMode> modes() const override { return m_modes; }
    QList<DisplayFont> fonts() const override { return m_fonts; }
    int changeMode(const DisplayMode &mode) override;

    void setAvailable(bool available) { m_available = available; }
    void setCurrent(int width, int height, int depth, int refresh);
    void setDpi(double x, double y)
    {
        m_dpiX = x;
        m_dpiY = y;
    }
    void setModes(const QList<DisplayMode> &modes) { m_modes = modes; }
    void setFonts(const QList<DisplayFont> &fonts) { m_fonts = fonts; }
    void setFontFamilies(const QStringList &families);
    // What the next mode switches return (ChangeSuccessful unless set).
    void setChangeResult(int result) { m_changeResult = result; }

    // Every mode switch asked for, in order.
    const QList<DisplayMode> &changes() const { return m_changes; }

private:
    bool m_available = true;
    QSize m_size{1024, 768};
    int m_depth = 32;
    int m_refresh = 60;
    double m_dpiX = 96;
    double m_dpiY = 96;
    QList<DisplayMode> m_modes;
    QList<DisplayFont> m_fonts;
    int m_changeResult = ChangeSuccessful;
    QList<DisplayMode> m_changes;
};
