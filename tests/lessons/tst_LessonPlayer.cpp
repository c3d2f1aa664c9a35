// The lesson player on the fake character engine and clock: how speech rows become
// sentences, pauses and volume, actions, facts and their summary, references, a previewed
// section, the closing quiz hand-over, Close in the middle of a row, failed speech, and
// lessons that cannot be trusted.

#include "support/TestEnv.h"

#include "core/Common.h"
#include "core/LessonCipher.h"
#include "lessons/LessonFile.h"
#include "lessons/LessonPlayer.h"
#include "menu/MainMenu.h"
#include "platform/files/AppPaths.h"
#include "platform/media/MediaPlayer.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Stage.h"
#include "play/ListChooser.h"
#include "play/PlayerCountScreen.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <memory>

using Row = LessonFile::Row;
using Rows = QList<Row>;

class tst_LessonPlayer : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<QTemporaryDir> dir;

    QString lessonPath(const QString &name) const { return dir->filePath("Lessons/" + name); }

    void saveLesson(const Rows &rows, const LessonFile::Quiz &quiz = {})
    {
        LessonFile::save(lessonPath("Moon"), rows, quiz, LessonFile::CopyPolicy::Replace);
        choose("Moon");
    }
    void putPlain(const QByteArray &plain)
    {
        QFile f(lessonPath("Moon"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(LessonCipherKey::encrypt(plain));
        f.close();
        choose("Moon");
    }
    static void choose(const QString &name)
    {
        Common::strListPath = Common::strDataPath + "\\Lessons\\" + name;
        Common::strListName = name;
    }

    // Shows the player and lets it play until it has stopped or gone.
    LessonPlayer *play()
    {
        LessonPlayer &player = LessonPlayer::instance();
        QPointer<LessonPlayer> p(&player);
        player.Show();
        QTest::qWaitFor([&] { return !p || p->isUnloaded() || p->playEnded(); }, 5000);
        return p && !p->isUnloaded() ? p.data() : nullptr;
    }

    QStringList merlin(const QString &action) const
    {
        QStringList out;
        for (const AgentCall &c : env->agents.calls())
            if (c.character == "Merlin" && c.action == action)
                out << c.argument;
        return out;
    }
    QStringList merlinCalls() const
    {
        QStringList out;
        for (const AgentCall &c : env->agents.calls())
            if (c.character == "Merlin" && c.action != "Load")
                out << c.action + ":" + c.argument;
        return out;
    }

    // Manual requests are answered from inside the event loop, where the player waits.
    std::unique_ptr<QTimer> m_driver;
    void drive(const std::function<void(const RequestPtr &)> &onOpen)
    {
        m_driver = std::make_unique<QTimer>();
        QObject::connect(m_driver.get(), &QTimer::timeout, [this, onOpen] {
            for (const RequestPtr &r : env->agents.openRequests())
                onOpen(r);
        });
        m_driver->start(2);
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnv>();
        Common::reset();
        dir = std::make_unique<QTemporaryDir>();
        AppPaths::setProgramFolder(dir->path());
        for (const char *sub : {"Lists", "QList", "MathList", "Lessons"})
            QDir(dir->path()).mkdir(sub);
        Common::strDataPath = dir->path();
        // The menu that Close brings back reads its settings.
        QFile set(dir->filePath("Set"));
        QVERIFY(set.open(QIODevice::WriteOnly));
        set.write("No Intro\r\n\r\nlocal\r\n");
        set.close();
        env->clock.setSecondsSinceMidnight(36000.0);
    }

    void cleanup()
    {
        m_driver.reset();
        env.reset();
        QTest::qWait(1);
        Common::reset();
        AppPaths::setProgramFolder({});
        dir.reset();
    }

    // A speech row is spoken sentence by sentence; three sentences or more pause after each;
    // the first sentence is quieter over a clip than the rest.
    void speech_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QStringList>("sentences");
        QTest::addColumn<bool>("pauses");
        QTest::newRow("no dot") << "Hello there" << QStringList{"Hello there"} << false;
        QTest::newRow("two, blank kept") << "The Moon is far. It is cold."
                                         << QStringList{"The Moon is far", " It is cold"} << false;
        QTest::newRow("three pause")
            << "One. Two. Three." << QStringList{"One", " Two", " Three"} << true;
        QTest::newRow("three without last dot")
            << "One. Two. Three" << QStringList{"One", " Two", " Three"} << true;
        QTest::newRow("two dots at the end") << "Wait.." << QStringList{"Wait", ""} << false;
        QTest::newRow("blank tail dropped") << "Go.   " << QStringList{"Go"} << false;
        QTest::newRow("line breaks only: silence") << "\r\n" << QStringList{"\r\n"} << false;
        QTest::newRow("line-break tail kept") << "Go.\r\n\r\n"
                                              << QStringList{"Go", "\r\n\r\n"} << false;
        QTest::newRow("tags kept")
            << "\\Pau=300\\Look\\Emp\\ here" << QStringList{"\\Pau=300\\Look\\Emp\\ here"} << false;
    }

    void speech()
    {
        QFETCH(QString, payload);
        QFETCH(QStringList, sentences);
        QFETCH(bool, pauses);
        QCOMPARE(LessonPlayer::sentencesOf(payload), sentences);
        saveLesson({{"Speech", payload, {}}});
        LessonPlayer *player = play();
        QVERIFY(player);
        QCOMPARE(merlin("Speak"), sentences);
        QCOMPARE(player->MediaPlayer1->Volume(), -600);
        QCOMPARE(env->clock.secondsSinceMidnight() > 36000.0, pauses);
        QVERIFY(env->dialogs.shown().isEmpty());
        QVERIFY(player->cmdClose->isVisible());
    }

    // A voice-over row is spoken as a speech row is.
    void voiceOver()
    {
        saveLesson({{"VoiceOver", "Far away. Very far.", {}}});
        QVERIFY(play());
        QCOMPARE(merlin("Speak"), (QStringList{"Far away", " Very far"}));
    }

    // The volume is lowered while the first sentence is spoken and raised after it.
    void volumeWhileSpeaking()
    {
        saveLesson({{"Speech", "One. Two", {}}});
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        QPointer<LessonPlayer> p(&LessonPlayer::instance());
        QList<int> heard;
        drive([&](const RequestPtr &r) {
            if (r->kind() == "Speak")
                heard << p->MediaPlayer1->Volume();
            env->agents.finish(r);
        });
        p->Show();
        QTRY_VERIFY(p->playEnded());
        QCOMPARE(heard, (QList<int>{-1500, -600}));
    }

    // An empty speech row is a fault of the file: the player's error box, and play stops.
    void emptySpeechRow()
    {
        putPlain("<SP>~<SP>Never~");
        LessonPlayer *player = play();
        QVERIFY(player);
        QVERIFY(merlin("Speak").isEmpty());
        QCOMPARE(env->dialogs.prompts(),
                 QStringList{"An error has occurred. Please go to " + Dialogs::supportPage() +
                             " and look for help on error number 9 : Subscript out of range\r\n"
                             "We apologise for this inconvenience."});
    }

    // A speech or voice-over row of line breaks only (Enter pressed in the text box) is
    // spoken as silence and the lesson goes on; it is no error.
    void lineBreakRows()
    {
        putPlain("<SP>\r\n~<VO>\r\n\r\n~<SP>After~");
        QVERIFY(play());
        QCOMPARE(merlin("Speak"), (QStringList{"\r\n", "\r\n\r\n", "After"}));
        QVERIFY(env->dialogs.shown().isEmpty());
    }

    // The five animations that never end are stopped two seconds on; the others are waited
    // for.
    void actions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("stopped");
        for (const char *n : {"Hearing_1", "Hearing_2", "Hearing_3", "Hearing_4", "Idle3_2"})
            QTest::newRow(n) << n << true;
        QTest::newRow("Wave") << "Wave" << false;
        QTest::newRow("case differs: waited") << "hearing_1" << false;
    }

    void actions()
    {
        QFETCH(QString, name);
        QFETCH(bool, stopped);
        saveLesson({{"Action", name, {}}, {"Speech", "Done", {}}});
        QVERIFY(play());
        QStringList expected{"Show:", "Play:" + name};
        if (stopped)
            expected << "Stop:";
        expected << "Speak:Done";
        QCOMPARE(merlinCalls(), expected);
        QCOMPARE(env->clock.secondsSinceMidnight() >= 36002.0, stopped);
    }

    // Facts: the label shows the newest, a clear row hides it, and the summary still goes
    // over every fact in the order met, in the pane.
    void factsClearAndSummary()
    {
        saveLesson({{"Unspoken Fact", "The Sun is hot", {}},
                    {"Spoken Fact", "The Moon is cold", {}},
                    {"Clear Fact", "", {}},
                    {"Fact Summary", "", {}}});
        LessonPlayer &player = LessonPlayer::instance();
        player.Show();
        QTRY_VERIFY(player.playEnded());
        QCOMPARE(merlinCalls(),
                 (QStringList{"Show:", "Play:Suggest", "Speak:The Moon is cold", "Play:RestPose",
                              "Play:Idle1_1",
                              "Speak:Now lets go over the important facts from the lesson.",
                              "Play:Gestureleft", "Speak:The Sun is hot", "Play:Gestureleft",
                              "Speak:The Moon is cold", "Play:RestPose"}));
        QCOMPARE(player.facts(), (QStringList{"", "The Sun is hot", "The Moon is cold"}));
        QCOMPARE(player.factCaption(), QString());
        QVERIFY(!player.txtFact->isVisible());
        QCOMPARE(player.bigFactText(), QString("\r\nThe Sun is hot\r\n\r\nThe Moon is cold\r\n"));
        QVERIFY(!player.txtBigFact->isVisible());
    }

    void factLabel()
    {
        saveLesson({{"Unspoken Fact", "The Sun is a star", {}}});
        LessonPlayer *player = play();
        QVERIFY(player);
        QCOMPARE(player->factCaption(), QString("The Sun is a star\r\n___________________\r\n"));
        QVERIFY(player->txtFact->isVisible());
        QVERIFY(player->txtFact->text().contains("The Sun is a star"));
        QVERIFY(merlin("Speak").isEmpty());
    }

    void summaryWithoutFacts()
    {
        saveLesson({{"Fact Summary", "", {}}});
        LessonPlayer *player = play();
        QVERIFY(player);
        QVERIFY(!merlin("Play").contains("Gestureleft"));
        QCOMPARE(merlin("Play"), (QStringList{"Idle1_1", "RestPose"}));
        QCOMPARE(player->bigFactText(), QString());
    }

    // References collect in the strip, the newest first, all in yellow.
    void references()
    {
        saveLesson({{"Reference", "Book one", {}}, {"Reference", "Page two", {}}});
        LessonPlayer *player = play();
        QVERIFY(player);
        QCOMPARE(player->referenceText(), QString("Page two\r\nBook one\r\n"));
        QVERIFY(player->txtRef->isVisible());
        QTextCursor c(player->txtRef->document());
        c.movePosition(QTextCursor::End);
        QCOMPARE(c.charFormat().foreground().color(), QColor(255, 255, 0));
    }

    // Merlin, left standing over where the lesson shows its document, steps aside once it is
    // shown, at every screen size; the reference line's yellow stands on a dark pane.
    void merlinKeepsClearOfTheDocument_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void merlinKeepsClearOfTheDocument()
    {
        QFETCH(QSize, screen);
        Stage::instance().setGeometry(QRect(QPoint(0, 0), screen));
        Stage::instance().show();
        QPointer<Agent> agent = Agent::create(nullptr);
        Common::objAgent = agent;
        Common::LoadCharacters();
        Character &m = Common::character(Common::kMerlin);
        m.setLeft(screen.width() / 2);
        m.setTop(screen.height() / 4);
        QDir(dir->path()).mkpath("Lessons/LMoon");
        QFile doc(dir->filePath("Lessons/LMoon/facts.txt"));
        QVERIFY(doc.open(QIODevice::WriteOnly));
        doc.write("one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\nseven\r\neight\r\n");
        doc.close();
        saveLesson({{"Document", "facts.txt", {}},
                    {"Speech", "Read along.", {}},
                    {"Reference", "Book one", {}}});
        LessonPlayer *player = play();
        QVERIFY(player);
        QVERIFY(player->txtBigFact->isVisible());
        const QRect pane(player->txtBigFact->mapTo(&Stage::instance(), QPoint()),
                         player->txtBigFact->size());
        const QRect stands(m.Left(), m.Top(), m.Width(), m.Height());
        QVERIFY2(!stands.intersects(pane),
                 qPrintable(QStringLiteral("%1,%2").arg(m.Left()).arg(m.Top())));
        QVERIFY(QRect(QPoint(0, 0), screen).contains(stands));
        QCOMPARE(merlin("Speak"), QStringList{"Read along"});
        QVERIFY(player->txtRef->palette().color(QPalette::Base).lightness() < 80);
        player->Unload();
        delete agent.data();
    }

    // A preview of list positions 3 to 5 plays those rows and closes; no menu appears.
    void preview()
    {
        saveLesson({{"Speech", "a", {}},
                    {"Speech", "b", {}},
                    {"Speech", "c", {}},
                    {"Speech", "d", {}},
                    {"Speech", "e", {}},
                    {"Speech", "f", {}}});
        LessonPlayer &player = LessonPlayer::instance();
        player.boolPreview = true;
        player.startLine = 3;
        player.endLine = 5;
        QPointer<LessonPlayer> p(&player);
        player.Show();
        QTRY_VERIFY(!p || p->isUnloaded());
        QCOMPARE(merlin("Speak"), (QStringList{"c", "d", "e"}));
        QVERIFY(!MainMenu::isLoaded());
    }

    // A picture the lesson folder does not hold asks whether to go on; a pause with no web
    // page open passes at once.
    void mediaRowsGoOn()
    {
        env->dialogs.answerMsgBox(vbYes);
        saveLesson({{"Picture", "moon.jpg", {}}, {"Pause", "", {}}, {"Speech", "After", {}}});
        QVERIFY(play());
        QCOMPARE(merlin("Speak"), QStringList{"After"});
        QCOMPARE(env->dialogs.shown().size(), 1);
    }

    // The closing quiz: an existing quiz goes to the players screens with the lesson kind;
    // a missing one, one of an unknown kind or one whose name is no file name is announced.
    void closingQuiz_data()
    {
        QTest::addColumn<QByteArray>("quizRow");
        QTest::addColumn<QString>("file"); // created under the data folder; empty for none
        QTest::addColumn<bool>("handedOver");
        QTest::addColumn<QString>("gameKind");
        QTest::addColumn<QString>("listPath"); // relative to the data folder
        QTest::addColumn<QString>("listName");
        QTest::newRow("spelling") << QByteArray("<QU><Spelling>Birds") << "Lists/Birds" << true
                                  << "SpellingLesson"
                                  << "\\Lists\\Birds"
                                  << "Birds";
        QTest::newRow("quiz") << QByteArray("<QU><Quiz>Stars") << "QList/Stars" << true
                              << "QuizLesson"
                              << "\\QList\\Stars"
                              << "Stars";
        QTest::newRow("math, folder spelt otherwise")
            << QByteArray("<QU><Math>Sums") << "MathList/Sums" << true << "MathLesson"
            << "\\mathList\\Sums"
            << "Sums";
        QTest::newRow("missing quiz") << QByteArray("<QU><Quiz>Gone") << "" << false << "QuizLesson"
                                      << "\\QList\\Gone"
                                      << "Gone";
        QTest::newRow("unknown kind")
            << QByteArray("<QU><Poem>Stars") << "QList/Stars" << false << "Lesson"
            << "\\Lessons\\Moon"
            << "Moon";
        QTest::newRow("separator in the name")
            << QByteArray("<QU><Quiz>..\\QList\\Stars") << "QList/Stars" << false << "Lesson"
            << "\\Lessons\\Moon"
            << "Moon";
    }

    void closingQuiz()
    {
        QFETCH(QByteArray, quizRow);
        QFETCH(QString, file);
        QFETCH(bool, handedOver);
        QFETCH(QString, gameKind);
        QFETCH(QString, listPath);
        QFETCH(QString, listName);
        if (!file.isEmpty()) {
            QFile f(dir->filePath(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("q_a_b_c_d_1_\r\n");
        }
        Common::strGameKind = "Lesson";
        putPlain("<SP>Hi~" + quizRow);
        QPointer<LessonPlayer> p(&LessonPlayer::instance());
        p->Show();
        QTRY_VERIFY(!p || p->isUnloaded() || p->playEnded());
        QCOMPARE(Common::strGameKind, gameKind);
        QCOMPARE(Common::strListPath, Common::strDataPath + listPath);
        QCOMPARE(Common::strListName, listName);
        const QString missing = "The quiz attached to this lesson doesn't exist any more, so "
                                "unfortunately we can't play a quiz.";
        if (handedOver) {
            QVERIFY(!p || p->isUnloaded());
            QVERIFY(PlayerCountScreen::isLoaded());
            // Merlin has said all of it before the players screen, which he then leaves.
            QCOMPARE(merlinCalls().mid(2),
                     (QStringList{"Speak:Now it's time to play the quiz.", "Play:Pleased",
                                  "Speak:Here we go!", "StopAll:", "Hide:fast"}));
        } else {
            QVERIFY(p && !p->isUnloaded());
            QVERIFY(!PlayerCountScreen::isLoaded());
            QCOMPARE(merlin("Speak").last(), missing);
        }
        QVERIFY(env->dialogs.shown().isEmpty());
    }

    // Close while Merlin speaks: the menu, no box, and no further row.
    void closeInsideSpeech()
    {
        saveLesson({{"Speech", "One", {}}, {"Speech", "Two", {}}});
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        QPointer<LessonPlayer> p(&LessonPlayer::instance());
        bool clicked = false;
        drive([&](const RequestPtr &r) {
            if (r->kind() != "Speak") {
                env->agents.finish(r);
            } else if (!clicked && p) {
                // Close is clicked while the sentence is still being spoken.
                clicked = true;
                p->cmdClose->click();
            }
        });
        p->Show();
        QTRY_VERIFY(clicked);
        QTRY_VERIFY(!p || p->isUnloaded());
        QVERIFY(MainMenu::isLoaded());
        m_driver.reset();
        env->agents.finishAll();
        QTest::qWait(20);
        QCOMPARE(merlin("Speak"), QStringList{"One"});
        QVERIFY2(env->dialogs.shown().isEmpty(), qPrintable(env->dialogs.prompts().join("|")));
    }

    // A failed sentence is spoken again once; a second failure shows the speech failure box,
    // the menu comes back and the player goes.
    void failedSpeech_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<QStringList>("spoken");
        QTest::addColumn<bool>("failureBox");
        QTest::newRow("retried") << 1 << QStringList{"One", "One", "Two"} << false;
        QTest::newRow("fails twice") << 2 << QStringList{"One", "One"} << true;
    }

    void failedSpeech()
    {
        QFETCH(int, failures);
        QFETCH(QStringList, spoken);
        QFETCH(bool, failureBox);
        saveLesson({{"Speech", "One", {}}, {"Speech", "Two", {}}});
        env->agents.failAction("Speak", failures);
        QPointer<LessonPlayer> p(&LessonPlayer::instance());
        p->Show();
        QTRY_VERIFY(!p || p->isUnloaded() || p->playEnded());
        QCOMPARE(merlin("Speak"), spoken);
        if (failureBox) {
            QCOMPARE(env->dialogs.prompts(), QStringList{Dialogs::speechFailureText(
                                                 Dialogs::SpeechFailureVariant::Chooser)});
            QVERIFY(!p || p->isUnloaded());
            QVERIFY(MainMenu::isLoaded());
        } else {
            QVERIFY(env->dialogs.shown().isEmpty());
            QVERIFY(p && !p->isUnloaded());
        }
    }

    // A spoken fact that fails once is spoken again with its own text.
    void spokenFactRetried()
    {
        saveLesson({{"Spoken Fact", "Ice floats", {}}});
        env->agents.failAction("Play", 0);
        env->agents.failAction("Speak", 1);
        QVERIFY(play());
        QCOMPARE(merlin("Speak"), (QStringList{"Ice floats", "Ice floats"}));
    }

    // A lesson that cannot be trusted is one box naming it; nothing plays and the player
    // waits for Close, which brings the menu back.
    void untrustedLesson()
    {
        putPlain("Dear diary~");
        LessonPlayer *player = play();
        QVERIFY(player);
        QCOMPARE(env->dialogs.shown().size(), 1);
        QVERIFY(env->dialogs.prompts().first().contains("\"Moon\""));
        QVERIFY(merlin("Speak").isEmpty());
        player->cmdClose->click();
        QVERIFY(MainMenu::isLoaded());
        QVERIFY(!LessonPlayer::isLoaded());
    }

    // A lesson damaged in the middle is reported once and the readable rows play.
    void damagedLesson()
    {
        putPlain("<SP>One~junk~<SP>Two~");
        QVERIFY(play());
        QCOMPARE(env->dialogs.shown().size(), 1);
        QVERIFY(env->dialogs.prompts().first().contains("damaged"));
        QCOMPARE(merlin("Speak"), (QStringList{"One", "Two"}));
    }

    // The lesson road: Play Lesson, the lesson chosen, its rows played, its closing quiz
    // handed to the players screens; Next there asks for the names for the quiz game.
    void lessonRoad()
    {
        QFile quiz(dir->filePath("QList/Stars"));
        QVERIFY(quiz.open(QIODevice::WriteOnly));
        quiz.write("q_a_b_c_d_1_\r\n");
        quiz.close();
        LessonFile::save(lessonPath("Moon"), {{"Speech", "Hello", {}}, {"Action", "Wave", {}}},
                         {true, "Quiz", "Stars"}, LessonFile::CopyPolicy::Replace);
        LessonFile::save(lessonPath("Sun"), {{"Speech", "Sunny", {}}}, {},
                         LessonFile::CopyPolicy::Replace);
        Common::boolMenuReady = true;
        MainMenu &menu = MainMenu::instance();
        menu.Show();
        menu.cmdLesson->click();
        QVERIFY(ListChooser::isLoaded());
        ListChooser &chooser = ListChooser::instance();
        QCOMPARE(chooser.fileNames(), (QStringList{"Moon", "Sun"}));
        chooser.File2->setCurrentRow(0);
        chooser.cmdNext->click();
        QVERIFY(!ListChooser::isLoaded());
        QTRY_VERIFY(PlayerCountScreen::isLoaded());
        QVERIFY(!LessonPlayer::isLoaded());
        QCOMPARE(merlin("Speak"),
                 (QStringList{"Hello", "Now it's time to play the quiz.", "Here we go!"}));
        QCOMPARE(Common::strGameKind, QString("QuizLesson"));
        QCOMPARE(Common::strListName, QString("Stars"));
        QVERIFY(env->dialogs.shown().isEmpty());
    }

    // Each showing starts afresh, and play starts only at the first activation.
    void freshInstanceAndOnePlay()
    {
        saveLesson({{"Unspoken Fact", "First", {}}});
        LessonPlayer *player = play();
        QVERIFY(player);
        player->Form_Activate();
        QTest::qWait(20);
        QCOMPARE(merlin("Show").size(), 1);
        player->cmdClose->click();
        QTRY_VERIFY(!LessonPlayer::isLoaded());
        saveLesson({{"Speech", "Again", {}}});
        LessonPlayer *again = play();
        QVERIFY(again);
        QCOMPARE(again->facts(), QStringList{""});
        QCOMPARE(again->factCaption(), QString());
    }
};

QTEST_MAIN(tst_LessonPlayer)
#include "tst_LessonPlayer.moc"
