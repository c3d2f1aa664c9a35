// The list chooser on the fake character engine, in a temporary program and data folder:
// every game kind's folder, heading and layout, the first-visit records and the introduction
// test, Genie's introduction word for word, the speech-failure box, the sample offer's Yes
// and No, the guided demo's start, Next and its messages, picker mode, and bad input (a
// missing folder, 10,000 files, odd names, a damaged registry store).

#include "support/TestEnv.h"

#include "core/Common.h"
#include "lessons/LessonCreator.h"
#include "lessons/LessonEditor.h"
#include "lessons/LessonPlayer.h"
#include "menu/MainMenu.h"
#include "platform/files/AppPaths.h"
#include "platform/help/HtmlHelp.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Stage.h"
#include "play/ChooserKind.h"
#include "play/GameScreen.h"
#include "play/ListChooser.h"
#include "play/PlayerNamesScreen.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// A round that asks nothing, so a test can follow the road onto the game screen and stop.
class SilentRound : public GameRound
{
public:
    using GameRound::GameRound;
    // Every method is overridden with a fixed answer or an empty body, so the round needs no list
    // file and puts no question to the player once the game screen opens.
    const RewardColumn &column() const override { return RewardColumn::of(RoundKind::Math); }
    // The path argument is ignored; whatever file the game asks for, the round gets this one entry
    // back.
    QStringList readList(const QString &) override { return {QStringLiteral("1+1_2@")}; }
    void startFirstQuestion() override {}
    void go() override {}
};

} // namespace

namespace {

// The program key's path under HKEY_LOCAL_MACHINE. makeKey creates it here, and the tests read and
// write its records through ListChooser's machine-value calls using the same path.
const char *const kKey = "Software\\Tavrick\\Brackenloom";

// The offer's closing words for spelling as Genie is asked to say them. The pause and emphasis
// tags stay in as literal backslash text, and genieIntroducesEachKind compares the whole Speak
// call against this string character by character.
const QString kSpellOffer = QStringLiteral(
    "If you'd like me to show you how to do this, click the button called:\\pau=200\\ Demo of "
    "how to Make a List.\\pau=200\\ Otherwise, choose a spelling list by clicking on the name "
    "of the list,\\pau=200\\ then click the \\emp\\Next button.");
// The same offer for quizzes. Only the nouns differ from the spelling text, so the two rows must
// not share one string.
const QString kQuizOffer = QStringLiteral(
    "If you'd like me to show you how to do this, click the button called:\\pau=200\\ Demo of "
    "how to Make a List.\\pau=200\\ Otherwise, choose a quiz by clicking on the name of the "
    "quiz,\\pau=200\\ then click the \\emp\\Next button.");

// Reads a whole file so a before-and-after comparison can be made. A file that cannot be opened
// gives a fixed marker rather than an empty array, so a missing store and an empty store compare
// as different.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The addresses of Common's four demo flags in the order spelling, quiz, math, lesson.
// sampleOfferYesStartsTheGuidedDemo indexes this array by its flag column, so 2 is the math flag
// and 3 the lesson flag.
bool *demoFlags[] = {&Common::boolSpellDemo, &Common::boolQuizDemo, &Common::boolMathDemo,
                     &Common::boolLessonDemo};

// True as soon as any flag is set. Tests call it after a demo or an offer to check that no flag
// was left on.
bool anyDemo()
{
    for (bool *f : demoFlags)
        if (*f)
            return true;
    return false;
}

} // namespace

// Each test slot gets a fresh fake environment and temporary folder from init, and cleanup tears
// them down, so no chooser, record or folder setting carries over from one test to the next.
class TestChooser : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // The temporary folder is both the program folder and the data path. Resetting it in cleanup
    // deletes every list, help page and registry store made inside it.
    std::unique_ptr<QTemporaryDir> dir;

    // Joins a path relative to the temporary folder onto its root.
    QString data(const QString &rel) const { return dir->filePath(rel); }

    // Creates the folder along with any missing parents, then writes each name as a file. If a
    // file cannot be created, QVERIFY2 fails the test with that name in the message, but it
    // returns only from this helper.
    void makeFiles(const QString &folder, const QStringList &names)
    {
        QDir(dir->path()).mkpath(folder);
        for (const QString &n : names) {
            QFile f(data(folder + "/" + n));
            QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(n));
            // Every file gets the same one-line content; the tests look only at the names the
            // chooser lists.
            f.write("word_word_\r\n");
        }
    }

    // The program key, with the records given ("" leaves a value out).
    void makeKey(const QString &spelling, const QString &quiz)
    {
        HKEY h = 0;
        // RegCreateKeyExA also opens the key if it already exists. On failure the comparison ends
        // the helper before any value is written.
        QCOMPARE(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                 &h, nullptr),
                 ERROR_SUCCESS);
        // Each record is written on its own, so a test can give one kind a record and leave the
        // other kind's value missing.
        const QList<QPair<const char *, QString>> values = {{"SpellingDemoPlayed", spelling},
                                                            {"QuizDemoPlayed", quiz}};
        for (const auto &[name, value] : values) {
            if (value.isEmpty())
                continue;
            // REG_SZ data carries its terminating null, so one zero byte is appended and counted
            // in the size: "Y" is stored as two bytes.
            const QByteArray bytes = value.toLatin1() + '\0';
            QCOMPARE(RegSetValueExA(h, name, 0, REG_SZ,
                                    reinterpret_cast<const BYTE *>(bytes.constData()),
                                    DWORD(bytes.size())),
                     ERROR_SUCCESS);
        }
        RegCloseKey(h);
    }

    // The game kind is set before Show, because the heading, folder and buttons shown differ with
    // Common::strGameKind. The singleton is returned so the caller can reach its controls
    // directly.
    ListChooser &open(const QString &kind)
    {
        Common::strGameKind = kind;
        ListChooser &c = ListChooser::instance();
        c.Show();
        return c;
    }

    // Keeps only Genie's lines from the fake engine's call log and drops its Load calls. That way
    // the expected sequences start at Show whatever the loading logged.
    QStringList genieCalls() const
    {
        QStringList out;
        for (const QString &l : env->agents.callLines())
            if (l.startsWith("Genie:") && !l.startsWith("Genie:Load"))
                out << l;
        return out;
    }

    // An introduction is recognised by its opening line alone; every introduction in
    // genieIntroducesEachKind starts with this Speak call.
    bool introduced() const { return genieCalls().contains("Genie:Speak:Hi there."); }

private Q_SLOTS:
    void init()
    {
        // The order matters: the fake environment first, then the globals reset, then the
        // temporary folder, which is installed as both the program folder and the data path.
        env = std::make_unique<TestEnv>();
        Common::reset();
        dir = std::make_unique<QTemporaryDir>();
        AppPaths::setProgramFolder(dir->path());
        // The button bitmap is copied from the asset folder named by QUORBEL_ASSETS into the
        // program folder; the copy's result is not checked.
        QFile::copy(qEnvironmentVariable("QUORBEL_ASSETS") + "/bBut.bmp", data("bBut.bmp"));
        Common::strDataPath = dir->path();
        QDir(dir->path()).mkdir("help");
        // A one-page help folder, so the Help button has a "Playing the Game.htm" topic to open in
        // backMenuAndHelp.
        QFile help(data("help/Playing the Game.htm"));
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.write("<html><body>Playing</body></html>");
        help.close();
        HelpFiles::setFolder(data("help"));
    }

    void cleanup()
    {
        // Lesson screens and help windows go first while the fake environment still exists. The
        // one-millisecond wait lets queued deletions run before registry handles are closed, and
        // the folder goes last, after the path settings are cleared.
        LessonCreator::unloadInstance();
        LessonEditor::unloadInstance();
        HtmlHelpCloseAll();
        env.reset();
        QTest::qWait(1);
        Registry::closeAllHandles();
        Common::reset();
        HelpFiles::setFolder({});
        AppPaths::setProgramFolder({});
        dir.reset();
    }

    void introductionTest_data()
    {
        QTest::addColumn<QString>("kind");
        // A row's record is "" for a key without the value, "Y" for a visit already recorded, or
        // any other text, which is tested as not visited.
        QTest::addColumn<QString>("record"); // the kind's record; "<no key>": no program key
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("runs");
        const QStringList two{"week one", "week two"};
        QTest::newRow("spelling, first visit") << "Spelling"
                                               << "" << two << true;
        QTest::newRow("spelling, visited") << "Spelling"
                                           << "Y" << two << false;
        // Only an exact capital Y counts as visited; a lowercase y still gets the introduction.
        QTest::newRow("spelling, record not exactly Y") << "Spelling"
                                                        << "y" << two << true;
        // An empty list folder does not stop the introduction on a first visit.
        QTest::newRow("spelling, empty folder, first") << "Spelling"
                                                       << "" << QStringList{} << true;
        QTest::newRow("spelling, no key") << "Spelling"
                                          << "<no key>" << two << true;
        // With the Y record set, a spelling folder holding only "Sample Lesson" still gets the
        // introduction.
        QTest::newRow("spelling, visited, only Sample Lesson")
            << "Spelling"
            << "Y" << QStringList{"Sample Lesson"} << true;
        QTest::newRow("quiz, first visit") << "Quiz"
                                           << "" << two << true;
        QTest::newRow("quiz, visited") << "Quiz"
                                       << "Y" << two << false;
        // Math and lesson have no record in these rows. Whether the introduction runs depends on
        // the folder holding exactly one file named after the sample, in that exact case.
        QTest::newRow("math, only the sample") << "Math"
                                               << "" << QStringList{"Sample Math Quiz"} << true;
        QTest::newRow("math, sample and another")
            << "Math"
            << "" << QStringList{"Sample Math Quiz", "tables"} << false;
        QTest::newRow("math, sample named in other case")
            << "Math"
            << "" << QStringList{"sample math quiz"} << false;
        QTest::newRow("math, one other file") << "Math"
                                              << "" << QStringList{"tables"} << false;
        QTest::newRow("lesson, only the sample") << "Lesson"
                                                 << "" << QStringList{"Sample Lesson"} << true;
        // Picker modes, whose kinds start with Add Lesson or Edit Lesson, never introduce, even
        // with a lone sample or without the key.
        QTest::newRow("picker, only the sample") << "Edit Lesson - Math"
                                                 << "" << QStringList{"Sample Math Quiz"} << false;
        QTest::newRow("picker spelling, no key") << "Add Lesson - Spelling"
                                                 << "<no key>" << two << false;
    }
    void introductionTest()
    {
        QFETCH(QString, kind);
        QFETCH(QString, record);
        QFETCH(QStringList, files);
        QFETCH(bool, runs);
        // ChooserKind::of gives the folder the kind lists and the name of its record, which is
        // empty for kinds without one.
        const ChooserKind k = ChooserKind::of(kind);
        makeFiles(k.folder, files);
        if (record != "<no key>")
            makeKey(kind == "Quiz" ? "" : record, kind == "Quiz" ? record : "");
        // A snapshot of the registry store before the visit, so the keyless rows can prove that
        // nothing was written.
        const QByteArray storeBefore = bytesOf(Registry::storePath());

        // A queued answer for the first message box. Rows whose folder holds a lone sample play it
        // with this answer; rows that show no box leave it unused.
        env->dialogs.answerMsgBox(vbNo); // a sample offer plays the sample
        ListChooser &c = open(kind);
        QCOMPARE(introduced(), runs);
        QCOMPARE(c.fileNames(), files);
        if (record == "<no key>") {
            // Nothing is stored without the key, so the next visit is a first visit again.
            QCOMPARE(bytesOf(Registry::storePath()), storeBefore);
            // Unload followed by the short wait lets the old chooser be destroyed, so the next
            // open builds a new one and reads the state afresh.
            c.Unload();
            QTest::qWait(1);
            env->agents.clearCalls();
            open(kind);
            QCOMPARE(introduced(), runs);
        } else if (!k.record.isEmpty()) {
            // Whatever the row held, the record reads Y after the visit: "" and "y" are replaced
            // with Y, and Y stays as it is. Kinds with no record name skip this check.
            QCOMPARE(ListChooser::GetMachineValue(kKey, k.record),
                     record.isEmpty() || record != "Y" ? QStringLiteral("Y") : record);
        }
        if (!runs) { // no introduction: the buttons are there at once
            // The screen open now (a second visit made a new one).
            ListChooser &now = ListChooser::instance();
            QVERIFY(now.cmdNext->isEnabled());
            // The demo button shows only for spelling and quiz, including when they open without
            // an introduction.
            QCOMPARE(now.cmdDemo->isVisible(), kind == "Spelling" || kind == "Quiz");
            // With no introduction, no box of any kind is shown.
            QVERIFY(env->dialogs.prompts().isEmpty());
        }
    }

    void recordIsWrittenBeforeGenieSpeaks()
    {
        makeFiles("Lists", {"week one"});
        makeKey("", "");
        // In manual mode each character action waits until finishAll releases it, so the timer
        // below sets the pace of the introduction.
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        QString seen;
        QStringList callsThen;
        QTimer pump;
        // open does not return until the introduction is over, so the checks run from this timer
        // as it fires in the meantime.
        connect(&pump, &QTimer::timeout, this, [&] {
            // Look once Genie has been asked to speak, whatever the timer's pace.
            if (seen.isEmpty() && genieCalls().contains("Genie:Speak:Hi there.")) {
                // The record is read at the first tick after Genie was asked to say hello, so
                // reading Y proves the record was written before the speech began.
                seen = ListChooser::GetMachineValue(kKey, "SpellingDemoPlayed");
                // The calls seen at that moment must end with the Speak call, so no other Genie
                // call followed it.
                callsThen = genieCalls();
                // While Genie speaks, the buttons are off and a double click does nothing.
                ListChooser &c = *ListChooser::loaded();
                QVERIFY(!c.cmdNext->isEnabled());
                QVERIFY(!c.cmdBack->isEnabled());
                // Selecting a row updates the message even while the buttons are disabled.
                c.File2->item(0)->setSelected(true);
                QCOMPARE(c.lblmsg->text(),
                         QStringLiteral("You have selected week one. Click Next to continue."));
                // The double-click signal is emitted directly; the chooser must still be loaded
                // afterwards, so a double click starts nothing during the speech.
                emit c.File2->itemDoubleClicked(c.File2->item(0));
                QVERIFY(ListChooser::isLoaded());
            }
            // Every tick releases whatever action is pending, so the introduction runs through to
            // its end.
            env->agents.finishAll();
        });
        pump.start(5);
        ListChooser &c = open("Spelling");
        pump.stop();
        QCOMPARE(seen, QStringLiteral("Y"));
        QCOMPARE(callsThen.last(), QStringLiteral("Genie:Speak:Hi there."));
        // Once the introduction ends, Next and Demo are enabled again.
        QVERIFY(c.cmdNext->isEnabled());
        QVERIFY(c.cmdDemo->isEnabled());
    }

    void genieIntroducesEachKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("lines"); // after Show, Hi there and the gesture
        QTest::newRow("Spelling")
            << "Spelling" << QStringList{"week one", "week two"}
            << QStringList{
                   "Genie:Speak:You can see there are some spelling lists here already.",
                   "Genie:Play:Explain",
                   "Genie:Speak:But you can also make your \\emp\\own spelling lists! It's very "
                   "easy to create a list containing all of the weeks spelling words from school.",
                   "Genie:Play:Pleased", "Genie:Speak:" + kSpellOffer};
        QTest::newRow("Quiz") << "Quiz" << QStringList{"capitals"}
                              << QStringList{
                                     "Genie:Speak:You can see there are some quizzes here already.",
                                     "Genie:Play:Explain",
                                     "Genie:Speak:But you can also make your \\emp\\own quizzes!",
                                     "Genie:Speak:It's very easy to create a quiz containing "
                                     "math, history, or geography questions, in fact questions "
                                     "on any subject at all.",
                                     "Genie:Play:Pleased",
                                     "Genie:Speak:" + kQuizOffer};
        QTest::newRow("Math")
            << "Math" << QStringList{"Sample Math Quiz"}
            << QStringList{"Genie:Speak:You can see there is only one quiz here.",
                           "Genie:Play:Explain",
                           "Genie:Speak:That's because you get to make your own math quizzes!",
                           "Genie:Speak:It's very easy to create a quiz containing math "
                           "homework, revision questions, times tables, or whatever math "
                           "questions you want!",
                           "Genie:Play:Pleased",
                           "Genie:Speak:If you'd like me to show you how to do this, click the "
                           "yes button. Otherwise, click No, and I'll start the sample game for "
                           "you."};
        QTest::newRow("Lesson")
            << "Lesson" << QStringList{"Sample Lesson"}
            << QStringList{"Genie:Speak:You can see there is only one lesson here.",
                           "Genie:Play:Explain",
                           "Genie:Speak:That's because you get to make your own lessons!",
                           "Genie:Speak:You can create animated lessons containing speech, "
                           "pictures, videos, facts, references and more!",
                           "Genie:Play:Pleased",
                           "Genie:Speak:If you'd like me to show you how to do this, click the "
                           "yes button. Otherwise, click No, and I'll start the sample lesson "
                           "for you."};
    }
    void genieIntroducesEachKind()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, files);
        QFETCH(QStringList, lines);
        makeFiles(ChooserKind::of(kind).folder, files);
        makeKey("", "");
        env->dialogs.answerMsgBox(vbNo);
        // This factory makes a sample math game open on a SilentRound. It is cleared as soon as
        // open returns, so other tests use the normal factory.
        GameRound::setFactory([](const QString &, GameScreen &s) -> std::unique_ptr<GameRound> {
            return std::make_unique<SilentRound>(s);
        });
        ListChooser &c = open(kind);
        GameRound::setFactory({});
        // The point Genie gestures at, in stage coordinates. The third expected call is built from
        // it.
        const QPoint at = c.listPointOnStage();
        QStringList expected{"Genie:Show:", "Genie:Speak:Hi there.",
                             QStringLiteral("Genie:GestureAt:%1,%2").arg(at.x()).arg(at.y())};
        expected += lines;
        // No on the sample offer starts the game, whose own calls follow.
        QCOMPARE(genieCalls().mid(0, expected.size()), expected);

        const bool sample = kind == "Math" || kind == "Lesson";
        if (!sample) {
            QVERIFY(env->dialogs.prompts().isEmpty());
            return;
        }
        // The sample offer; No plays the only file at once. The sample lesson of this test is
        // no lesson, which the lesson player refuses with a box of its own.
        QCOMPARE(env->dialogs.shown().size(), kind == "Lesson" ? 2 : 1);
        if (kind == "Lesson")
            QVERIFY(env->dialogs.shown()[1].prompt.contains("The lesson \"Sample Lesson\""));
        QCOMPARE(env->dialogs.shown()[0].prompt, ChooserKind::sampleOfferPrompt());
        QCOMPARE(env->dialogs.shown()[0].title,
                 QStringLiteral("Light my way to this new and fascinating knowledge"));
        // The low three bits of the style hold the button set, so masking with 7 isolates Yes/No
        // from the icon and default-button bits.
        QCOMPARE(env->dialogs.shown()[0].style & 7, int(vbYesNo));
        QVERIFY(!ListChooser::isLoaded());
        QCOMPARE(Common::strListName, files.first());
        // The list path joins folder and name with backslashes, so the expected value is built the
        // same way.
        QCOMPARE(Common::strListPath,
                 dir->path() + "\\" + ChooserKind::of(kind).folder + "\\" + files.first());
        // Answering No plays the sample without setting any demo flag.
        QVERIFY(!anyDemo());
        // The sample math quiz or the sample lesson is played at once.
        QCOMPARE(GameScreen::isLoaded(), kind == "Math");
        QCOMPARE(LessonPlayer::isLoaded(), kind == "Lesson");
        if (kind == "Math")
            GameScreen::instance().Unload();
        else
            LessonPlayer::instance().Unload();
    }

    void speechFailureGoesToTheMenu()
    {
        makeFiles("QList", {"capitals"});
        makeKey("", "");
        // Only the first Speak call fails, so a later visit can speak normally.
        env->agents.failAction("Speak", 1);
        Common::boolMenuReady = true; // the menu did its start work earlier in the run
        open("Quiz");
        const QString text = Dialogs::speechFailureText(Dialogs::SpeechFailureVariant::Chooser);
        // Exactly one box is shown, with the chooser's variant of the speech failure text.
        QCOMPARE(env->dialogs.prompts(), QStringList{text});
        QVERIFY(text.startsWith("An error has occurred. There are two possible causes for this "
                                "problem.\r\n1. The most likely cause is that the "
                                "installation didn't complete properly"));
        // The text's second numbered cause follows the first directly, and no blank line appears
        // anywhere in it.
        QVERIFY(text.contains("copied from another computer.2. If the above does not work"));
        QVERIFY(!text.contains("\r\n\r\n"));
        // A speech failure closes the chooser and opens the main menu.
        QVERIFY(!ListChooser::isLoaded());
        QVERIFY(MainMenu::isLoaded());
        // The failure came with Hi there, before any gesture was made.
        QVERIFY(!genieCalls().join('\n').contains("GestureAt"));
        // The record was written first, so the next visit is quiet.
        env->dialogs.clear();
        env->agents.clearCalls();
        open("Quiz");
        QVERIFY(!introduced());
    }

    void sampleOfferYesStartsTheGuidedDemo_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("flag");
        // The flag column indexes demoFlags: 2 is the math demo flag, 3 the lesson demo flag.
        QTest::newRow("math") << "Math"
                              << "MathList"
                              << "Sample Math Quiz" << 2;
        QTest::newRow("lesson") << "Lesson"
                                << "Lessons"
                                << "Sample Lesson" << 3;
    }
    void sampleOfferYesStartsTheGuidedDemo()
    {
        QFETCH(QString, kind);
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(int, flag);
        makeFiles(folder, {file});
        Common::boolMenuReady = true; // the menu did its start work earlier in the run
        // What the demo flags and the chooser look like when the menu takes its step.
        bool flagAtMenu = false;
        bool chooserVisibleAtMenu = true;
        QTimer watch;
        // Polls every millisecond for the first moment the main menu is loaded while the kind's
        // demo flag is set, and records whether the chooser was still showing then.
        connect(&watch, &QTimer::timeout, this, [&] {
            if (MainMenu::isLoaded() && !flagAtMenu && *demoFlags[flag]) {
                flagAtMenu = true;
                chooserVisibleAtMenu =
                    ListChooser::isLoaded() && ListChooser::loaded()->isVisible();
            }
        });
        watch.start(1);
        // Yes to the sample offer starts the guided demo instead of the sample.
        env->dialogs.answerMsgBox(vbYes);
        open(kind);
        watch.stop();
        const QStringList calls = genieCalls();
        const int at = calls.indexOf("Genie:Speak:OK. First I'll take you back to the Main Menu.");
        // The index must be above zero, so the announcement is not Genie's first call: the
        // introduction came before it.
        QVERIFY(at > 0);
        // The two magic animations follow the announcement immediately, in this order.
        QCOMPARE(calls.mid(at + 1, 2), (QStringList{"Genie:Play:DoMagic1", "Genie:Play:DoMagic2"}));
        QVERIFY(flagAtMenu);
        // The chooser is hidden or gone by the time the menu takes its step.
        QVERIFY(!chooserVisibleAtMenu);
        // The demo cannot reach a creating screen yet: it ends, the flags are cleared and no
        // hidden chooser is left behind.
        QTest::qWait(20);
        QVERIFY(!anyDemo());
        QVERIFY(!ListChooser::isLoaded());
        // After the demo ends, the stage still has a screen in front.
        QVERIFY(Stage::instance().front());
    }

    void demoButtonFindsGenieWhenTheCharactersAreGone()
    {
        makeFiles("Lists", {"week one"});
        // Both records are Y, so there is no introduction and the characters are never loaded on
        // this visit, which the next checks confirm.
        makeKey("Y", "Y");
        Common::boolMenuReady = true;
        ListChooser &c = open("Spelling");
        QVERIFY(!introduced());
        QVERIFY(!Common::objCharacters[Common::kGenie]);
        QVERIFY(c.cmdDemo->isVisible() && c.cmdDemo->isEnabled());
        // The demo button is the default button.
        QTest::keyClick(c.File2, Qt::Key_Return);
        QVERIFY(
            genieCalls().contains("Genie:Speak:OK. First I'll take you back to the Main Menu."));
        QVERIFY(env->dialogs.prompts().isEmpty()); // no error 91
        QTest::qWait(20);
        // With no creating screen to reach, the demo ends, its flags are cleared and the chooser
        // is unloaded.
        QVERIFY(!anyDemo());
        QVERIFY(!ListChooser::isLoaded());
    }

    // A character whose files are missing or damaged: the chooser, binding its own control on
    // a first visit, says so once, naming the file; after No it goes on without the
    // characters, and what needed one is left out without a box of its own (no error 91), the
    // buttons free at the end.
    void aCharacterThatCannotBeLoadedGivesOneBox_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("Genie, the one who speaks") << "Genie.acs";
        QTest::newRow("Merlin, the first loaded") << "Merlin.acs";
    }
    void aCharacterThatCannotBeLoadedGivesOneBox()
    {
        QFETCH(QString, missing);
        makeFiles("Lists", {"week one"});
        makeKey("", "");
        Common::boolMenuReady = true;
        // Loading the named character file fails as if the file were absent.
        env->agents.setMissingFiles({missing});
        env->dialogs.answerMsgBox(vbNo);
        ListChooser &c = open("Spelling");
        // Exactly one box is shown, naming the missing file inside the standard error text for a
        // character that cannot be found.
        QCOMPARE(env->dialogs.prompts(),
                 QStringList{Dialogs::standardErrorText(
                     AgentError::CharacterNotFound,
                     Common::CharacterFilesMissingText("The character file could not be found: " +
                                                       missing))});
        // No on that box does not end the program; the chooser stays loaded without Genie.
        QVERIFY(!env->programEnded());
        QVERIFY(ListChooser::isLoaded());
        QVERIFY(!Common::objCharacters[Common::kGenie]);
        // All five buttons are enabled once the chooser has finished, with no introduction to wait
        // for.
        for (GraphicalButton *b : {c.cmdNext, c.cmdHelp, c.cmdMenu, c.cmdBack, c.cmdDemo})
            QVERIFY(b->isEnabled());
    }

    // A character's files are missing and the first box about them was answered No (go on
    // without the characters): that is the run's one question. On the road on, the lone
    // sample's offer, the game's start and any later load ask no more, however often a screen
    // tries again on its own control, which holds the characters loaded before the missing
    // one; the game, whose characters cannot speak, names the missing file, never the sound
    // card. Once the files are back, a load finds all three, each at its size.
    void missingCharacterFilesAskOncePerRun_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("Merlin, the first loaded") << "Merlin.acs";
        QTest::newRow("Genie, the second") << "Genie.acs";
        QTest::newRow("Peedy, the last") << "Peedy.acs";
    }
    void missingCharacterFilesAskOncePerRun()
    {
        QFETCH(QString, file);
        // A lone sample math quiz, so the offer comes up and No on it leads into the game.
        makeFiles("MathList", {"Sample Math Quiz"});
        makeKey("", "");
        Common::boolMenuReady = true;
        env->agents.setMissingFiles({file});
        const QString missing =
            Common::CharacterFilesMissingText("The character file could not be found: " + file);
        // Queued answers are used in order: the first goes to the characters' box, the second to
        // the offer.
        env->dialogs.answerMsgBox(vbNo); // the characters' box: go on without them
        env->dialogs.answerMsgBox(vbNo); // the offer: play the sample
        GameRound::setFactory([](const QString &, GameScreen &s) -> std::unique_ptr<GameRound> {
            return std::make_unique<SilentRound>(s);
        });
        open("Math");
        GameRound::setFactory({});
        // QTRY_VERIFY keeps processing events until the main menu appears. The game that No
        // started does not stay loaded, because its characters cannot speak.
        QTRY_VERIFY(MainMenu::isLoaded());
        QVERIFY(!GameScreen::isLoaded());
        // A later screen's loads of the characters, twice on its control, leave them out
        // without a box.
        QObject holder;
        // The control is parented to holder, so it is deleted when the test returns.
        Agent *control = Agent::create(&holder);
        // Each call points Common::objAgent at the same control and loads the characters inside
        // Form::statement. Both calls must return true and add no box.
        const auto load = [control] {
            return Form::statement([control] {
                Common::objAgent = control;
                Common::LoadCharacters();
            });
        };
        QVERIFY(load());
        QVERIFY(load());
        // Three prompts in all: the characters' error, the offer and the game's message naming the
        // missing file. The two later loads add nothing.
        QCOMPARE(env->dialogs.prompts(),
                 (QStringList{Dialogs::standardErrorText(AgentError::CharacterNotFound, missing),
                              ChooserKind::sampleOfferPrompt(), missing}));
        // The game's message is OK-only with an exclamation icon.
        QCOMPARE(env->dialogs.shown().last().style, int(vbOKOnly | vbExclamation));
        // The files put back: the same control finds all three, and a later failure to speak
        // is the sound's again.
        env->agents.setMissingFiles({});
        // With the files restored, the same control loads all three characters.
        QVERIFY(load());
        // The global is cleared so it does not keep pointing at the control, which is deleted with
        // holder when the test returns.
        Common::objAgent = nullptr;
        for (const QPointer<Character> &c : Common::objCharacters) {
            QVERIFY(c);
            QCOMPARE(c->Width(), 256);
        }
        // With the characters back, a speech failure gives the general speech text as a fourth
        // box, not the missing-file text.
        Common::SpeechFailure();
        QCOMPARE(env->dialogs.prompts().size(), 4);
        QCOMPARE(env->dialogs.prompts().last(), Dialogs::speechFailureText());
        QVERIFY(!env->programEnded());
        MainMenu::instance().Unload();
    }

    // Genie's files are missing (the run's one question answered No), and Yes to the lone
    // sample's offer cannot begin its demonstration: the chooser stays with its buttons
    // working, no other box is shown, and Next still plays the sample.
    void offerWithoutGenieLeavesTheChooserWorking()
    {
        makeFiles("MathList", {"Sample Math Quiz"});
        makeKey("", "");
        Common::boolMenuReady = true;
        env->agents.setMissingFiles({"Genie.acs"});
        // The queued answers are used in order: No to the characters' box, then Yes to the offer.
        env->dialogs.answerMsgBox(vbNo);  // the characters' box: go on without them
        env->dialogs.answerMsgBox(vbYes); // the offer: show how lists are made
        ListChooser &f = open("Math");
        // QTRY waits while events run until Next is enabled, since Yes cannot start a demo without
        // Genie.
        QTRY_VERIFY(f.cmdNext->isEnabled());
        QVERIFY(ListChooser::isLoaded() && !f.isHidden());
        for (GraphicalButton *b : {f.cmdHelp, f.cmdMenu, f.cmdBack, f.cmdDemo})
            QVERIFY(b->isEnabled());
        // Only two boxes are shown, and the last is the offer; the failed demo adds none.
        QCOMPARE(env->dialogs.prompts().size(), 2);
        QCOMPARE(env->dialogs.prompts().last(), ChooserKind::sampleOfferPrompt());
        // The failed demo leaves the math demo flag unset.
        QVERIFY(!Common::boolMathDemo);
        QVERIFY(!env->programEnded());
    }

    void gesturePointIsOnTheStage_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void gesturePointIsOnTheStage()
    {
        QFETCH(QSize, screen);
        makeFiles("MathList", {"Sample Math Quiz"});
        // The stage is up at that size before the chooser activates on it.
        Common::intNumPlayers = 1;
        PlayerNamesScreen::instance().Show();
        Stage::instance().setGeometry(QRect(QPoint(0, 0), screen));
        QCOMPARE(Stage::instance().size(), screen);
        env->dialogs.answerMsgBox(vbNo);
        open("Math");
        const double sx = screen.width() / 800.0, sy = screen.height() / 600.0;
        // Design positions are divided by 15 and scaled by the screen's ratio to 800x600. At
        // 1024x768 both ratios are 1.28, giving 504*1.28=645.12 → 645 and 40*1.28=51.2 → 51. At
        // 1920x1080 the ratios are 2.4 and 1.8, giving 1210 and 72, the list's top-left in
        // labelsAndButtonsKeepTheirSize.
        const QPoint expected(qRound(7560 / 15.0 * sx), qRound(600 / 15.0 * sy));
        // value(0) gives an empty string if no gesture was logged, and the size check on its two
        // parts then fails.
        const QString gesture = genieCalls().filter("GestureAt").value(0);
        const QStringList xy = gesture.section(':', 2).split(',');
        QCOMPARE(xy.size(), 2);
        const QPoint got(xy[0].toInt(), xy[1].toInt());
        // Up to two pixels of Manhattan distance are allowed, for rounding done in a different
        // order.
        QVERIFY2((got - expected).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(got.x()).arg(got.y())));
        QVERIFY(QRect(QPoint(0, 0), screen).contains(got));
    }

    void nextHandsOnTheSelectedFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("selected");
        const QString spell =
            QStringLiteral("Please choose a spelling list by clicking on the name of the list.");
        const QString quiz =
            QStringLiteral("Please choose a quiz by clicking on the name of the quiz.");
        const QString math =
            QStringLiteral("Please choose a Math Test by clicking on the name of the test.");
        const QString lesson =
            QStringLiteral("Please choose a lesson by clicking on the name of the lesson.");
        QTest::newRow("Spelling") << "Spelling"
                                  << "Lists" << spell
                                  << "You have selected b. Click Next to continue.";
        QTest::newRow("Quiz") << "Quiz"
                              << "QList" << quiz << "You have selected b. Click Next to continue.";
        QTest::newRow("Math") << "Math"
                              << "MathList" << math
                              << "You have selected b. Click Next to continue.";
        QTest::newRow("Lesson") << "Lesson"
                                << "Lessons" << lesson
                                << "You have selected b. Click OK to continue.";
        QTest::newRow("Add Lesson - Spelling")
            << "Add Lesson - Spelling"
            << "Lists" << spell << "You have selected b. Click Next to continue.";
        QTest::newRow("Edit Lesson - Quiz")
            << "Edit Lesson - Quiz"
            << "QList" << quiz << "You have selected b. Click Next to continue.";
        QTest::newRow("Add Lesson - Math")
            << "Add Lesson - Math"
            << "MathList" << math << "You have selected b. Click Next to continue.";
    }
    void nextHandsOnTheSelectedFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, folder);
        QFETCH(QString, message);
        QFETCH(QString, selected);
        makeFiles(folder, {"a", "b"});
        makeKey("Y", "Y");
        // Both lesson screens are loaded; the kind names the one that takes the quiz.
        LessonCreator::instance().lblQuiz->setText("none");
        LessonEditor::instance().lblQuiz->setText("none");
        ListChooser &c = open(kind);
        // Next with nothing selected shows the kind's prompt and leaves the chooser open.
        c.cmdNext->click();
        QCOMPARE(env->dialogs.prompts(), QStringList{message});
        QVERIFY(ListChooser::isLoaded());

        c.File2->item(1)->setSelected(true);
        // The lesson kind says OK rather than Next, matching its button text.
        QCOMPARE(c.lblmsg->text(), selected);
        c.cmdNext->click();
        QVERIFY(!ListChooser::isLoaded());
        QCOMPARE(Common::strListName, QStringLiteral("b"));
        QCOMPARE(Common::strListPath, dir->path() + "\\" + folder + "\\b");
        const bool picker = ChooserKind::isPicker(kind);
        const bool edit = kind.startsWith("Edit Lesson");
        QLabel *taker = edit ? LessonEditor::loaded()->lblQuiz : LessonCreator::loaded()->lblQuiz;
        QLabel *other = edit ? LessonCreator::loaded()->lblQuiz : LessonEditor::loaded()->lblQuiz;
        // Only picker kinds write the chosen name into a lesson screen's label. Playing kinds
        // leave both labels at "none".
        QCOMPARE(taker->text(), picker ? QStringLiteral("b") : QStringLiteral("none"));
        QCOMPARE(other->text(), QStringLiteral("none"));
        if (picker)
            QCOMPARE(taker->property("Tag").toString(), kind.section(' ', -1));
    }

    void headingAndLayoutByKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("next");
        QTest::newRow("Spelling") << "Spelling"
                                  << "Choose a spelling list"
                                  << "&Next";
        QTest::newRow("Quiz") << "Quiz"
                              << "Select a Quiz"
                              << "&Next";
        QTest::newRow("Math") << "Math"
                              << "Select a Math Test"
                              << "&Next";
        QTest::newRow("Lesson") << "Lesson"
                                << "Select a Lesson"
                                << "OK";
        QTest::newRow("Edit Lesson - Spelling") << "Edit Lesson - Spelling"
                                                << "Choose a spelling list"
                                                << "&Next";
        QTest::newRow("Add Lesson - Quiz") << "Add Lesson - Quiz"
                                           << "Select a Quiz"
                                           << "&Next";
        QTest::newRow("Edit Lesson - Math") << "Edit Lesson - Math"
                                            << "Select a Math Test"
                                            << "&Next";
    }
    void headingAndLayoutByKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, heading);
        QFETCH(QString, next);
        makeKey("Y", "Y");
        makeFiles(ChooserKind::of(kind).folder, {"a", "b"});
        ListChooser &c = open(kind);
        // The window caption is the same for every kind; only the heading changes.
        QCOMPARE(c.Caption(), QStringLiteral("Choose a List"));
        QCOMPARE(c.Label1->text(), heading);
        QCOMPARE(c.cmdNext->text(), next);
        const bool picker = ChooserKind::isPicker(kind);
        const bool lesson = kind == "Lesson";
        // Back shows only for playing kinds other than lesson, Menu for every non-picker kind, and
        // Cancel only for pickers.
        QCOMPARE(c.cmdBack->isVisible(), !picker && !lesson);
        QCOMPARE(c.cmdMenu->isVisible(), !picker);
        QCOMPARE(c.cmdCancel->isVisible(), picker);
        QCOMPARE(c.Label2->isVisible(), lesson);
        QCOMPARE(c.lblLessonLink->isVisible(), lesson);
        QCOMPARE(c.cmdDemo->isVisible(), kind == "Spelling" || kind == "Quiz");
        // Pickers open centred over the lesson screen; the other kinds fill the screen.
        QCOMPARE(c.placement(), picker ? Form::Placement::Centered : Form::Placement::FullScreen);
        if (lesson) { // Help where Main Menu was, Main Menu closed up to OK
            // These are left edges in design units: on the lesson chooser, Help sits at 3120 and
            // Menu moves up to 4440.
            QCOMPARE(c.scaler().designedRect(c.cmdHelp).left(), 3120);
            QCOMPARE(c.scaler().designedRect(c.cmdMenu).left(), 4440);
        }
        if (picker) { // Cancel: back to the editor with nothing chosen
            QLabel *quiz = kind.startsWith("Edit Lesson") ? LessonEditor::instance().lblQuiz
                                                          : LessonCreator::instance().lblQuiz;
            quiz->setText("none");
            c.File2->item(0)->setSelected(true);
            c.cmdCancel->click();
            QVERIFY(!ListChooser::isLoaded());
            // Cancel unloads the chooser without writing the selected name into the lesson
            // screen's label.
            QCOMPARE(quiz->text(), QStringLiteral("none"));
        }
    }

    // The lesson chooser's link opens the download page in a browser window of the game's.
    void downloadLinkOpensThePage()
    {
        makeKey("Y", "Y");
        makeFiles(ChooserKind::of("Lesson").folder, {"a", "b"});
        ListChooser &c = open("Lesson");
        env->browser.clearCalls();
        // The click goes to Label2, which the lesson layout shows together with lblLessonLink.
        QTest::mouseClick(c.Label2, Qt::LeftButton);
        // One browser window is created, made visible and sent to the download address, in that
        // order, and no box is shown.
        QCOMPARE(env->browser.callLines(),
                 (QStringList{"New:1", "Visible:1:true",
                              "Navigate:1:" + ListChooser::lessonDownloadAddress()}));
        QVERIFY(env->dialogs.shown().isEmpty());
    }

    void labelsAndButtonsKeepTheirSize()
    {
        makeKey("Y", "Y");
        makeFiles("Lists", {"a"});
        ListChooser &c = open("Spelling");
        // At 1920x1080 the horizontal ratio to 800 is 2.4 and the vertical ratio to 600 is 1.8.
        c.resize(1920, 1080);
        // Only their Left follows the screen; the list scales fully.
        QCOMPARE(c.cmdNext->geometry(), QRect(qRound(6000 / 15.0 * 2.4), 416, 81, 33));
        // The heading's font stays at 24 points at any size.
        QCOMPARE(c.Label1->font().pointSizeF(), 24.0);
        // The list scales fully: 504*2.4 → 1210, 40*1.8 = 72, 217*2.4 = 520.8 → 521 and 481*1.8 =
        // 865.8 → 866.
        QCOMPARE(c.File2->geometry(), QRect(qRound(7560 / 15.0 * 2.4), qRound(40 * 1.8),
                                            qRound(217 * 2.4), qRound(481 * 1.8)));
        QVERIFY(c.rect().contains(c.Shape1->geometry()));
    }

    void missingFolderGivesTheBoxAndAnEmptyList()
    {
        makeKey("", "");
        // No on the error box lets the chooser carry on without its folder.
        env->dialogs.answerMsgBox(vbNo); // the error box: go on
        ListChooser &c = open("Spelling");
        QCOMPARE(env->dialogs.shown().size(), 1);
        QCOMPARE(env->dialogs.shown()[0].title, QStringLiteral("Error Occurred"));
        // The prompt is checked only for the error number it contains.
        QVERIFY(env->dialogs.shown()[0].prompt.contains("76"));
        QCOMPARE(c.File2->count(), 0); // never the working folder's files
        QVERIFY(introduced());         // the activation went on
        // Next on the empty list gives the usual prompt to choose a list.
        c.cmdNext->click();
        QCOMPARE(
            env->dialogs.prompts().last(),
            QStringLiteral("Please choose a spelling list by clicking on the name of the list."));

        // Yes ends the program there.
        c.Unload();
        QTest::qWait(1);
        env->dialogs.clear();
        // Yes on the same box ends the program. The math folder was never made either, so it
        // raises the same error.
        env->dialogs.answerMsgBox(vbYes);
        open("Math");
        QVERIFY(env->programEnded());
    }

    void badInput_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("listed");
        const QString longName(250, QLatin1Char('n'));
        QTest::newRow("quotes and markup") << QStringList{"\"Best\" <b>words<b>", "it's", "a&b"}
                                           << QStringList{"\"Best\" <b>words<b>", "a&b", "it's"};
        QTest::newRow("250 characters") << QStringList{longName} << QStringList{longName};
        // A name with a backslash or a line break is left out; only "plain" is listed.
        QTest::newRow("separator or control character left out")
            << QStringList{"a\\b", "line\nbreak", "plain"} << QStringList{"plain"};
        QTest::newRow("hidden file left out")
            << QStringList{".hidden", "shown"} << QStringList{"shown"};
    }
    void badInput()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, listed);
        makeKey("Y", "Y");
        makeFiles("Lists", names);
        ListChooser &c = open("Spelling");
        QCOMPARE(c.fileNames(), listed);
        c.File2->item(0)->setSelected(true);
        // The message is plain text, so markup in a name shows literally instead of formatting the
        // label.
        QCOMPARE(c.lblmsg->textFormat(), Qt::PlainText);
        QCOMPARE(c.lblmsg->text(), "You have selected " + listed[0] + ". Click Next to continue.");
    }

    void tenThousandFiles()
    {
        makeKey("Y", "Y");
        QStringList names;
        for (int i = 0; i < 10000; ++i)
            names << QStringLiteral("list %1").arg(i, 5, 10, QLatin1Char('0'));
        makeFiles("Lists", names);
        ListChooser &c = open("Spelling");
        QCOMPARE(c.File2->count(), 10000);
        QCOMPARE(c.fileNames().last(), QStringLiteral("list 09999"));
    }

    void damagedRegistryGivesTheIntroductionEveryVisit()
    {
        makeFiles("Lists", {"a"});
        // The explicit length of 30 keeps every byte after the embedded null, which a literal read
        // up to the null would drop.
        const QByteArray damaged("\xff\xfe[HKEY_LOCAL_MACHINE\\Soft\0ware", 30);
        QFile f(Registry::storePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(damaged);
        f.close();
        // Both visits get the introduction, because the damaged store yields no record and none is
        // written into it.
        for (int visit = 0; visit < 2; ++visit) {
            env->agents.clearCalls();
            ListChooser &c = open("Spelling");
            QVERIFY(introduced());
            c.Unload();
            QTest::qWait(1);
        }
        // The damaged store is left byte for byte as it was, and no box reports it.
        QCOMPARE(bytesOf(Registry::storePath()), damaged);
        QVERIFY(env->dialogs.prompts().isEmpty());
    }

    void machineValues()
    {
        // Before makeKey runs there is no key, so reading gives an empty string.
        QCOMPARE(ListChooser::GetMachineValue(kKey, "SpellingDemoPlayed"), QString());
        ListChooser::SetMachineValue(kKey, "SpellingDemoPlayed", "Y", REG_SZ);
        // Setting a value without the key writes nothing and shows no box.
        QCOMPARE(ListChooser::GetMachineValue(kKey, "SpellingDemoPlayed"), QString()); // no key
        makeKey("", "");
        ListChooser::SetMachineValue(kKey, "SpellingDemoPlayed", "Y", REG_SZ);
        QCOMPARE(ListChooser::GetMachineValue(kKey, "SpellingDemoPlayed"), QStringLiteral("Y"));
        ListChooser::SetMachineValue(kKey, "Count", -42, REG_DWORD);
        // A REG_DWORD set to -42 reads back as the signed text "-42".
        QCOMPARE(ListChooser::GetMachineValue(kKey, "Count"), QStringLiteral("-42"));
        // A number that is not one: the error box, nothing written.
        ListChooser::SetMachineValue(kKey, "Count", "many", REG_DWORD);
        // The failed number conversion shows the single error box, and the earlier value is kept.
        QCOMPARE(env->dialogs.shown().size(), 1);
        QCOMPARE(env->dialogs.shown()[0].title, QStringLiteral("Error Occurred"));
        QCOMPARE(ListChooser::GetMachineValue(kKey, "Count"), QStringLiteral("-42"));
    }

    void backMenuAndHelp()
    {
        makeKey("Y", "Y");
        makeFiles("Lists", {"a"});
        // With two players set, Back is expected to land on the player names screen.
        Common::intNumPlayers = 2;
        ListChooser &c = open("Spelling");
        c.cmdHelp->click();
        QVERIFY(HelpWindow::current());
        QCOMPARE(HelpWindow::current()->currentTopic(), QStringLiteral("Playing the Game.htm"));
        // Back closes the open help window as well as the chooser.
        c.cmdBack->click();
        QVERIFY(!HelpWindow::current());
        QVERIFY(PlayerNamesScreen::isLoaded());
        QVERIFY(!ListChooser::isLoaded());
        // The player names screen is unloaded, so the Menu check starts from a new chooser alone.
        PlayerNamesScreen::unloadInstance();
        open("Spelling").cmdMenu->click();
        QVERIFY(MainMenu::isLoaded());
        QVERIFY(!ListChooser::isLoaded());
    }
};

// QTEST_MAIN supplies main for this test class. The moc include that follows brings in the
// meta-object code for the Q_OBJECT class defined in this file.
QTEST_MAIN(TestChooser)
#include "tst_chooser.moc"
