#pragma once

// The first screen of every run: shows the product name and logo from the branding file,
// checks that the display can carry the game, and after a short pause hands over to the
// main menu.

#include "platform/ui/Form.h"

#include <QPixmap>
#include <QSize>
#include <memory>

class QLabel;
class PictureBox;
class ScreenInfo;

class SplashScreen : public SingleForm<SplashScreen>
{
    Q_OBJECT
public:
    SplashScreen();
    ~SplashScreen() override;

    void Form_Load() override;
    void Form_Activate() override;

    // The branding file's values. ok is false when the file or the logo could not be read
    // completely; the values read before the failure are kept.
    struct Branding
    {
        QString productName;
        qint32 splashLogoWidth = 0;
        qint32 menuLogoWidth = 0;
        QString phone;
        QString phoneForeColor;
        QString phoneBackColor;
        QPixmap logo; // null unless the logo picture was read
        bool ok = false;
    };
    static Branding ReadBranding(const QString &programFolder);
    static QString builtInProductName() { return QStringLiteral("Quorbel Game"); }

    // The display check. modeText is the current mode as the screen information describes it
    // (it begins with the width in pixels); when it is empty or not a number, the width and
    // depth are taken from the screen itself. Returns false when the program must close.
    // Writes Common::intScreenWidth and the menu's warning.
    struct DisplayVerdict
    {
        bool mustClose = false;
        int screenWidth = 0;
        QString warning;
        QStringList messages; // boxes shown, in order
    };
    static DisplayVerdict CheckDisplaySettings(const QString &modeText, int bitsPerPixel,
                                               int actualScreenWidth);

    static QString warning800();
    static QString warning800With256();
    static QString warning256();
    static QString tooNarrowText();
    static QString tooFewColoursText();

    QLabel *lblProductName = nullptr;
    PictureBox *imgLogo = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void FinishStartUp();
    void applyDisplayVerdict(const DisplayVerdict &verdict);

    std::unique_ptr<ScreenInfo> m_screenInfo;
    int m_currentMode = 0;
    QString m_modeText;
    QWidget *m_frame = nullptr; // the light rounded border inside the window
    QLabel *Image1 = nullptr;
    QLabel *m_rights = nullptr;
    QLabel *m_maker = nullptr;
    bool m_painted = false;
};
