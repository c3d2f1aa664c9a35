// The maintenance hub on the fake character engine, in a temporary program and data folder:
// the 22 buttons, the demo-flag guard, the guided demo step, help, and the layout rule.
// Screens that are not built yet are stood in for by recording functions.

#include "support/TestEnv.h"

#include "core/Common.h"
#include "lists/DeleteListScreen.h"
#include "lists/GuidedDemo.h"
#include "lists/ListKinds.h"
#include "lists/ListSelectScreen.h"
#include "lists/MaintenanceHub.h"
#include "menu/MainMenu.h"
#include "platform/files/AppPaths.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Stage.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// The two lists share one index order (0 spelling, 1 quiz, 2 math, 3 lesson): kWords is the word
// given to ListKinds and used in the recorded targets, and kGameKinds is the value
// Common::strGameKind takes.
const QStringList kWords = {"Spell", "Quiz", "Math", "Lesson"};
const QStringList kGameKinds = {"Spelling", "Quiz", "Math", "Lesson"};

// Maps a kind index to its Common demo flag in the same order as kWords; kind must be 0 to 3.
bool *demoFlag(int kind)
{
    bool *flags[] = {&Common::boolSpellDemo, &Common::boolQuizDemo, &Common::boolMathDemo,
                     &Common::boolLessonDemo};
    return flags[kind];
}

// Records which form was loaded when a screen came up.
class ShowSpy : public QObject
{
public:
    // Only the first Show is recorded, so that later ones cannot overwrite what was seen when the
    // screen first came up.
    bool shown = false;
    bool hubLoadedAtShow = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !shown) {
            shown = true;
            // Taken at the moment of showing, this tells whether the hub unloaded before or after
            // the new screen appeared.
            hubLoadedAtShow = MaintenanceHub::isLoaded();
        }
        // The spy only watches: it hands every event on and never filters one.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Each slot gets a fresh TestEnv, program folder and Common state from init, and cleanup tears
// them down in an order that lets deferred deletions finish before the agent goes.
class TestHub : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // A new folder for each test, so one test removing bBut.bmp does not affect the others.
    std::unique_ptr<QTemporaryDir> dir;
    // QPointer becomes null if the agent is destroyed during the test, so the delete in cleanup
    // then does nothing.
    QPointer<Agent> agent;
    // What the stand-in screens were asked to do: "creator:Spell", "export:Quiz" ...
    QStringList opened;
    // The hub's buttons at the guided step, on the stage: each kind's Add, and the others.
    QRect m_addOnStage[4];
    QList<QRect> m_otherColumns;
    bool hubLoadedWhenOpened = false;

    QString file(const QString &name) const { return dir->filePath(name); }

    // Registers recording callbacks: one creator per kind word, and a shared exporter and importer
    // that receive the word. Each appends "creator:", "export:" or "import:" plus the word to
    // opened, and notes whether the hub was still loaded when it ran.
    void standIn(bool creators, bool transfer)
    {
        for (const QString &w : kWords) {
            if (creators)
                ListKinds::setCreator(w, [this, w] {
                    opened << QStringLiteral("creator:") + w;
                    hubLoadedWhenOpened = MaintenanceHub::isLoaded();
                });
        }
        if (transfer) {
            ListKinds::setExporter([this](const QString &w) {
                opened << QStringLiteral("export:") + w;
                hubLoadedWhenOpened = MaintenanceHub::isLoaded();
            });
            ListKinds::setImporter([this](const QString &w) {
                opened << QStringLiteral("import:") + w;
                hubLoadedWhenOpened = MaintenanceHub::isLoaded();
            });
        }
    }

    void loadCharacters()
    {
        agent = Agent::create(nullptr);
        Common::objAgent = agent;
        Common::LoadCharacters();
        // The calls made while loading the characters are cleared, so tests see only what the hub
        // asked of them.
        env->agents.clearCalls();
    }

    MaintenanceHub &showHub()
    {
        // Show can run the whole guided demo, and even open a creator, before it returns;
        // guidedStep depends on this.
        MaintenanceHub &hub = MaintenanceHub::instance();
        hub.Show();
        return hub;
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnv>();
        Common::reset();
        dir = std::make_unique<QTemporaryDir>();
        // The program folder must be set before the face bitmap is copied into it;
        // layoutKeepsEverythingButTheLeft checks hasFace on every button, so a failed copy shows
        // up there.
        AppPaths::setProgramFolder(dir->path());
        QFile::copy(qEnvironmentVariable("QUORBEL_ASSETS") + QStringLiteral("/bBut.bmp"),
                    file("bBut.bmp"));
        QDir(dir->path()).mkpath(QStringLiteral("help"));
        QDir(dir->path()).mkpath(QStringLiteral("data/Lists"));
        QDir(dir->path()).mkpath(QStringLiteral("data/QList"));
        QDir(dir->path()).mkpath(QStringLiteral("data/MathList"));
        QDir(dir->path()).mkpath(QStringLiteral("data/Lessons"));
        // The page is written under helpTopic's own name, so the help button finds it in the
        // folder set below.
        QFile help(file("help/") + MaintenanceHub::helpTopic());
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.write("<html><body><p>Lists</p></body></html>");
        help.close();
        HelpFiles::setFolder(file("help"));
        Common::strDataPath = file("data");
        // The menu this road returns to has done its start work already.
        Common::boolMenuReady = true;
        opened.clear();
        hubLoadedWhenOpened = false;
    }

    void cleanup()
    {
        // The demo and help windows are closed before env.reset unloads the screens that own them.
        GuidedDemo::End();
        HtmlHelpCloseAll();
        ListKinds::resetScreens();
        env.reset(); // unloads every screen
        // One turn of the event loop runs the deletions queued while unloading, before the agent
        // is deleted and Common is reset.
        QTest::qWait(1);
        delete agent.data();
        Common::reset();
        HelpFiles::setFolder({});
        AppPaths::setProgramFolder({});
        dir.reset();
    }

    // Five rows per kind plus cmdMenu make 21 rows; cmdHelp is covered in
    // helpStaysAndLeavingClosesIt.
    void buttons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("target"); // what opens, with the kind it was given
        QTest::addColumn<bool>("click");
        QTest::addColumn<bool>("hubFirst"); // the hub still loaded when the target came up

        // The names must match the buttons' objectName exactly as spelled, because findChild looks
        // them up by name.
        const QStringList adds = {"cmdNewSpell", "cmdAddQuiz", "cmdMath", "cmdAddLesson"};
        const QStringList edits = {"cmdEditSpell", "cmdEditQuiz", "cmdMathEdit", "cmdEditLesson"};
        const QStringList deletes = {"cdmDeleteSpell", "cmdDeleteQuiz", "cmdMathDel",
                                     "cmdDeleteLesson"};
        const QStringList exports = {"cmdExportSpell", "cmdExportQuiz", "cmdExpMath",
                                     "cmdExportLesson"};
        const QStringList imports = {"cmdImportSpell", "cmdImportQuiz", "cmdImpMath",
                                     "cmdImportLesson"};
        for (int k = 0; k < 4; ++k) {
            const QString w = kWords[k];
            QTest::newRow(qPrintable(adds[k])) << adds[k] << "creator:" + w << true << true;
            // Edit closes the hub before the list of names comes up.
            QTest::newRow(qPrintable(edits[k])) << edits[k] << "select:" + w << true << false;
            QTest::newRow(qPrintable(deletes[k])) << deletes[k] << "delete:" + w << true << true;
            // Exporting spelling lists and quizzes opens silently.
            QTest::newRow(qPrintable(exports[k]))
                << exports[k] << "export:" + w << (k >= 2) << true;
            QTest::newRow(qPrintable(imports[k])) << imports[k] << "import:" + w << true << true;
        }
        // The menu button makes no click sound, and the menu comes up while the hub is still
        // loaded.
        QTest::newRow("cmdMenu") << "cmdMenu"
                                 << "menu:" << false << true;
    }
    void buttons()
    {
        QFETCH(QString, button);
        QFETCH(QString, target);
        QFETCH(bool, click);
        QFETCH(bool, hubFirst);
        standIn(true, true);
        MaintenanceHub &hub = showHub();
        // The picker screens are made first, so their coming up can be watched.
        ShowSpy spy;
        // instance() builds each screen, so the spy is in place before the click can show it.
        ListSelectScreen::instance().installEventFilter(&spy);
        DeleteListScreen::instance().installEventFilter(&spy);
        MainMenu::instance().installEventFilter(&spy);
        // Cleared so that only this click's sound is seen.
        Common::strClickSound.clear();

        auto *clicked = hub.findChild<GraphicalButton *>(button);
        QVERIFY2(clicked, qPrintable(button));
        QTest::mouseClick(clicked, Qt::LeftButton);

        QCOMPARE(!Common::strClickSound.isEmpty(), click);
        // Every button in the table leaves the hub unloaded.
        QVERIFY(!MaintenanceHub::isLoaded());
        QString got;
        bool hubLoaded = false;
        // Recorded callbacks are checked first, then each real screen by visibility; for a row,
        // only one of these should have opened.
        if (!opened.isEmpty()) {
            got = opened.join(u';');
            hubLoaded = hubLoadedWhenOpened;
        } else if (ListSelectScreen::isLoaded() && ListSelectScreen::instance().isVisible()) {
            got = "select:" + ListSelectScreen::instance().strAction.toString();
            hubLoaded = spy.hubLoadedAtShow;
        } else if (DeleteListScreen::isLoaded() && DeleteListScreen::instance().isVisible()) {
            got = "delete:" + DeleteListScreen::instance().strList;
            hubLoaded = spy.hubLoadedAtShow;
        } else if (MainMenu::isLoaded() && MainMenu::instance().isVisible()) {
            got = "menu:";
            hubLoaded = spy.hubLoadedAtShow;
        }
        QCOMPARE(got, target);
        QCOMPARE(hubLoaded, hubFirst);
        // None of the 21 buttons may show a dialog.
        QCOMPARE(env->dialogs.shown().size(), 0);
    }

    // A screen that is not built yet: its button only clicks and the hub stays.
    void unbuiltScreensOnlyClick()
    {
        // With empty functions set, Add, Export and Import have nothing to open.
        for (const QString &w : kWords)
            ListKinds::setCreator(w, {});
        ListKinds::setExporter({});
        ListKinds::setImporter({});
        MaintenanceHub &hub = showHub();
        for (int k = 0; k < 4; ++k)
            for (auto a : {MaintenanceHub::Add, MaintenanceHub::Export, MaintenanceHub::Import}) {
                QTest::mouseClick(hub.button(k, a), Qt::LeftButton);
                QVERIFY(MaintenanceHub::isLoaded());
                // The hub also stays the front screen on the stage.
                QCOMPARE(Stage::instance().front(), &hub);
            }
    }

    void everyButtonIsInertDuringADemo_data()
    {
        QTest::addColumn<int>("flag");
        for (int k = 0; k < 4; ++k)
            QTest::newRow(qPrintable(kGameKinds[k])) << k;
    }
    void everyButtonIsInertDuringADemo()
    {
        QFETCH(int, flag);
        standIn(true, true);
        MaintenanceHub &hub = showHub();
        *demoFlag(flag) = true;
        for (GraphicalButton *b : hub.buttons()) {
            Common::strClickSound.clear();
            QTest::mouseClick(b, Qt::LeftButton);
            const QString name = b->objectName();
            // These four make no sound at all during a demo; every other button still clicks.
            const bool silent = name == "cmdExportSpell" || name == "cmdExportQuiz" ||
                                name == "cmdHelp" || name == "cmdMenu";
            QCOMPARE(Common::strClickSound.isEmpty(), silent);
            QVERIFY2(MaintenanceHub::isLoaded(), qPrintable(name));
        }
        QCOMPARE(opened, QStringList());
        QVERIFY(!ListSelectScreen::isLoaded());
        QVERIFY(!DeleteListScreen::isLoaded());
        QVERIFY(!MainMenu::isLoaded());
        QVERIFY(!HelpWindow::current());
        // A click during a demo sends nothing to the characters either.
        QCOMPARE(env->agents.callLines(), QStringList());
    }

    void activationWithoutADemoQueuesNothing()
    {
        // The characters are loaded but no demo flag is set, so showing the hub must queue no
        // character calls.
        loadCharacters();
        standIn(true, false);
        showHub();
        QCOMPARE(env->agents.callLines(), QStringList());
        QCOMPARE(opened, QStringList());
        QVERIFY(MaintenanceHub::isLoaded());
    }

    void guidedStep_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QSize>("stage");
        // Three stage sizes times four kinds give 12 rows; 840x580 matches the 840 design width.
        for (const QSize s : {QSize(840, 580), QSize(1024, 768), QSize(1920, 1080)})
            for (int k = 0; k < 4; ++k)
                QTest::addRow("%s %dx%d", qPrintable(kGameKinds[k]), s.width(), s.height())
                    << k << s;
    }
    void guidedStep()
    {
        QFETCH(int, kind);
        QFETCH(QSize, stage);
        loadCharacters();
        // The stage gets its size before the hub shows, so positions are measured against it.
        Stage::instance().setGeometry(QRect(QPoint(0, 0), stage));
        Stage::instance().show();
        standIn(true, false);
        QStringList callsAtShow;
        // Replaces this kind's creator from standIn with one that takes a snapshot when it runs,
        // during the demo and while the hub is still loaded: the character calls so far, plus
        // every button's rectangle in stage coordinates.
        ListKinds::setCreator(kWords[kind], [&] {
            opened << "creator:" + kWords[kind];
            hubLoadedWhenOpened = MaintenanceHub::isLoaded();
            callsAtShow = env->agents.callLines();
            // loaded() is valid here only because the hub unloads after the creator returns.
            const MaintenanceHub *hub = MaintenanceHub::loaded();
            m_otherColumns.clear();
            for (int k = 0; k < 4; ++k) {
                const QWidget *a = hub->button(k, MaintenanceHub::Add);
                m_addOnStage[k] = QRect(a->mapTo(&Stage::instance(), QPoint()), a->size());
                for (auto action : {MaintenanceHub::Edit, MaintenanceHub::Delete,
                                    MaintenanceHub::Export, MaintenanceHub::Import}) {
                    const QWidget *b = hub->button(k, action);
                    m_otherColumns << QRect(b->mapTo(&Stage::instance(), QPoint()), b->size());
                }
            }
        });
        // The game kind and its demo flag together choose which Add button the demo points at.
        Common::strGameKind = kGameKinds[kind];
        *demoFlag(kind) = true;

        showHub();

        // Genie stands level with the kind's Add button, her middle on its middle, so that her
        // gesture at its middle points along the kind's row; she covers no button of another
        // column (Edit, Delete, Export, Import) at any size.
        const QStringList lines = {"Click the Add Spelling List button.",
                                   "Click the Add Quiz button.", "Click the Add Math List button.",
                                   "Click the Add Lesson button."};
        // Seven calls: Speak, Play Idle1_1, MoveTo, GestureAt, Speak, DoMagic1, DoMagic2.
        QCOMPARE(callsAtShow.size(), 7);
        QCOMPARE(callsAtShow.mid(0, 2),
                 (QStringList{"Genie:Speak:This is the list menu. You can add, edit or delete "
                              "math lists, spelling lists, multiple choice quizzes and lessons "
                              "from here.",
                              "Genie:Play:Idle1_1"}));
        QCOMPARE(callsAtShow.mid(4), (QStringList{"Genie:Speak:" + lines[kind],
                                                  "Genie:Play:DoMagic1", "Genie:Play:DoMagic2"}));
        const QRect add(m_addOnStage[kind]);
        QVERIFY(callsAtShow[2].startsWith("Genie:MoveTo:"));
        // mid(13) skips "Genie:MoveTo:", leaving "x,y" for the top-left of her 256 by 256 frame.
        const QStringList xy = callsAtShow[2].mid(13).split(',');
        const QRect genie(xy[0].toInt(), xy[1].toInt(), 256, 256);
        // QRect's center for height 256 is top + 127, so an Add button centred at y = 300 expects
        // a MoveTo y near 173; one pixel is allowed for rounding.
        QVERIFY2(qAbs(genie.center().y() - add.center().y()) <= 1, qPrintable(callsAtShow[2]));
        QVERIFY(callsAtShow[3].startsWith("Genie:GestureAt:"));
        const QStringList at = callsAtShow[3].mid(16).split(',');
        // mid(16) skips "Genie:GestureAt:"; the point may be up to two pixels, across both axes,
        // from the button's middle.
        QVERIFY2((QPoint(at[0].toInt(), at[1].toInt()) - add.center()).manhattanLength() <= 2,
                 qPrintable(callsAtShow[3]));
        QVERIFY(QRect(QPoint(0, 0), stage).contains(genie));
        for (const QRect &other : m_otherColumns)
            QVERIFY2(!genie.intersects(other), qPrintable(callsAtShow[2]));
        // Only at 1920 wide must she also keep clear of the Add button itself; on smaller stages
        // she may cover it.
        if (stage.width() >= 1920)
            QVERIFY(!genie.intersects(add));
        QCOMPARE(opened, QStringList{"creator:" + kWords[kind]});
        // The demonstration runs inside the creating screen's Show; the hub goes after it.
        QVERIFY(hubLoadedWhenOpened);
        // The hub is gone once Show returns.
        QVERIFY(!MaintenanceHub::isLoaded());
        // The last request, DoMagic2, is left in Common::objRequest as complete.
        QVERIFY(Common::objRequest && Common::objRequest->Status() == Request::Complete);
        QCOMPARE(env->dialogs.shown().size(), 0);
    }

    // The step waits for DoMagic2 only, and ends whatever becomes of it.
    void guidedStepWaitsForTheLastRequest_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("complete") << int(Request::Complete);
        QTest::newRow("failed") << int(Request::Failed);
        QTest::newRow("interrupted") << int(Request::Interrupted);
    }
    void guidedStepWaitsForTheLastRequest()
    {
        QFETCH(int, status);
        loadCharacters();
        standIn(true, false);
        // In manual mode, requests stay open until the test finishes them.
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        Common::strGameKind = QStringLiteral("Quiz");
        Common::boolQuizDemo = true;
        // Everything is queued at once; the screen does not come up before the last ends.
        bool openedEarly = false;
        int step = 0;
        QTimer poll;
        poll.setInterval(1);
        // On the tick where all seven are queued, the first six are finished; on the next tick,
        // the test records whether the creator has run yet, then ends DoMagic2 with the row's
        // status and stops polling.
        connect(&poll, &QTimer::timeout, this, [&] {
            const auto open = env->agents.openRequests();
            if (step == 0 && open.size() == 7) {
                for (int i = 0; i < 6; ++i)
                    env->agents.finish(open[i]);
                step = 1;
            } else if (step == 1) {
                openedEarly = !opened.isEmpty();
                env->agents.finish(open.last(), status);
                step = 2;
                poll.stop();
            }
        });
        poll.start();
        // The timer can only fire inside an event loop run by Show, so step is already 2 when Show
        // returns.
        showHub();
        QCOMPARE(step, 2);
        QVERIFY(!openedEarly);
        QCOMPARE(opened, QStringList{"creator:Quiz"});
        QVERIFY(!MaintenanceHub::isLoaded());
    }

    void programEndingDuringTheStepOpensNothing()
    {
        loadCharacters();
        standIn(true, false);
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        Common::strGameKind = QStringLiteral("Math");
        Common::boolMathDemo = true;
        QTimer poll;
        poll.setInterval(1);
        connect(&poll, &QTimer::timeout, this, [&] {
            if (env->agents.openRequests().size() == 7) {
                poll.stop();
                // The program ends while all seven requests are still open.
                EndProgram();
            }
        });
        poll.start();
        showHub();
        QVERIFY(env->programEnded());
        // Ending the program during the step means the creator never runs.
        QCOMPARE(opened, QStringList());
    }

    // Without the characters the creating screen opens straight away.
    void guidedStepWithoutCharacters()
    {
        // loadCharacters is not called, so there is no Genie to speak.
        standIn(true, false);
        Common::strGameKind = QStringLiteral("Lesson");
        Common::boolLessonDemo = true;
        showHub();
        QCOMPARE(opened, QStringList{"creator:Lesson"});
        QVERIFY(!MaintenanceHub::isLoaded());
        QCOMPARE(env->dialogs.shown().size(), 0);
    }

    // A demo whose creating screen is not built yet ends at the hub, which is usable again.
    void guidedStepEndsTheDemoWhenTheScreenIsMissing()
    {
        // The spelling creator is emptied while its demo flag is set.
        ListKinds::setCreator(QStringLiteral("Spell"), {});
        loadCharacters();
        Common::strGameKind = QStringLiteral("Spelling");
        Common::boolSpellDemo = true;
        MaintenanceHub &hub = showHub();
        QVERIFY(!GuidedDemo::isRunning());
        QVERIFY(MaintenanceHub::isLoaded());
        QCOMPARE(Stage::instance().front(), &hub);
        // The demo ends before any character call is queued.
        QCOMPARE(env->agents.callLines(), QStringList());
        // After the demo ends, the buttons work again, so Edit opens the list picker.
        QTest::mouseClick(hub.cmdEditSpell, Qt::LeftButton);
        QVERIFY(ListSelectScreen::isLoaded());
    }

    void helpStaysAndLeavingClosesIt()
    {
        MaintenanceHub &hub = showHub();
        QTest::mouseClick(hub.cmdHelp, Qt::LeftButton);
        QVERIFY(HelpWindow::current());
        QCOMPARE(HelpWindow::current()->currentTopic(), MaintenanceHub::helpTopic());
        QVERIFY(MaintenanceHub::isLoaded());
        // Unloading the hub closes the help window it opened.
        hub.Unload();
        QVERIFY(!HelpWindow::current());
    }

    void terminateLetsTheCharactersGo()
    {
        loadCharacters();
        // A pending Play request is left in Common, to check that unloading the hub clears it.
        Common::objRequest = Common::character(Common::kGenie).Play(QStringLiteral("Wave"));
        showHub().Unload();
        // The release happens one event-loop turn after Unload.
        QTest::qWait(1);
        QVERIFY(!Common::objAgent);
        QVERIFY(!Common::objRequest);
    }

    void missingFacePictureLeavesThePlainLook()
    {
        // Without the bitmap, buttons keep their plain look and still work.
        QFile::remove(file("bBut.bmp"));
        MaintenanceHub &hub = showHub();
        for (GraphicalButton *b : hub.buttons())
            QVERIFY(!b->hasFace());
        QTest::mouseClick(hub.cmdEditQuiz, Qt::LeftButton);
        QVERIFY(ListSelectScreen::isLoaded());
    }

    void layoutKeepsEverythingButTheLeft_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void layoutKeepsEverythingButTheLeft()
    {
        QFETCH(QSize, screen);
        MaintenanceHub &hub = showHub();
        hub.resize(screen);
        // Only x is scaled to the screen width: at 1920 wide, sx is about 2.286, so a control
        // designed at x = 1500 twips (100 px) lands near x = 229.
        const double sx = screen.width() / 840.0;
        QList<QWidget *> controls;
        for (GraphicalButton *b : hub.buttons()) {
            controls << b;
            QVERIFY(b->hasFace());
        }
        controls << hub.lblTitle;
        for (QLabel *l : hub.lblColumn)
            controls << l;
        for (QLabel *l : hub.lblRow)
            controls << l;
        for (QWidget *w : controls) {
            const QRect twips = hub.scaler().designedRect(w);
            // Size and y come straight from design twips at 15 per pixel and are not scaled, e.g.
            // 450 twips gives 30 px.
            QCOMPARE(w->size(), QSize(qRound(twips.width() / 15.0), qRound(twips.height() / 15.0)));
            QCOMPARE(w->y(), qRound(twips.y() / 15.0));
            QCOMPARE(w->x(), qRound(twips.x() / 15.0 * sx));
            QVERIFY(QRect(QPoint(0, 0), screen).contains(w->geometry()));
            // Nothing overlaps anything else, and every text fits its control.
            for (QWidget *other : controls)
                if (other != w)
                    QVERIFY2(!w->geometry().intersects(other->geometry()),
                             qPrintable(w->objectName() + " and " + other->objectName()));
            // Every label's hinted height must fit, and its width must fit too unless it wraps
            // words.
            if (auto *l = qobject_cast<QLabel *>(w))
                QVERIFY2(l->sizeHint().height() <= l->height() &&
                             (l->wordWrap() || l->sizeHint().width() <= l->width()),
                         qPrintable(l->text()));
        }
        // Font sizes stay at their design values whatever the screen size.
        QCOMPARE(hub.cmdNewSpell->font().pointSizeF(), 14.25);
        QCOMPARE(hub.lblTitle->font().pointSizeF(), 21.75);
    }
};

QTEST_MAIN(TestHub)
#include "tst_MaintenanceHub.moc"
