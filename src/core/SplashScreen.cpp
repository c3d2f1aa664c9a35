#include "SplashScreen.h"

#include "core/Common.h"
#include "core/ScreenInfo.h"
#include "menu/MainMenu.h"
#include "platform/display/EarlySplashGame.h"
#include "platform/files/AppPaths.h"
#include "platform/files/FileOps.h"
#include "platform/files/PathResolver.h"
#include "platform/files/ProgramFile.h"
#include "platform/files/TextFile.h"
#include "platform/speech/Synthesizer.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/RuntimeError.h"
#include "platform/ui/StartupTrace.h"
#include "platform/ui/Waits.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <cmath>

namespace {

// Reads at most this much of the branding file: six short lines never need more, and a
// huge or binary file must not hold up the start.
constexpr qint64 kBrandingReadLimit = 64 * 1024;

// How long the early picture of the splash stays over this window once it is drawn: long
// enough for the display to have shown this one, short enough that nobody could tell.
constexpr int kEarlyPictureOverlapMs = 100;

// A whole number from a line that must hold a decimal number (blanks around it allowed,
// a fraction rounded half to even). False when the line is no number.
bool lineToLong(const QString &line, qint32 &out)
{
    bool ok = false;
    const double v = line.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v > 2147483647.0 || v < -2147483648.0)
        return false;
    out = static_cast<qint32>(std::nearbyint(v)); // the default rounding mode rounds half to even
    return true;
}

QPixmap designedLogo()
{
    // The logo the form was designed with, drawn here so the splash never shows an empty box.
    QPixmap pm(338, 238);
    pm.fill(QColor(0, 0, 128));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 60));
    QPainterPath star;
    const QPointF c(169, 100);
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2) ? 30 : 72;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        i ? star.lineTo(pt) : star.moveTo(pt);
    }
    star.closeSubpath();
    p.drawPath(star);
    QFont f(QStringLiteral("Comic Sans MS"), 30, QFont::Bold);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 170, 338, 60), Qt::AlignCenter, QStringLiteral("Quorbel"));
    return pm;
}

// The light rounded border just inside the window's edge. Painted by hand: a style sheet
// would bring Qt's style-sheet machinery into the start-up for one line.
class RoundedBorder : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xc0, 0xc0, 0xff), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
    }
};

void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

} // namespace

SplashScreen::SplashScreen()
    : SingleForm(QSize(7455, 6480), Placement::Window)
{
    setCaption(QString());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 0x80)); // &H00800000&: dark blue
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    m_frame = new RoundedBorder(this);
    place(m_frame, 120, 120, 7215, 6240, false);

    lblProductName = new QLabel(this);
    lblProductName->setTextFormat(Qt::PlainText);
    lblProductName->setAlignment(Qt::AlignCenter);
    lblProductName->setWordWrap(true);
    QFont title(QStringLiteral("Comic Sans MS"));
    title.setPointSizeF(21.75);
    title.setBold(true);
    lblProductName->setFont(title);
    setTextColour(lblProductName, QColor(0xff, 0xff, 0x00));
    place(lblProductName, 360, 480, 6735, 1215, false);

    imgLogo = new PictureBox(this); // a width from the branding file never squeezes the logo
    imgLogo->setPicture(designedLogo());
    place(imgLogo, 2460, 1920, 2535, 1785, false);

    Image1 = new QLabel(this);
    Image1->setScaledContents(true);
    place(Image1, 360, 3960, 6735, 1095, false);

    m_rights = new QLabel(QStringLiteral("Copyright \u00A9 Tavrick. All rights reserved."), this);
    m_rights->setAlignment(Qt::AlignCenter);
    setTextColour(m_rights, QColor(0xe0, 0xe0, 0xff));
    place(m_rights, 360, 5280, 6735, 300, false);

    m_maker =
        new QLabel(QStringLiteral("Made by Tavrick for young learners and their teachers"), this);
    m_maker->setAlignment(Qt::AlignCenter);
    setTextColour(m_maker, QColor(0xe0, 0xe0, 0xff));
    place(m_maker, 360, 5640, 6735, 300, false);
}

SplashScreen::~SplashScreen() = default;

SplashScreen::Branding SplashScreen::ReadBranding(const QString &programFolder)
{
    Branding b;
    auto fail = [&b] {
        b.productName = builtInProductName();
        b.ok = false;
        return b;
    };

    // Program-folder files are found without regard to case, as every other one is.
    // Only a regular file: a FIFO under the name must not hold the splash for ever.
    const QString details = PathResolver::resolve(programFolder + QStringLiteral("/Details.txt"));
    QFile file;
    try {
        FileOps::openToRead(file, details, details);
    } catch (const RuntimeError &) {
        return fail();
    }
    const QString text = TextFile::decode(file.read(kBrandingReadLimit));
    file.close();
    const QStringList lines = TextFile::splitLines(text);

    int n = 0;
    auto next = [&](QString &out) {
        if (n >= lines.size())
            return false;
        out = lines.at(n++);
        return true;
    };
    QString line;
    if (!next(b.productName))
        return fail();
    if (!next(line) || !lineToLong(line, b.splashLogoWidth))
        return fail();
    if (!next(line) || !lineToLong(line, b.menuLogoWidth))
        return fail();
    if (!next(b.phone) || !next(b.phoneForeColor) || !next(b.phoneBackColor))
        return fail();

    const QPixmap logo = ProgramFile::pixmap(programFolder + QStringLiteral("/cdlogo.bmp"));
    if (logo.isNull())
        return fail();
    b.logo = logo;
    b.ok = true;
    return b;
}

QString SplashScreen::warning800()
{
    return QStringLiteral(
               "NOTE: Consider changing your display mode to 1024 X 768. The program will ") +
           QStringLiteral(" perform better and certainly look better");
}

QString SplashScreen::warning800With256()
{
    return QStringLiteral(
               "NOTE: Consider changing your display mode to 1024 X 768. The program will ") +
           QStringLiteral(
               " perform better and certainly look better. Your color setting is 256 colors and "
               "this will give a very poor display. Change it to 16 bit (which is one setting "
               "above 256) or even better 32 bit if your system can handle this.");
}

QString SplashScreen::warning256()
{
    return QStringLiteral(
        "NOTE: Your color setting is 256 colors and this will give a very poor display. "
        "Change it to 16 bit (which is one setting above 256) or even better 32 bit if "
        "your system can handle this.");
}

namespace {
QString displayMessage(const QString &first)
{
    const QString crlf = QStringLiteral("\r\n");
    return first + crlf +
           QStringLiteral(" cannot be used by a graphical interface such as this program.") + crlf +
           QStringLiteral("SOLUTION") + crlf +
           QStringLiteral(
               "Adjust display options in control panel to either of the following settings. ") +
           crlf + QStringLiteral("Optimum setting: 1024 by 768 True Color") + crlf +
           QStringLiteral("Min Settings: 800 by 600 16 bit Color (one setting above 256)");
}
} // namespace

QString SplashScreen::tooNarrowText()
{
    return displayMessage(QStringLiteral("Your current display settings "));
}

QString SplashScreen::tooFewColoursText()
{
    return displayMessage(QStringLiteral("The number of colors in your display settings "));
}

SplashScreen::DisplayVerdict SplashScreen::CheckDisplaySettings(const QString &modeText, int depth,
                                                                int actualScreenWidth)
{
    DisplayVerdict v;
    // The mode text begins with the width: its first four characters, blanks ignored.
    QString head = modeText.left(4);
    head.remove(QLatin1Char(' '));
    bool ok = false;
    int width = head.toInt(&ok);
    if (!ok || head.isEmpty()) {
        // The current mode is not in the mode table (common where refresh rates are reported
        // differently): the screen itself still tells its width.
        width = actualScreenWidth;
    }
    const QString close = QStringLiteral("The program must close now");
    if (width < 800) {
        v.messages << tooNarrowText() << close;
        v.mustClose = true;
    }
    if (width == 800 && depth > 8) {
        v.screenWidth = 800;
        v.warning = warning800();
    }
    if (width == 800 && depth == 8) {
        v.screenWidth = 800;
        v.warning = warning800With256();
    }
    if (width >= 1024 && depth == 8) {
        v.screenWidth = width;
        v.warning = warning256();
    }
    if (width == 800 && depth < 8) {
        v.messages << tooFewColoursText() << close;
        v.mustClose = true;
    }
    if (!v.mustClose)
        v.screenWidth = width;
    return v;
}

void SplashScreen::applyDisplayVerdict(const DisplayVerdict &verdict)
{
    for (const QString &m : verdict.messages)
        Dialogs::instance().MsgBox(m, vbOKOnly);
    if (verdict.mustClose) {
        EndProgram();
        return;
    }
    Common::intScreenWidth = static_cast<qint16>(verdict.screenWidth);
    if (!verdict.warning.isEmpty())
        MainMenu::instance().strWarning = verdict.warning;
}

void SplashScreen::Form_Load()
{
    // Branding: any failure is silent and leaves the built-in product name.
    const Branding b = ReadBranding(AppPaths::programFolder());
    Common::strProductName = b.productName;
    Common::lngSplashLogoWidth = b.splashLogoWidth;
    Common::lngMenuLogoWidth = b.menuLogoWidth;
    Common::strPhone = b.phone;
    Common::strPhoneForeColor = b.phoneForeColor;
    Common::strPhoneBackColor = b.phoneBackColor;
    if (!b.logo.isNull())
        imgLogo->setPicture(b.logo);

    // Title and display, each step under the start-up trap.
    auto step = [this](const std::function<void()> &f) {
        if (Program::isEnding())
            return false;
        try {
            f();
        } catch (const RuntimeError &e) {
            if (e.number() == RuntimeError::FileNotFound)
                return false; // ends loading quietly
            if (Dialogs::StandardError(e.number(), e.description(), Dialogs::ErrorVariant::StartUp,
                                       Common::strProductName))
                return false;
        }
        return true;
    };
    if (!step([&] { lblProductName->setText(Common::strProductName); }))
        return;
    if (!step([&] {
            m_screenInfo = std::make_unique<ScreenInfo>();
            m_currentMode = m_screenInfo->CurrentDisplayMode();
            m_modeText = m_screenInfo->DisplayModesText(m_currentMode);
        }))
        return;
    if (!step([&] {
            const int depth = m_screenInfo ? m_screenInfo->BitsPerPixel() : 32;
            const int actualWidth = m_screenInfo ? m_screenInfo->WidthInPixels() : 0;
            applyDisplayVerdict(CheckDisplaySettings(m_modeText, depth, actualWidth));
        }))
        return;
    if (Program::isEnding())
        return;
    // Centring is done by Show for a window of its own.
    step([&] {
        if (Common::lngSplashLogoWidth != 0) {
            // Keep the logo centred where it was designed; its height stays, and the picture
            // keeps its proportions inside the box.
            const QRect r = scaler().designedRect(imgLogo);
            const int left = r.left() - (Common::lngSplashLogoWidth - r.width()) / 2;
            scaler().setDesignedRect(imgLogo,
                                     QRect(left, r.top(), Common::lngSplashLogoWidth, r.height()));
        }
    });
}

void SplashScreen::Form_Activate()
{
    FinishStartUp();
}

void SplashScreen::FinishStartUp()
{
    // The pause runs to the activation's second (rounded half to even) plus two.
    const double start = std::nearbyint(Clock::instance().secondsSinceMidnight());
    if (!Waits::WaitUntil(start + 2.0, this))
        return;
    traceStartup("handover");
    EarlySplash::release(); // never over the menu, whatever became of this window's paint
    MainMenu::instance().Show();
    Waits::DoEvents();
    Unload();
}

void SplashScreen::paintEvent(QPaintEvent *event)
{
    SingleForm::paintEvent(event);
    if (!m_painted) {
        m_painted = true;
        // Marked once the picture has been handed to the display, which happens after this
        // paint returns. Then, while the splash pauses, the speech libraries are read in.
        QMetaObject::invokeMethod(
            this,
            [this] {
                traceStartup("splash-drawn");
                Synthesizer::loadInBackground();
                // A moment later, when the window is surely on screen, the early picture of
                // the splash (if the starter shows one) goes, and this window's picture is
                // kept for the next start.
                QTimer::singleShot(kEarlyPictureOverlapMs, this, [this] {
                    EarlySplash::keepPictureOf(this);
                    EarlySplash::release();
                });
            },
            Qt::QueuedConnection);
    }
}
