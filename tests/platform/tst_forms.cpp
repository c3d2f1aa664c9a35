// Screens on the stage: single instances, the lifecycle hooks, activation, modal screens,
// deferred destruction, and the waits.

#include "support/TestEnv.h"

#include "platform/display/EarlySplashGame.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/Form.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Stage.h"
#include "platform/ui/Waits.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {
QStringList g_events;

class FormA : public SingleForm<FormA>
{
public:
    FormA()
        : SingleForm(QSize(9600, 7200))
    {
    }
    ~FormA() override { g_events << "A:destroyed"; }
    void Form_Load() override { g_events << "A:Load"; }
    void Form_Activate() override { g_events << "A:Activate"; }
    void Form_QueryUnload(int &cancel) override
    {
        g_events << "A:QueryUnload";
        cancel = refuse;
    }
    void Form_Unload(int &) override { g_events << "A:Unload"; }
    void Form_Terminate() override { g_events << "A:Terminate"; }
    int refuse = 0;
};

class FormB : public SingleForm<FormB>
{
public:
    FormB()
        : SingleForm(QSize(4500, 3000), Placement::Centered)
    {
    }
    void Form_Load() override { g_events << "B:Load"; }
    void Form_Activate() override { g_events << "B:Activate"; }
    void Form_Terminate() override { g_events << "B:Terminate"; }
};

// A second full-screen screen, shown over FormA.
class FormC : public SingleForm<FormC>
{
public:
    FormC()
        : SingleForm(QSize(9600, 7200))
    {
    }
};
} // namespace

class TestForms : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { g_events.clear(); }

    void singleInstanceAndLifecycle()
    {
        TestEnv env;
        FormA &a = FormA::instance();
        QCOMPARE(&FormA::instance(), &a);
        QCOMPARE(g_events, QStringList{"A:Load"});
        a.Show();
        QCOMPARE(g_events, (QStringList{"A:Load", "A:Activate"}));
        a.Show(); // already in front: no second activation
        QCOMPARE(g_events.count("A:Activate"), 1);

        QVERIFY(a.Unload());
        QVERIFY(!FormA::isLoaded());
        QTest::qWait(10);
        QCOMPARE(g_events.mid(2),
                 (QStringList{"A:QueryUnload", "A:Unload", "A:Terminate", "A:destroyed"}));
        FormA &again = FormA::instance();
        QVERIFY(again.isFormLoaded());
        QCOMPARE(g_events.last(), QString("A:Load"));
    }

    void queryUnloadCancelKeepsTheForm()
    {
        TestEnv env;
        FormA &a = FormA::instance();
        a.refuse = 1;
        QVERIFY(!a.Unload());
        QVERIFY(FormA::isLoaded());
        a.refuse = 0;
        QVERIFY(a.Unload());
    }

    void revealedScreenIsActivatedAgain()
    {
        TestEnv env;
        FormA::instance().Show();
        FormB::instance().Show();
        QCOMPARE(g_events, (QStringList{"A:Load", "A:Activate", "B:Load", "B:Activate"}));
        FormB::instance().Unload();
        QTRY_COMPARE(g_events.count("A:Activate"), 2);
        // A message box closing activates nothing.
        g_events.clear();
        Dialogs::instance().MsgBox("hello");
        QTest::qWait(10);
        QVERIFY(!g_events.contains("A:Activate"));
    }

    // The program's real boxes: a box at the start, before the splash window is drawn, takes
    // the early picture of the splash away first, so that the picture never covers it.
    void aBoxTakesTheEarlyPictureAway()
    {
        int fds[2];
        QCOMPARE(::pipe2(fds, O_NONBLOCK), 0);
        qputenv(EarlySplash::kPipeVariable, QByteArray::number(fds[1]));
        EarlySplash::adoptPipe();
        QVERIFY(EarlySplash::pipeAdopted());
        Dialogs::install(nullptr);
        bool pictureGoneFirst = false;
        QTimer::singleShot(50, [&] {
            char c = 0;
            pictureGoneFirst = ::read(fds[0], &c, 1) == 0; // the end, before the box closes
            if (QWidget *box = QApplication::activeModalWidget())
                box->close();
        });
        QCOMPARE(Dialogs::instance().MsgBox(QStringLiteral("The display cannot be used")),
                 int(vbOK));
        QVERIFY(pictureGoneFirst);
        QVERIFY(!EarlySplash::pipeAdopted());
        ::close(fds[0]);
    }

    void modalShowReturnsWhenHidden()
    {
        TestEnv env;
        FormA::instance().Show();
        QTimer::singleShot(20, [] {
            g_events << "hiding B";
            FormB::instance().Hide();
        });
        FormB::instance().Show(vbModal);
        g_events << "Show returned";
        QVERIFY(g_events.indexOf("hiding B") < g_events.indexOf("Show returned"));
        // The opener is activated again once its dialog has closed.
        QTRY_COMPARE(g_events.count("A:Activate"), 2);
        // The centred screen keeps its designed size, in the middle of the stage.
        FormB &b = FormB::instance();
        QCOMPARE(b.size(), QSize(300, 200));
        QCOMPARE(b.geometry().center(), Stage::instance().rect().center());
    }

    void unloadedFormOutlivesItsRunningWait()
    {
        TestEnv env;
        FormA &a = FormA::instance();
        a.Show();
        QPointer<FormA> guard(&a);
        QTimer::singleShot(10, [] { FormA::instance().Unload(); });
        bool finished = true;
        bool flag = false;
        finished = Waits::WaitForFlag(flag, &a);
        QVERIFY(!finished); // the wait ended because its form went away
        QVERIFY(guard);     // ... yet the form is still alive while its code runs
        QVERIFY(!g_events.contains("A:Terminate"));
        QTRY_VERIFY(guard.isNull()); // and is destroyed once no wait is running
        QVERIFY(g_events.contains("A:Terminate"));
    }

    void waitsEndWithTheProgram()
    {
        TestEnv env;
        QTimer::singleShot(10, [] { EndProgram(); });
        bool flag = false;
        QVERIFY(!Waits::WaitForFlag(flag));
        QCOMPARE(env.endCount, 1);
    }

    void waitForRequestEndsOnEveryFinalStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("complete") << int(Request::Complete);
        QTest::newRow("failed") << int(Request::Failed);
        QTest::newRow("interrupted") << int(Request::Interrupted);
    }
    void waitForRequestEndsOnEveryFinalStatus()
    {
        QFETCH(int, status);
        TestEnv env;
        auto r = RequestPtr::create("Speak");
        QTimer::singleShot(5, [r] { r->setStatus(Request::InProgress); });
        QTimer::singleShot(15, [r, status] { r->setStatus(status); });
        int got = -1;
        QVERIFY(Waits::WaitForRequest(r, nullptr, &got));
        QCOMPARE(got, status);
    }

    void waitUntilFollowsTheClockAcrossMidnight()
    {
        TestEnv env;
        env.clock.setSecondsSinceMidnight(86399.0);
        QVERIFY(Waits::WaitUntil(86401.0));
        const double now = env.clock.secondsSinceMidnight();
        QVERIFY2(now >= 1.0 && now < 2.0, qPrintable(QString::number(now)));
    }

    void buttonHandlerErrorsShowTheStandardBox()
    {
        TestEnv env;
        FormA &a = FormA::instance();
        auto *button = new QPushButton(&a);
        a.onClick(button, [] { RuntimeError::raise(RuntimeError::FileNotFound); });
        env.dialogs.answerMsgBox(vbNo);
        button->click();
        QCOMPARE(env.dialogs.shown().size(), 1);
        QCOMPARE(env.dialogs.shown().first().title, QString("Error Occurred"));
        QVERIFY(env.dialogs.shown().first().prompt.contains(
            "help on error number 53 : File not found"));
        QVERIFY(!env.programEnded());
        env.dialogs.answerMsgBox(vbYes);
        button->click();
        QVERIFY(env.programEnded());
    }

    void scalerScalesControlsAndFonts()
    {
        TestEnv env;
        FormA &a = FormA::instance();
        auto *label = new QLabel(&a);
        QFont f = label->font();
        f.setPointSizeF(12);
        label->setFont(f);
        a.place(label, 1500, 750, 3000, 1500);
        auto *fixed = new QLabel(&a);
        a.place(fixed, 1500, 750, 3000, 1500, false);
        a.Show(); // designed 640 x 480 pixels, scaled to the whole stage
        const QSize st = Stage::instance().size();
        QCOMPARE(a.size(), st);
        const double sx = st.width() / 640.0, sy = st.height() / 480.0;
        QCOMPARE(label->geometry(), QRect(int(std::lround(100 * sx)), int(std::lround(50 * sy)),
                                          int(std::lround(200 * sx)), int(std::lround(100 * sy))));
        QCOMPARE(label->font().pointSizeF(), 12.0 * std::min(sx, sy));
        QCOMPARE(fixed->geometry(), QRect(100, 50, 200, 100));
    }

    // Some screens keep a control's size and font and let only part of its position follow
    // the window (buttons that must stay readable, label columns that slide sideways).
    void scalerRulesKeepWhatTheyPromise_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<bool>("leftScales");
        QTest::addColumn<bool>("topScales");
        QTest::addColumn<bool>("sizeScales");
        QTest::newRow("keep size and font")
            << int(FormScaler::Rule::KeepSizeAndFont) << true << true << false;
        QTest::newRow("keep all but left")
            << int(FormScaler::Rule::KeepAllButLeft) << true << false << false;
    }
    void scalerRulesKeepWhatTheyPromise()
    {
        QFETCH(int, rule);
        QFETCH(bool, leftScales);
        QFETCH(bool, topScales);
        QFETCH(bool, sizeScales);
        TestEnv env;
        FormA &a = FormA::instance();
        auto *label = new QLabel(&a);
        QFont f = label->font();
        f.setPointSizeF(12);
        label->setFont(f);
        a.scaler().add(label, QRect(1500, 750, 3000, 1500), FormScaler::Rule(rule));
        a.Show();
        const QSize st = Stage::instance().size();
        const double sx = st.width() / 640.0, sy = st.height() / 480.0;
        QVERIFY(sx != 1.0 && sy != 1.0);
        auto scaled = [](int v, double s, bool on) { return int(std::lround(v * (on ? s : 1.0))); };
        QCOMPARE(label->geometry(),
                 QRect(scaled(100, sx, leftScales), scaled(50, sy, topScales),
                       scaled(200, sx, sizeScales), scaled(100, sy, sizeScales)));
        QCOMPARE(label->font().pointSizeF(), 12.0);
    }

    // Enter on a screen with a default button: the default button wherever the focus is,
    // a focused other button instead, and nothing from a box that takes Enter itself.
    void enterPressesTheDefaultButton_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("pressed");
        QTest::newRow("no focus") << ""
                                  << "go";
        QTest::newRow("text box") << "box"
                                  << "go";
        QTest::newRow("list after a click") << "list"
                                            << "go";
        QTest::newRow("chosen radio button") << "radio"
                                             << "go";
        QTest::newRow("default button itself") << "go"
                                               << "go";
        QTest::newRow("another button, by Tab") << "pass@tab"
                                                << "pass";
        QTest::newRow("another button, by a click") << "pass@click"
                                                    << "passpass";
        // Given by the program, or reached when the control that had it went away: not the
        // user's choice, so Enter still means the default button.
        QTest::newRow("another button, given by the program") << "pass"
                                                              << "go";
        QTest::newRow("another button, default button disabled") << "pass!"
                                                                 << "";
        QTest::newRow("multi-line box") << "lines"
                                        << "";
        QTest::newRow("default button disabled") << "box!"
                                                 << "";
    }
    void enterPressesTheDefaultButton()
    {
        QFETCH(QString, focus);
        QFETCH(QString, pressed);
        TestEnv env;
        FormA &a = FormA::instance();
        auto *go = new QPushButton("GO", &a);
        auto *pass = new QPushButton("Pass", &a);
        auto *box = new QLineEdit(&a);
        auto *list = new QListWidget(&a);
        list->addItems({"one", "two"});
        auto *radio = new QRadioButton("1", &a);
        radio->setChecked(true);
        auto *lines = new QPlainTextEdit(&a);
        a.setDefaultButton(go);
        a.Show();
        QString clicked;
        connect(go, &QPushButton::clicked, [&] { clicked += "go"; });
        connect(pass, &QPushButton::clicked, [&] { clicked += "pass"; });
        const QHash<QString, QWidget *> widgets{{"go", go},     {"pass", pass},   {"box", box},
                                                {"list", list}, {"radio", radio}, {"lines", lines}};
        QString name = focus.section('@', 0, 0);
        const QString how = focus.section('@', 1);
        if (name.endsWith('!')) {
            name.chop(1);
            go->setEnabled(false);
        }
        QWidget *target = widgets.value(name, &a);
        if (name == "list")
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(1)).center());
        else if (how == "click")
            QTest::mouseClick(target, Qt::LeftButton);
        else
            target->setFocus(how == "tab" ? Qt::TabFocusReason : Qt::OtherFocusReason);
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(clicked, pressed);
        QVERIFY(a.Unload());
    }

    // An access key presses its button at once (what it starts is not held back a tenth of a
    // second behind it), once, and puts the focus there as the user's choice, so that Enter
    // presses it too; a disabled button's key does nothing.
    void anAccessKeyPressesItsButtonAtOnce()
    {
        TestEnv env;
        FormA &a = FormA::instance();
        auto *go = new GraphicalButton("&GO", &a);
        auto *replay = new GraphicalButton("&Replay", &a);
        auto *pass = new GraphicalButton("&Pass", &a);
        go->move(0, 0);
        replay->move(0, 40);
        pass->move(0, 80);
        pass->setEnabled(false);
        a.setDefaultButton(go);
        a.Show();
        QString clicked;
        connect(go, &QPushButton::clicked, [&] { clicked += "go"; });
        connect(replay, &QPushButton::clicked, [&] { clicked += "replay"; });
        connect(pass, &QPushButton::clicked, [&] { clicked += "pass"; });
        QTest::keyClick(&a, Qt::Key_R, Qt::AltModifier);
        QCOMPARE(clicked, QStringLiteral("replay"));
        QTest::keyClick(&a, Qt::Key_P, Qt::AltModifier);
        QTest::qWait(2 * GraphicalButton::KeyPressLookMs);
        QCOMPARE(clicked, QStringLiteral("replay"));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &a,
                        Qt::Key_Return);
        QCOMPARE(clicked, QStringLiteral("replayreplay"));
        // Held down, the key is one press: its auto-repeat presses nothing.
        QWidget *at = QApplication::focusWidget() ? QApplication::focusWidget() : &a;
        QTest::simulateEvent(at, true, Qt::Key_R, Qt::AltModifier, QStringLiteral("r"), false);
        for (int i = 0; i < 5; ++i) {
            QTest::simulateEvent(at, false, Qt::Key_R, Qt::AltModifier, QStringLiteral("r"), true);
            QTest::simulateEvent(at, true, Qt::Key_R, Qt::AltModifier, QStringLiteral("r"), true);
        }
        QTest::simulateEvent(at, false, Qt::Key_R, Qt::AltModifier, QStringLiteral("r"), false);
        QTest::qWait(2 * GraphicalButton::KeyPressLookMs);
        QCOMPARE(clicked, QStringLiteral("replayreplayreplay"));
        QVERIFY(a.Unload());
    }

    // An access key reaches the screen that holds the focus. Every screen is a child of the one
    // stage window, so for Qt the keys of every screen are live: a letter two screens have is
    // ambiguous (a press only moves the focus, in turn to each), and a letter only another
    // screen has presses its button. With the focus in the screen in front, its button is
    // pressed, once a press, a plain button (as the about box's) as well as a graphical one,
    // over a modeless screen and a modal one; nothing behind is, and nothing is typed into the
    // box. With the focus put by a click on a button of the screen behind a modeless one, the
    // screen behind takes its own letters and the one in front none; behind a modal screen
    // the focus gives nothing back: the modal one keeps them.
    void anAccessKeyReachesTheScreenWithTheFocus_data()
    {
        QTest::addColumn<QString>("keys");     // the letters pressed with Alt, one after the other
        QTest::addColumn<bool>("focusBehind"); // the focus is on a button of the screen behind
        QTest::addColumn<QStringList>("pressed");
        for (const bool modal : {false, true}) {
            const auto row = [modal](const char *name) -> QTestData & {
                return QTest::addRow("%s%s", name, modal ? ", modal" : "");
            };
            row("a plain button's letter, shared with the screen behind")
                << "s" << false << QStringList{"B:Sys Info"};
            row("a graphical button's letter, shared with the screen behind")
                << "h" << false << QStringList{"B:Help"};
            row("a shared letter twice") << "hh" << false << QStringList{"B:Help", "B:Help"};
            row("a letter only the screen behind has") << "m" << false << QStringList{};
            row("a shared letter whose button in front is disabled")
                << "g" << false << QStringList{};
            row("a letter only the front screen has") << "o" << false << QStringList{"B:OK"};
        }
        QTest::newRow("focus behind: a letter only the screen behind has")
            << "m" << true << QStringList{"A:Play Math"};
        QTest::newRow("focus behind: a letter shared with a plain button in front")
            << "s" << true << QStringList{"A:Play Spelling"};
        QTest::newRow("focus behind: a shared letter twice")
            << "hh" << true << QStringList{"A:Help", "A:Help"};
        QTest::newRow("focus behind: a letter only the front screen has")
            << "o" << true << QStringList{};
        QTest::newRow("focus behind: a shared letter, modal")
            << "s" << true << QStringList{"B:Sys Info"};
        QTest::newRow("focus behind: a letter only the screen behind has, modal")
            << "m" << true << QStringList{};
    }
    void anAccessKeyReachesTheScreenWithTheFocus()
    {
        QFETCH(QString, keys);
        QFETCH(bool, focusBehind);
        QFETCH(QStringList, pressed);
        const bool modal = QString(QTest::currentDataTag()).endsWith(", modal");
        TestEnv env;
        QStringList clicked;
        const auto button = [&](QAbstractButton *b, const QString &screen) {
            const QString name = screen + b->text().remove('&');
            connect(b, &QAbstractButton::clicked, this, [&clicked, name] { clicked << name; });
        };
        FormA &a = FormA::instance();
        QList<QAbstractButton *> behind;
        for (const char *caption : {"Play &Spelling", "&Help", "&Go", "Play &Math"}) {
            behind << new GraphicalButton(caption, &a);
            button(behind.last(), "A:");
        }
        a.Show();
        FormB &b = FormB::instance();
        auto *sysInfo = new QPushButton("&Sys Info", &b);
        auto *help = new GraphicalButton("&Help", &b);
        auto *go = new GraphicalButton("&Go", &b);
        auto *ok = new QPushButton("&OK", &b);
        go->setEnabled(false);
        auto *box = new QLineEdit(&b);
        for (QAbstractButton *c : QList<QAbstractButton *>{sysInfo, help, go, ok})
            button(c, "B:");
        QString typed;
        const auto typeKeys = [&] {
            for (const QChar letter : keys) {
                // A click on the screen behind a modeless one puts the focus there; behind a
                // modal one only the program can.
                QWidget *at = focusBehind ? static_cast<QWidget *>(behind.at(2)) : box;
                at->setFocus(focusBehind ? Qt::MouseFocusReason : Qt::OtherFocusReason);
                QCOMPARE(QApplication::focusWidget(), at);
                QTest::keyClick(at, letter.toLatin1(), Qt::AltModifier);
                // A plain button is let go a tenth of a second after its key.
                QTest::qWait(2 * GraphicalButton::KeyPressLookMs);
            }
            typed = box->text();
            b.Unload();
        };
        if (modal) {
            QTimer::singleShot(0, this, typeKeys);
            b.Show(vbModal);
        } else {
            b.Show();
            typeKeys();
        }
        QCOMPARE(clicked, pressed);
        QCOMPARE(typed, QString());
        QVERIFY(!FormB::isLoaded());
        // With the screen in front gone, the one behind takes its keys again.
        clicked.clear();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &a, Qt::Key_S,
                        Qt::AltModifier);
        QCOMPARE(clicked, QStringList{"A:Play Spelling"});
        QVERIFY(a.Unload());
    }

    // A screen hidden behind a full-screen one takes no access key, even when the focus was
    // left on one of its buttons: the screen in front has them.
    void anAccessKeyNeverReachesAHiddenScreen()
    {
        TestEnv env;
        QStringList clicked;
        FormA &a = FormA::instance();
        auto *spelling = new GraphicalButton("Play &Spelling", &a);
        connect(spelling, &QAbstractButton::clicked, this, [&] { clicked << "A:Play Spelling"; });
        a.Show();
        FormC &c = FormC::instance();
        auto *sysInfo = new QPushButton("&Sys Info", &c);
        connect(sysInfo, &QAbstractButton::clicked, this, [&] { clicked << "C:Sys Info"; });
        c.Show();
        spelling->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), spelling);
        QTest::keyClick(spelling, Qt::Key_S, Qt::AltModifier);
        QTest::qWait(2 * GraphicalButton::KeyPressLookMs);
        QCOMPARE(clicked, QStringList{"C:Sys Info"});
        QVERIFY(c.Unload());
        QVERIFY(a.Unload());
    }

    // An access key held down is one press however the window system's events reach the
    // program. Under X a held key repeats as a release and a press with the same time stamp,
    // which Qt marks as auto-repeated only when it reads them together: on a busy computer
    // the pairs come unmarked, late, or with the button disabled meanwhile. An access key whose
    // button is disabled presses nothing and types nothing into the box that has the focus.
    void anAccessKeyHeldIsOnePress_data()
    {
        QTest::addColumn<QString>("events"); // see anAccessKeyHeldIsOnePress
        QTest::addColumn<int>("presses");
        // Held from 1000 ms: the first repeat 660 ms later, then one every 40 ms.
        QTest::newRow("repeats marked") << "R:P1000 r1660 p1660 r1700 p1700 r1740 p1740 U1780" << 1;
        QTest::newRow("repeats unmarked, as on a busy computer")
            << "R:P1000 U1660 P1660 U1700 P1700 U1740 P1740 U1780" << 1;
        QTest::newRow("some marked, some not")
            << "R:P1000 r1660 p1660 U1700 P1700 r1740 p1740 U1780 P1780 U1800" << 1;
        QTest::newRow("each press late behind its release")
            << "R:P1000 U1660 ~ P1660 U1700 ~ P1700 ~ U1800" << 1;
        QTest::newRow("presses with no release between") << "R:P1000 P1660 P1700 P1740 U1800" << 1;
        QTest::newRow("its button disabled and enabled again while held")
            << "R:P1000 - U1660 P1660 U1700 P1700 + U1740 P1740 U1780 P1780 U1800" << 1;
        QTest::newRow("its button disabled") << "A:P1000 U1660 P1660 r1700 p1700 U1800" << 0;
        QTest::newRow("its button disabled, then enabled while held")
            << "A:P1000 U1660 P1660 + U1700 P1700 U1800" << 0;
        QTest::newRow("pressed again after a release") << "R:P1000 U1100 P1150 U1250" << 2;
        QTest::newRow("pressed twice within a millisecond, as a program types")
            << "R:P1000 U1000 P1000 U1000" << 2;
        QTest::newRow("held, let go, pressed again")
            << "R:P1000 U1660 P1660 U1800 P2000 U2660 P2660 U2700" << 2;
        QTest::newRow("pressed again after its release went astray") << "R:P1000 P4000 U4100" << 2;
        QTest::newRow("pressed again moments after its release went astray")
            << "R:P1000 P1800 U1900" << 2;
    }
    void anAccessKeyHeldIsOnePress()
    {
        // "R:" or "A:", the key (Replay's, or that of Again, which is disabled), then the events
        // with their time stamps in ms: P a press and U a release as Qt leaves them unmarked, p
        // and r marked as auto-repeated; ~ lets other events run before the next (a late one);
        // - and + disable and enable the key's button.
        QFETCH(QString, events);
        QFETCH(int, presses);
        TestEnv env;
        FormA &a = FormA::instance();
        auto *go = new GraphicalButton("&GO", &a);
        auto *replay = new GraphicalButton("&Replay", &a);
        auto *again = new GraphicalButton("Play &Again", &a);
        auto *box = new QLineEdit(&a);
        go->move(0, 0);
        replay->move(0, 40);
        again->move(0, 80);
        box->move(0, 120);
        again->setEnabled(false);
        a.setDefaultButton(go);
        a.setFocusHomes({box});
        a.Show();
        int pressed = 0;
        // As the game's Replay: the focus goes back to the answer box.
        const auto click = [&] {
            ++pressed;
            box->setFocus(Qt::OtherFocusReason);
        };
        connect(replay, &QPushButton::clicked, click);
        connect(again, &QPushButton::clicked, click);
        box->setFocus(Qt::OtherFocusReason);
        const bool isReplay = events.startsWith("R:");
        GraphicalButton *button = isReplay ? replay : again;
        const int key = isReplay ? Qt::Key_R : Qt::Key_A;
        const QString text = isReplay ? "r" : "a";
        for (const QString &step : events.mid(2).split(' ')) {
            if (step == "~") {
                QTest::qWait(20);
                continue;
            }
            if (step == "-" || step == "+") {
                button->setEnabled(step == "+");
                continue;
            }
            const bool press = step[0].toUpper() == 'P';
            const bool marked = step[0].isLower();
            const ulong time = step.mid(1).toULong();
            QWidget *to = QApplication::focusWidget() ? QApplication::focusWidget() : &a;
            // As the window system's events are delivered: a press goes to the shortcuts
            // first (unless the focused control overrides them), then to the focused control.
            if (press && qt_sendShortcutOverrideEvent(to, time, key, Qt::AltModifier, text, marked))
                continue;
            QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::AltModifier,
                            text, marked);
            event.setTimestamp(time);
            QApplication::sendEvent(to, &event);
        }
        QTest::qWait(2 * GraphicalButton::KeyPressLookMs);
        QCOMPARE(pressed, presses);
        QCOMPARE(box->text(), QString());
        QVERIFY(a.Unload());
    }

    // A key held down is one press: Enter's auto-repeat presses the default button (or a
    // focused one) no second time, nor Space's a button. Space presses a button only where the
    // user put the focus (the default button and option boxes aside): a button the program
    // gave the focus to takes no Space, as it takes no Enter.
    void keysPressOnce_data()
    {
        QTest::addColumn<QString>("focus"); // widget@how: how the focus came (tab, click, program)
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("repeats"); // auto-repeated presses after the first
        // As on a busy computer: the repeats come unmarked, known only by their time stamps.
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("pressed");
        const int enter = Qt::Key_Return;
        const int space = Qt::Key_Space;
        for (const bool busy : {false, true}) {
            const auto row = [busy](const char *name) -> QTestData & {
                return QTest::newRow(
                    qPrintable(QString::fromLatin1(name) + (busy ? ", busy" : "")));
            };
            row("Enter held in a text box") << "box@program" << enter << 5 << busy << "go";
            row("Enter held at the default button")
                << "go@click" << enter << 5 << busy << "gogo"; // the click, then Enter once
            row("Enter held at a button of the user's")
                << "pass@tab" << enter << 5 << busy << "pass";
            row("Space held at a button of the user's")
                << "pass@tab" << space << 5 << busy << "pass";
            row("Space held at a button the program chose")
                << "pass@program" << space << 5 << busy << "";
            row("Enter held in a message box's button")
                << "box@dialog" << enter << 5 << busy << "ok";
        }
        QTest::newRow("Space at a button the program chose")
            << "pass@program" << space << 0 << false << "";
        QTest::newRow("Space at the default button the program chose")
            << "go@program" << space << 0 << false << "go";
    }
    void keysPressOnce()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, repeats);
        QFETCH(bool, busy);
        QFETCH(QString, pressed);
        TestEnv env;
        FormA &a = FormA::instance();
        auto *go = new QPushButton("GO", &a);
        go->setDefault(true); // as the game's GO: a focused default button takes Enter itself
        auto *pass = new QPushButton("Pass", &a);
        auto *box = new QLineEdit(&a);
        a.setDefaultButton(go);
        a.Show();
        QString clicked;
        connect(go, &QPushButton::clicked, [&] { clicked += "go"; });
        connect(pass, &QPushButton::clicked, [&] { clicked += "pass"; });
        const QString name = focus.section('@', 0, 0);
        const QString how = focus.section('@', 1);
        QWidget *target = name == "go"     ? static_cast<QWidget *>(go)
                          : name == "pass" ? static_cast<QWidget *>(pass)
                                           : box;
        std::unique_ptr<QMessageBox> dialog;
        if (how == "dialog") {
            dialog = std::make_unique<QMessageBox>(QMessageBox::Information, "Quorbel", "Held",
                                                   QMessageBox::Ok);
            connect(dialog.get(), &QMessageBox::buttonClicked, [&] { clicked += "ok"; });
            dialog->show();
            target = dialog->button(QMessageBox::Ok);
            target->setFocus(Qt::OtherFocusReason);
        } else if (how == "click") {
            QTest::mouseClick(target, Qt::LeftButton);
        } else {
            target->setFocus(how == "tab" ? Qt::TabFocusReason : Qt::OtherFocusReason);
        }
        // As the window system sends a held key: the press, then pairs of auto-repeated
        // releases and presses (each pair at one time stamp: 660 ms after the press, then
        // every 40 ms), then the release.
        const auto send = [&](QEvent::Type type, bool autoRepeat, ulong time) {
            QKeyEvent event(type, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "\r",
                            autoRepeat && !busy);
            if (busy)
                event.setTimestamp(time);
            QApplication::sendEvent(target, &event);
        };
        send(QEvent::KeyPress, false, 1000);
        for (int i = 0; i < repeats; ++i) {
            send(QEvent::KeyRelease, true, 1660 + 40 * i);
            send(QEvent::KeyPress, true, 1660 + 40 * i);
        }
        send(QEvent::KeyRelease, false, 1660 + 40 * repeats);
        QTest::qWait(1);
        QCOMPARE(clicked, pressed);
        dialog.reset();
        QVERIFY(a.Unload());
    }

    // A child presses Enter twice on a message box ("Your quiz has been saved."): the first
    // closes it and the second, a moment later, reaches the screen, where it presses nothing
    // (the default button would do again what the box just told). An Enter some time later,
    // or with no box before it, presses the default button. By the window system's time stamps.
    void enterTwiceOnABox_data()
    {
        QTest::addColumn<int>("after"); // ms from the Enter that closed the box; -1: no box
        QTest::addColumn<QString>("pressed");
        QTest::newRow("0.1 s after") << 100 << "ok";
        QTest::newRow("0.4 s after") << 400 << "ok";
        QTest::newRow("1.5 s after") << 1500 << "okgo";
        QTest::newRow("no box before") << -1 << "go";
    }
    void enterTwiceOnABox()
    {
        QFETCH(int, after);
        QFETCH(QString, pressed);
        // Each row's keys come later than the row's before, as the window system's clock goes.
        static ulong start = 100000;
        start += 100000;
        TestEnv env;
        FormA &a = FormA::instance();
        auto *go = new QPushButton("Save Quiz", &a);
        auto *box = new QLineEdit(&a);
        a.setDefaultButton(go);
        a.Show();
        QString clicked;
        connect(go, &QPushButton::clicked, [&] { clicked += "go"; });
        const auto enter = [](QWidget *to, ulong time) {
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, "\r");
                event.setTimestamp(type == QEvent::KeyPress ? time : time + 60);
                QApplication::sendEvent(to, &event);
            }
        };
        if (after >= 0) {
            QMessageBox dialog(QMessageBox::NoIcon, "Quorbel", "Your quiz has been saved.",
                               QMessageBox::Ok);
            connect(&dialog, &QMessageBox::buttonClicked, [&] { clicked += "ok"; });
            dialog.show();
            QAbstractButton *ok = dialog.button(QMessageBox::Ok);
            ok->setFocus(Qt::OtherFocusReason);
            enter(ok, start);
            QTRY_VERIFY(!dialog.isVisible());
        }
        box->setFocus(Qt::OtherFocusReason);
        enter(box, start + ulong(std::max(after, 0)));
        QTest::qWait(1);
        QCOMPARE(clicked, pressed);
        QVERIFY(a.Unload());
    }

    // When the focused control is disabled or hidden, the focus goes to the form's first
    // focus home that is shown and enabled, else to the form itself; never on along the tab
    // chain to the next button. The user's Tab still goes along the chain.
    void theFocusGoesHomeWhenItsControlGoes_data()
    {
        QTest::addColumn<QString>("goes");   // how the focused button goes: "disabled", "hidden"
        QTest::addColumn<bool>("homeShown"); // whether the focus home is shown
        QTest::newRow("disabled, home shown") << "disabled" << true;
        QTest::newRow("hidden, home shown") << "hidden" << true;
        QTest::newRow("disabled, home hidden") << "disabled" << false;
        QTest::newRow("hidden, home hidden") << "hidden" << false;
    }
    void theFocusGoesHomeWhenItsControlGoes()
    {
        QFETCH(QString, goes);
        QFETCH(bool, homeShown);
        TestEnv env;
        FormA &a = FormA::instance();
        auto *go = new QPushButton("GO", &a);
        auto *exit = new QPushButton("Exit", &a);
        auto *home = new QLineEdit(&a);
        home->setVisible(homeShown);
        a.setDefaultButton(go);
        a.setFocusHomes({home});
        a.Show();
        int exits = 0;
        connect(exit, &QPushButton::clicked, [&] { ++exits; });
        go->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(go));
        if (goes == "disabled")
            go->setEnabled(false);
        else
            go->hide();
        QCOMPARE(QApplication::focusWidget(), homeShown ? static_cast<QWidget *>(home) : &a);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(exits, 0);
        // The user's Tab goes on along the chain, and Enter then presses the button reached.
        exit->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(exit, Qt::Key_Return);
        QCOMPARE(exits, 0);
        a.setFocus();
        for (int i = 0; i < 4 && QApplication::focusWidget() != exit; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(exit));
        QTest::keyClick(exit, Qt::Key_Return);
        QCOMPARE(exits, 1);
        QVERIFY(a.Unload());
    }

    // Each screen that comes to the front is announced before its activation, whether it
    // was shown or uncovered by the one in front of it going.
    void screensComingToTheFrontAreAnnounced()
    {
        TestEnv env;
        QStringList fronts;
        Form::setOnFront([&](Form &f) {
            fronts << (&f == FormA::loaded() ? "A" : "B");
            g_events << "front";
        });
        FormA::instance().Show();
        FormB &b = FormB::instance();
        QTimer::singleShot(0, [&] { b.Unload(); });
        b.Show(vbModal);
        QTest::qWait(10);
        Form::setOnFront({});
        QCOMPARE(fronts, (QStringList{"A", "B", "A"}));
        QCOMPARE(g_events.mid(g_events.indexOf("front"), 2), (QStringList{"front", "A:Activate"}));
        QVERIFY(FormA::instance().Unload());
    }
};

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
