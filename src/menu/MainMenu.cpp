#include "MainMenu.h"

#include "IntroRunner.h"
#include "core/AboutBox.h"
#include "core/CharacterPlace.h"
#include "core/Common.h"
#include "core/EditPassword.h"
#include "core/SettingsFile.h"
#include "core/SettingsScreen.h"
#include "lists/GuidedDemo.h"
#include "lists/ListKinds.h"
#include "lists/MaintenanceHub.h"
#include "platform/files/AppPaths.h"
#include "platform/files/ProgramFile.h"
#include "platform/files/TextFile.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Random.h"
#include "platform/ui/RuntimeError.h"
#include "platform/ui/StartupTrace.h"
#include "platform/ui/Waits.h"

#include "play/ListChooser.h"
#include "play/PlayableKinds.h"
#include "play/PlayerCountScreen.h"

#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

std::function<void(const QString &)> g_introTrace;

// Errors of the character engine and of its connection, which the Add or Edit List and
// Settings buttons pass over.
constexpr int kMenuEngineError = static_cast<int>(0x80042002u);
constexpr int kConnectionError = static_cast<int>(0x80010012u);

bool anyDemo()
{
    return Common::boolSpellDemo || Common::boolQuizDemo || Common::boolMathDemo ||
           Common::boolLessonDemo;
}

// A colour number as the branding file holds it: red in the low byte, then green, then blue.
QColor colourFromNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || value < 0 || value > 16777215.0 || std::isnan(value))
        RuntimeError::raise(RuntimeError::TypeMismatch);
    const quint32 v = static_cast<quint32>(std::lround(value));
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// The contact line is the school's own text, of any length: it wraps, and its font shrinks
// from the scaled design size until the whole text fits the label, never cut at either end.
void fitTextToLabel(QLabel *label)
{
    const QString text = label->text();
    if (text.isEmpty() || label->width() <= 0 || label->height() <= 0)
        return;
    QFont f = label->font();
    const int flags = Qt::TextWordWrap | Qt::AlignCenter;
    for (double points = f.pointSizeF(); points > 4.0; points -= 0.5) {
        f.setPointSizeF(points);
        const QRect need =
            QFontMetrics(f).boundingRect(QRect(0, 0, label->width(), 1 << 20), flags, text);
        if (need.width() <= label->width() && need.height() <= label->height())
            break;
    }
    label->setFont(f);
}

GraphicalButton *makeButton(QWidget *parent, const QString &caption, double points)
{
    auto *b = new GraphicalButton(caption, parent);
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(points);
    f.setBold(true);
    b->setFont(f);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

QLabel *makeLabel(QWidget *parent, const QString &family, double points, bool bold)
{
    auto *l = new QLabel(parent);
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    l->setFont(f);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

MainMenu::MainMenu()
    : SingleForm(designedSize(), Placement::FullScreen)
{
    setCaption(QStringLiteral("Menu"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128)); // &H00800000&
    setPalette(pal);

    cmdPlay = makeButton(this, QStringLiteral("Play &Spelling"), 15.75);
    Command3 = makeButton(this, QStringLiteral("Play a &Quiz"), 15.75);
    cmdMath = makeButton(this, QStringLiteral("Play &Math"), 15.75);
    cmdLesson = makeButton(this, QStringLiteral("Play &Lesson"), 15.75);
    cmdCreate = makeButton(this, QStringLiteral("&Add or Edit List"), 15.75);
    cmdSettings = makeButton(this, QStringLiteral("Settings"), 15.75);
    cmdHelp = makeButton(this, QStringLiteral("&Help !"), 15.75);
    cmdAbout = makeButton(this, QStringLiteral("About the game"), 14.25);
    Command1 = makeButton(this, QStringLiteral("Q&uit"), 15.75);

    // The buttons keep their designed size, height and font on any screen; only their Left
    // follows the screen's width (see resizeEvent).
    place(cmdPlay, 240, 120, 1455, 855, false);
    place(Command3, 1680, 120, 1455, 855, false);
    place(cmdMath, 3120, 120, 1335, 855, false);
    place(cmdLesson, 4440, 120, 1335, 855, false);
    place(cmdCreate, 5760, 120, 1455, 855, false);
    place(cmdSettings, 7200, 120, 1455, 855, false);
    place(cmdHelp, 8640, 120, 1215, 855, false);
    place(cmdAbout, 9840, 120, 1575, 855, false);
    place(Command1, 11400, 120, 1215, 855, false);

    lblWarning = makeLabel(this, QStringLiteral("Times New Roman"), 12, false);
    lblWarning->setWordWrap(true);
    lblWarning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblWarning->setStyleSheet(QStringLiteral("color: #ff0000; background: transparent;"));
    lblWarning->hide();
    place(lblWarning, 9120, 1800, 3375, 3615);

    imgLogo = new PictureBox(this); // a logo made wider or narrower keeps its proportions
    imgLogo->hide();
    place(imgLogo, 9960, 6120, 2535, 1785);

    lblPhone = makeLabel(this, QStringLiteral("Times New Roman"), 20.25, true);
    lblPhone->setAlignment(Qt::AlignCenter);
    lblPhone->setWordWrap(true);
    lblPhone->setAutoFillBackground(true);
    {
        QPalette p = lblPhone->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        p.setColor(QPalette::Window, QColor(0xFF, 0xC0, 0x80)); // &H0080C0FF&
        lblPhone->setPalette(p);
    }
    lblPhone->hide();
    place(lblPhone, 9960, 7920, 2535, 495);

    Label1 = makeLabel(this, QStringLiteral("Comic Sans MS"), 36, true);
    Label1->setText(QStringLiteral("Quorbel"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("color: #ffff00;"));
    Label1->hide();
    place(Label1, 240, 6360, 4935, 1455);

    Label2 = makeLabel(this, QStringLiteral("Times New Roman"), 9, false);
    Label2->setText(QStringLiteral("Click a button at the top of the screen to begin."));
    Label2->setStyleSheet(QStringLiteral("color: #c0c0ff; background: transparent;"));
    place(Label2, 720, 7920, 4215, 255);

    Timer1 = new QTimer(this);
    Timer1->setInterval(0); // disarmed until the first activation arms it
    connect(Timer1, &QTimer::timeout, this, [this] { guarded([this] { Timer1_Timer(); }); });

    onClick(cmdPlay, [this] { cmdPlay_Click(); });
    onClick(Command3, [this] { Command3_Click(); });
    onClick(cmdMath, [this] { cmdMath_Click(); });
    onClick(cmdLesson, [this] { cmdLesson_Click(); });
    onClick(cmdCreate, [this] { cmdCreate_Click(); });
    onClick(cmdSettings, [this] { cmdSettings_Click(); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
    onClick(cmdAbout, [this] { cmdAbout_Click(); });
    onClick(Command1, [this] { Command1_Click(); });
}

MainMenu::~MainMenu() = default;

Agent *MainMenu::Agent1()
{
    if (!m_agent)
        m_agent = Agent::create(this);
    return m_agent;
}

bool MainMenu::timerArmed() const
{
    return Timer1->isActive() && Timer1->interval() > 0;
}

void MainMenu::setIntroTrace(std::function<void(const QString &)> trace)
{
    g_introTrace = std::move(trace);
}

void MainMenu::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    const double sx = scaler().scaleX();
    for (GraphicalButton *b : {cmdPlay, Command3, cmdMath, cmdLesson, cmdCreate, cmdSettings,
                               cmdHelp, cmdAbout, Command1}) {
        const QRect twips = scaler().designedRect(b);
        b->move(static_cast<int>(std::lround(twips.x() / FormScaler::kTwipsPerPixel * sx)), b->y());
    }
    if (!lblPhone->isHidden())
        fitTextToLabel(lblPhone);
}

void MainMenu::Form_Load()
{
    GraphicalButton::putGameFace({cmdPlay, Command3, cmdMath, cmdLesson, cmdCreate, cmdSettings,
                                  cmdHelp, cmdAbout, Command1});

    // From here on a failure quietly leaves the logo and its label as they are.
    try {
        const QPixmap logo =
            ProgramFile::pixmap(AppPaths::programFile(QStringLiteral("cdlogo.bmp")));
        if (logo.isNull())
            RuntimeError::raise(RuntimeError::InvalidPicture);
        imgLogo->setPicture(logo);
        imgLogo->show();

        // The logo is resized keeping its right edge. Its width is in the menu's own unit,
        // pixels of the designed screen, so it scales with the rest of the screen.
        QRect logoRect = scaler().designedRect(imgLogo);
        if (Common::lngSplashLogoWidth != 0) {
            const int newWidth = static_cast<int>(
                std::lround(double(Common::lngMenuLogoWidth) * FormScaler::kTwipsPerPixel));
            logoRect.setLeft(logoRect.left() - (newWidth - logoRect.width()));
            logoRect.setWidth(newWidth);
            scaler().setDesignedRect(imgLogo, logoRect);
        }

        if (!Common::strPhone.isEmpty()) {
            lblPhone->setText(Common::strPhone);
            lblPhone->show();
            const QRect phone = scaler().designedRect(lblPhone);
            scaler().setDesignedRect(lblPhone,
                                     QRect(logoRect.left(), logoRect.top() + logoRect.height(),
                                           logoRect.width(), phone.height()));
            QPalette p = lblPhone->palette();
            p.setColor(QPalette::WindowText, colourFromNumber(Common::strPhoneForeColor));
            lblPhone->setPalette(p);
            p.setColor(QPalette::Window, colourFromNumber(Common::strPhoneBackColor));
            lblPhone->setPalette(p);
            fitTextToLabel(lblPhone);
        }
    } catch (const RuntimeError &) {
    }
}

void MainMenu::Form_Activate()
{
    // 1. The display warning the start-up check left.
    if (!strWarning.isEmpty()) {
        lblWarning->setText(strWarning);
        lblWarning->show();
    }

    // 2. A guided demo passes through the menu on its way to the list maintenance screen.
    if (anyDemo()) {
        DemoStep();
        return;
    }

    // 3. The height of the introductions' first moves.
    intIntroY = Label1->geometry().top() - 100;

    // 4. The start work of the run.
    if (!Common::boolMenuReady) {
        ReadSettings();
        if (Program::isEnding())
            return;
        // A character's files missing or damaged: the start's standard error box says which
        // file and what to do; Yes ends the program, No goes on without the characters.
        if (!statement([this] {
                Common::objAgent = Agent1();
                Common::LoadCharacters();
            }))
            return;
    }

    // 5.
    if (!Common::boolPlayIntro) {
        Common::boolMenuReady = true;
        return;
    }

    // 6. The pick always differs from the introduction recorded last, and is recorded.
    if (!statement([this] {
            do {
                Random::Randomize();
                intIntroPick = static_cast<int>(2 * Random::Rnd());
                intIntroToCheck = intIntroPick;
                CheckLastIntro();
                if (Program::isEnding())
                    return;
            } while (boolSameIntro);
        }))
        return;

    // 7. Only the first activation of the run arms the introduction, and only when all three
    // characters came: an introduction missing one of them would leave the others waiting
    // on it, standing over the menu.
    const bool allThere = std::all_of(Common::objCharacters.cbegin(), Common::objCharacters.cend(),
                                      [](const QPointer<Character> &c) { return !c.isNull(); });
    if (!Common::boolMenuReady && allThere) {
        statement([this] {
            strNextIntro =
                intIntroPick == 1 ? QStringLiteral("IntroOne") : QStringLiteral("IntroTwo");
            Timer1->setInterval(4000);
            Timer1->start();
        });
    }

    // 8.
    Common::boolMenuReady = true;
}

void MainMenu::ReadSettings()
{
    bool ending = false;
    const SetContents set = ReadSetFile(AppPaths::programFolder(), &ending);
    if (ending || Program::isEnding())
        return;
    Common::boolPlayIntro = set.playIntro;
    if (!set.playIntro)
        boolStopIntro = true;
    Common::strEditPassword = set.editPassword;
    Common::strDataPath = set.dataPath;
    // A save killed on this computer (or long ago on another) left hidden files in the data
    // folder: taken away once the menu is up, not before it is drawn.
    QTimer::singleShot(1000, [] { ListKinds::removeLeftovers(); });
    if (const QString warning = RegistryStoreWarning(); !warning.isEmpty())
        Dialogs::instance().MsgBox(warning, vbOKOnly | vbExclamation);
}

namespace {
constexpr qint64 kMaxLintroBytes = 4096;
}

void MainMenu::CheckLastIntro()
{
    const QString path = AppPaths::programFile(QStringLiteral("Lintro"));
    // What was recorded. A missing, empty or unreadable file, or one whose first line is no
    // number, records nothing: the draw stands and is written, so the pick can never loop.
    std::optional<double> recorded;
    try {
        // It holds one small number: a file of any size larger than a line records nothing and
        // is never read whole.
        const QStringList lines =
            TextFile::splitLines(TextFile::decode(TextFile::readBytes(path, kMaxLintroBytes)));
        if (!lines.isEmpty()) {
            bool ok = false;
            const double v = lines.first().trimmed().toDouble(&ok);
            if (ok && std::isfinite(v))
                recorded = v;
        }
    } catch (const RuntimeError &) {
    }
    if (recorded && *recorded == intIntroToCheck) {
        boolSameIntro = true;
        return;
    }
    boolSameIntro = false;
    try {
        TextFile::writeText(path, QString::number(intIntroToCheck));
    } catch (const RuntimeError &) {
        // Lintro is the program's own note to itself. In a folder that may not be written (an
        // installation a pupil cannot change) the next start may repeat this pick, and that
        // is all: the pick stands and nothing is said.
    }
}

void MainMenu::Timer1_Timer()
{
    // The introduction runs inside this tick, for as long as it plays. The timer is disarmed
    // first, and a tick that still arrives meanwhile is ignored: there is never a second
    // introduction.
    Timer1->stop();
    if (isUnloaded() || m_introRunning)
        return;
    if (!boolStopIntro) {
        m_introRunning = true;
        if (strNextIntro == QLatin1String("IntroOne"))
            RunIntroOne();
        else if (strNextIntro == QLatin1String("IntroTwo"))
            RunIntroTwo();
        m_introRunning = false;
    }
    strNextIntro.clear();
    Timer1->setInterval(0);
}

void MainMenu::RunIntroOne()
{
    RunIntroScript(Intro::IntroOne());
}

void MainMenu::RunIntroTwo()
{
    RunIntroScript(Intro::IntroTwo());
}

void MainMenu::RunIntroScript(const Intro::Script &script)
{
    // The menu stays alive until the runner returns, even when a button unloads it
    // meanwhile: unloaded forms are destroyed only once no wait is running.
    IntroRunner::Host host;
    host.stopFlag = &boolStopIntro;
    host.introY = &intIntroY;
    host.introRequest = &objIntroRequest;
    host.introRequest2 = &objIntroRequest2;
    host.closeMenu = [this] { CloseAfterStop(); };
    host.trace = g_introTrace;
    IntroRunner(host).run(script);
    // Those still standing when it ends must leave the menu's buttons free.
    if (!boolStopIntro && !isUnloaded() && !isHidden())
        for (const QPointer<Character> &c : Common::objCharacters)
            if (c)
                statement([&] { CharacterPlace::standClear(*c, this); });
    traceStartup("intro-over"); // for the benchmark of the characters idling on the menu
}

void MainMenu::CloseAfterStop()
{
    // Every button that stops the introduction leaves the menu itself, except Add or Edit
    // List when the password is refused or cancelled: then the menu is still the user's
    // screen and closing it would leave nothing open. So only a menu that is no longer on
    // show is closed here.
    if (!isUnloaded() && isHidden())
        Unload();
}

void MainMenu::DemoStep()
{
    // Another activation while Genie walks (the about box closing) must not start a
    // second walk.
    if (m_demoStepRunning)
        return;
    m_demoStepRunning = true;
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_demoStepRunning};

    if (!statement([this] {
            Character &genie = Common::character(Common::kGenie);
            const QRect create = cmdCreate->geometry();
            genie.MoveTo(create.left(), 130);
            genie.GestureAt(create.left(), create.top());
            genie.Speak(QStringLiteral("From the main menu, click the Add or Edit List button."));
            genie.Play(QStringLiteral("Pleased"));
            genie.Speak(QStringLiteral(" This will take you to the List menu. Here we go!"));
            genie.Play(QStringLiteral("DoMagic1"));
            Common::objRequest = genie.Play(QStringLiteral("DoMagic2"));
        }))
        return;

    bool ended = false;
    if (!statement([&] {
            ended = !Waits::WaitFor(
                [] {
                    if (!Common::objRequest)
                        RuntimeError::raise(RuntimeError::ObjectNotSet);
                    return Common::objRequest->isFinished();
                },
                this);
        }))
        return;
    if (ended || isUnloaded())
        return;

    // The demo goes the way a user would, so a password set for the authoring screens is
    // asked for here too.
    if (!PasswordGiven() || !OpenHub())
        EndDemo();
}

void MainMenu::EndDemo()
{
    GuidedDemo::End();
}

bool MainMenu::PasswordGiven()
{
    return AskEditPassword();
}

bool MainMenu::OpenHub()
{
    MaintenanceHub::instance().Show();
    Unload();
    return true;
}

bool MainMenu::PasswordStep()
{
    return PasswordGiven() && OpenHub();
}

// The Play buttons. A lost character connection (91) is no reason to stay: the road goes on
// to its screen all the same.
void MainMenu::cmdPlay_Click()
{
    openPlayers(QStringLiteral("Spelling"), true);
}

void MainMenu::Command3_Click()
{
    openPlayers(QStringLiteral("Quiz"), false);
}

void MainMenu::cmdMath_Click()
{
    openPlayers(QStringLiteral("Math"), false);
}

// The three play buttons take one road: the game kind, then the players screen. Play
// Spelling leaves the menu before it shows the next screen, the other two after.
void MainMenu::openPlayers(const QString &kind, bool unloadFirst)
{
    Common::PlayClick();
    if (anyDemo())
        return;
    // A kind whose game cannot be played to its end yet leads nowhere: the button only clicks.
    if (!PlayableKinds::kindPlayable(kind))
        return;
    try {
        boolStopIntro = true;
        Common::strGameKind = kind;
        if (unloadFirst)
            Unload();
        PlayerCountScreen::instance().Show();
        if (!unloadFirst)
            Unload();
    } catch (const RuntimeError &e) {
        if (e.number() != RuntimeError::ObjectNotSet) {
            Dialogs::StandardError(e.number(), e.description());
            return;
        }
        PlayerCountScreen::instance().Show();
        Unload();
    }
}

void MainMenu::cmdLesson_Click()
{
    Common::PlayClick();
    if (anyDemo())
        return;
    if (!PlayableKinds::kindPlayable(QStringLiteral("Lesson")))
        return;
    try {
        boolStopIntro = true;
        Common::strGameKind = QStringLiteral("Lesson");
        // The menu goes first: the chooser's introduction runs inside its Show, and when its
        // offer is taken Genie brings the user back to a new menu, which must be the one on
        // the stage for its demo step to run.
        Unload();
        ListChooser::instance().Show();
    } catch (const RuntimeError &e) {
        if (e.number() != RuntimeError::ObjectNotSet) {
            Dialogs::StandardError(e.number(), e.description());
            return;
        }
        Unload();
        ListChooser::instance().Show();
    }
}

void MainMenu::cmdCreate_Click()
{
    Common::PlayClick();
    if (anyDemo())
        return;
    // The introduction stops even when the password is then refused.
    boolStopIntro = true;
    try {
        PasswordStep();
    } catch (const RuntimeError &e) {
        if (e.number() == kMenuEngineError || e.number() == kConnectionError)
            PasswordStep();
        else
            Dialogs::StandardError(e.number(), e.description());
    }
}

void MainMenu::cmdSettings_Click()
{
    Common::PlayClick();
    if (anyDemo())
        return;
    // Merlin finishes "Pleased" before the three disappear: the Hides queue behind it. The
    // settings screen asks for the authoring password when one is set (it could otherwise
    // remove it); refused, the menu stays, as after a refused Add or Edit List.
    auto open = [this] {
        if (SettingsScreen::OpenWithPassword())
            Unload();
    };
    const QList<std::function<void()>> steps = {
        [] { Common::character(Common::kMerlin).StopAll(); },
        [] { Common::character(Common::kGenie).StopAll(); },
        [] { Common::character(Common::kPeedy).StopAll(); },
        [this] { boolStopIntro = true; },
        [] { Common::character(Common::kMerlin).Play(QStringLiteral("Pleased")); },
        [] { Common::character(Common::kMerlin).Hide(); },
        [] { Common::character(Common::kGenie).Hide(); },
        [] { Common::character(Common::kPeedy).Hide(); },
    };
    for (const auto &step : steps) {
        try {
            step();
        } catch (const RuntimeError &e) {
            // Characters that are gone (91) or an engine that has lost them are no reason to
            // keep the user from the settings: one box for each missing character would.
            if (e.number() == kMenuEngineError || e.number() == kConnectionError ||
                e.number() == RuntimeError::ObjectNotSet) {
                boolStopIntro = true;
                open();
                return;
            }
            if (Dialogs::StandardError(e.number(), e.description()))
                return;
        }
    }
    open();
}

void MainMenu::cmdHelp_Click()
{
    Common::PlayClick();
    if (anyDemo())
        return;
    HtmlHelp(QStringLiteral("Introduction.htm"));
}

void MainMenu::cmdAbout_Click()
{
    Common::PlayClick();
    // A lesson's guided demo still lets the about box open.
    if (Common::boolSpellDemo || Common::boolQuizDemo || Common::boolMathDemo)
        return;
    AboutBox::instance().Show(vbModeless);
}

void MainMenu::Command1_Click()
{
    Common::PlayClick();
    if (anyDemo())
        return;
    HtmlHelpCloseAll();
    EndProgram();
}

void MainMenu::Form_Unload(int &cancel)
{
    Q_UNUSED(cancel);
    Timer1->stop(); // an armed introduction never starts once the menu has gone
    HtmlHelpCloseAll();
}

void MainMenu::Form_Terminate()
{
    Common::objAgent = nullptr;
    Common::objRequest.reset();
    Common::objRequest2.reset();
    objIntroRequest.reset();
}
