// The arithmetic round on the game screen, with the fake characters and the fake clock: what
// the characters are asked to do for a wrong answer of one player and of several, for Pass and
// Replay; the answer boxes for each form of answer and the reactions that keep a question
// open; the scoreboard going 3 s into a long question and at once after a short one.

#include "support/RoundTest.h"

#include "core/Common.h"
#include "platform/files/AppPaths.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Random.h"
#include "platform/ui/Stage.h"
#include "play/Blackboard.h"
#include "play/GameScreen.h"
#include "play/MathGameRound.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

const QByteArray kFiveSixes = "5*6_30@five multiplied by six\r\n";
const QByteArray kEightHalves = "8/2_4@eight divided by two\r\n";
const QByteArray kQuarters = "1|2+1|4_3 over 4@one over two plus one over four\r\n";
const QByteArray kNegative = "15-23_-8@fifteen minus twenty three\r\n";

// While a handler waits, finishes every character request but the ones a test holds, and
// lets the test look at the screen at each turn of the wait.
class Driver : public QObject
{
public:
    using Hold = std::function<bool(const RequestPtr &)>;
    using Look = std::function<void(const QList<RequestPtr> &held)>;

    Driver(FakeAgentEngine &agents, Hold hold, Look look)
        : m_agents(agents)
        , m_hold(std::move(hold))
        , m_look(std::move(look))
    {
        m_agents.setMode(FakeAgentEngine::Mode::Manual);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start(2);
    }
    ~Driver() override { m_agents.setMode(FakeAgentEngine::Mode::AutoComplete); }

private:
    void tick()
    {
        QList<RequestPtr> held;
        for (const RequestPtr &r : m_agents.openRequests()) {
            if (m_hold && m_hold(r))
                held << r;
            else
                m_agents.finish(r);
        }
        if (m_look)
            m_look(held);
    }

    FakeAgentEngine &m_agents;
    Hold m_hold;
    Look m_look;
    QTimer m_timer;
};

} // namespace

class TestMathRound : public RoundTest
{
    Q_OBJECT

    void list(const QByteArray &bytes) { putList("MathList", "Sums", bytes); }

    static MathGameRound &round(GameScreen &f) { return *static_cast<MathGameRound *>(f.round()); }

    static void go(GameScreen &f)
    {
        QVERIFY(f.cmdGo->isEnabled());
        f.cmdGo->click();
        QTest::qWait(5);
    }

    static bool questionButtons(const GameScreen &f)
    {
        return f.cmdGo->isEnabled() && f.cmdPass->isEnabled() && f.cmdReplay->isEnabled();
    }

    static QStringList boardCaptions(const GameScreen &f)
    {
        QStringList out;
        for (const BoardElement &e : f.fraBoard->elements())
            out << (e.kind == BoardElement::Kind::Fraction ? e.caption + "/" + e.denominator
                                                           : e.caption);
        return out;
    }

private Q_SLOTS:
    void init()
    {
        openStage();
        GameRound::setFactory({});
        Common::strGameKind = QStringLiteral("Math");
        showCharacters();
    }

    void cleanup() { closeStage(); }

    // The screen set up for arithmetic, and the first question on the board.
    void theScreenForArithmetic()
    {
        players({"Ann"});
        // Lines that cannot be split or whose answer the game cannot read are left out.
        list(kFiveSixes + "3+3_6\r\n" + "1|0_1 over 0@one over nought\r\n" + kEightHalves);
        Random::script({0.0});
        GameScreen &f = play();
        QCOMPARE(f.leftOutLines(), (QList<int>{2, 3}));
        QCOMPARE(f.turns().intTotalQuestions, 2);
        QVERIFY(f.lvwAnswer->isHidden());
        QVERIFY(f.cmdHint->isHidden());
        QVERIFY(f.txtScore->isHidden());
        QVERIFY(f.fraBoard->isVisible());
        QCOMPARE(f.Shape1->height(), f.fraBoard->height() + 20);
        QVERIFY(f.Shape1->geometry().contains(f.fraBoard->geometry()));
        QVERIFY(
            env->agents.callLines().endsWith("Merlin:Speak:ann, What is five multiplied by six?"));
        QCOMPARE(boardCaptions(f), QStringList{"5x6"});
        QCOMPARE(round(f).current().strMathExpr, QStringLiteral("5*6"));
        QVERIFY(f.txtAnswer->isVisible());
        QVERIFY(questionButtons(f));
        QVERIFY(f.cmdPass->isVisible());
        QCOMPARE(Common::strPlayers[0][2], QStringLiteral("1"));
    }

    // The boxes each form of answer gets, where the cursor starts, and the answers that
    // keep the question open with a word from the character.
    void boxesAndReactions_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("boxes");     // shown boxes: D decimal, W whole, N, E denominator
        QTest::addColumn<QStringList>("typed"); // into the shown boxes, in the order DWNE
        QTest::addColumn<QString>("said");

        const QString again = "The answer can only contain numbers and decimal points ann. Try "
                              "again.";
        const QString nearly = "That's nearly right ann, but you need to reduce it more. Try "
                               "again.";
        const QString numbersOnly = "The answer needs to be a number ann. Try again. Put the "
                                    "numerator in the top box and the denominator in the "
                                    "bottom box.";
        const QString wholeToo = "The answer needs to be a number ann. Try again. Put the whole "
                                 "number in the big box at the left, the numerator in the top "
                                 "box and the denominator in the bottom box.";
        QTest::newRow("decimal, a word")
            << QByteArray("5/2_2.5@five divided by two\r\n") << "D" << QStringList{"two"} << again;
        QTest::newRow("decimal, a comma")
            << QByteArray("5/2_2.5@five divided by two\r\n") << "D" << QStringList{"2,5"} << again;
        QTest::newRow("fraction, not reduced")
            << kQuarters << "NE" << QStringList{"6", "8"} << nearly;
        QTest::newRow("fraction, a letter in the bottom box")
            << kQuarters << "NE" << QStringList{"3", "4x"} << numbersOnly;
        QTest::newRow("mixed, not reduced")
            << QByteArray("1+3|4_1 and 3 over 4@one plus three over four\r\n") << "WNE"
            << QStringList{"1", "6", "8"} << nearly;
        QTest::newRow("mixed, improper") << QByteArray("1+3|4_1 and 3 over 4@one plus three over "
                                                       "four\r\n")
                                         << "WNE" << QStringList{"0", "7", "4"} << nearly;
        QTest::newRow("mixed, a word in the big box")
            << QByteArray("1+3|4_1 and 3 over 4@one plus three over four\r\n") << "WNE"
            << QStringList{"one", "3", "4"} << wholeToo;
    }
    void boxesAndReactions()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, boxes);
        QFETCH(QStringList, typed);
        QFETCH(QString, said);
        players({"Ann"});
        list(line);
        GameScreen &f = play();
        QLineEdit *const all[] = {f.txtAnswer, f.txtAnswerWhole, f.txtAnswerNumerator,
                                  f.txtAnswerDenom};
        const QString letters = QStringLiteral("DWNE");
        QList<QLineEdit *> shown;
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(all[i]->isVisible(), boxes.contains(letters[i]));
            QVERIFY(all[i]->text().isEmpty());
            if (boxes.contains(letters[i]))
                shown << all[i];
        }
        // The cursor starts in the first box shown.
        QCOMPARE(f.focusWidget(), shown.first());
        for (int i = 0; i < shown.size(); ++i)
            shown[i]->setText(typed[i]);
        const int from = mark();
        // Enter in the last box presses GO.
        QTest::keyClick(shown.last(), Qt::Key_Return);
        QTest::qWait(5);
        QCOMPARE(callsFrom(from), QStringList{"Merlin:Speak:" + said});
        QVERIFY(questionButtons(f));
        for (int i = 0; i < shown.size(); ++i)
            QCOMPARE(shown[i]->text(), typed[i]);
        QCOMPARE(Common::strPlayers[0][1], QStringLiteral("0"));
        QCOMPARE(Common::strPlayers[0][2], QStringLiteral("1"));
        QVERIFY(!f.fraBoard->elements().isEmpty());
    }

    // Enter on the game screen: GO from the screen itself; Replay instead when the user put
    // the focus on it (Tab); a button the focus came to otherwise (Help, as the game begins)
    // leaves Enter to GO.
    void enterPressesGoOrTheFocusedButton()
    {
        players({"Ann"});
        list(kQuarters);
        GameScreen &f = play();
        QCOMPARE(f.defaultButton(), static_cast<QAbstractButton *>(f.cmdGo));
        QSignalSpy go(f.cmdGo, &QAbstractButton::clicked);
        QSignalSpy replay(f.cmdReplay, &QAbstractButton::clicked);
        QSignalSpy help(f.cmdHelp, &QAbstractButton::clicked);
        f.cmdReplay->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.cmdReplay, Qt::Key_Return);
        QTest::qWait(5);
        QCOMPARE(replay.count(), 1);
        QCOMPARE(go.count(), 0);
        f.fraBoard->setFocus();
        QTest::keyClick(f.fraBoard, Qt::Key_Enter);
        QTest::qWait(5);
        QCOMPARE(go.count(), 1);
        QCOMPARE(replay.count(), 1);
        f.cmdHelp->setFocus();
        QTest::keyClick(f.cmdHelp, Qt::Key_Return);
        QTest::qWait(5);
        QCOMPARE(help.count(), 0);
        QCOMPARE(go.count(), 2);
        f.fraBoard->setFocus();
        f.cmdHelp->setFocus(Qt::BacktabFocusReason);
        QTest::keyClick(f.cmdHelp, Qt::Key_Return);
        QTest::qWait(5);
        QCOMPARE(help.count(), 1);
        QCOMPARE(go.count(), 2);
    }

    // At 800 x 600 the three boxes of a mixed number are each big enough for a child's click
    // and two digits, overlap nowhere, and a click then typing lands in the box clicked.
    void fractionBoxesTakeAClickAtEightHundred()
    {
        players({"Ann"});
        list("1+3|4_1 and 3 over 4@one plus three over four\r\n");
        GameScreen &f = play();
        f.resize(800, 600);
        QLineEdit *const boxes[] = {f.txtAnswerWhole, f.txtAnswerNumerator, f.txtAnswerDenom};
        for (QLineEdit *box : boxes) {
            QVERIFY(box->isVisible());
            QVERIFY2(box->width() >= GameScreen::kMinAnswerBox.width() &&
                         box->height() >= GameScreen::kMinAnswerBox.height(),
                     qPrintable(QStringLiteral("%1x%2").arg(box->width()).arg(box->height())));
            QVERIFY(box->width() >= QFontMetrics(box->font()).horizontalAdvance("88") + 8);
            for (QLineEdit *other : boxes)
                QVERIFY(box == other || !box->geometry().intersects(other->geometry()));
            const QRect onForm(box->mapTo(&f, QPoint()), box->size());
            for (QWidget *b :
                 std::initializer_list<QWidget *>{f.cmdGo, f.cmdPass, f.cmdReplay, f.txtAnswer})
                QVERIFY(!b->isVisible() ||
                        !onForm.intersects(QRect(b->mapTo(&f, QPoint()), b->size())));
        }
        const QStringList typed{"1", "12", "14"};
        for (int i = 0; i < 3; ++i) {
            // Nothing on the screen (the hint's text, a neighbour) takes the click instead.
            const QPoint centre = boxes[i]->rect().center();
            QCOMPARE(f.childAt(boxes[i]->mapTo(&f, centre)), boxes[i]);
            QTest::mouseClick(boxes[i], Qt::LeftButton, {}, centre);
            QCOMPARE(f.focusWidget(), boxes[i]);
            QTest::keyClicks(f.focusWidget(), typed[i]);
        }
        for (int i = 0; i < 3; ++i)
            QCOMPARE(boxes[i]->text(), typed[i]);
    }

    // One player: "Sorry", the question again without the name, as often as needed; Replay
    // repeats it; a right answer is rewarded and the next question follows on a clean board.
    void onePlayerWrongThenRight()
    {
        players({"Ann"});
        list(kFiveSixes + kEightHalves);
        // Item, then the reward's congratulation set and praise, then the next item.
        Random::script({0.0, 0.0, 0.0, 0.9});
        GameScreen &f = play();
        f.txtAnswer->setText(" 31 ");
        int from = mark();
        go(f);
        QCOMPARE(callsFrom(from),
                 (QStringList{"Merlin:Speak:Sorry ann. Try again", "Merlin:Play:Read",
                              "Merlin:Speak:What is five multiplied by six?"}));
        QVERIFY(!Common::character(Common::kMerlin).balloon().Visible());
        QCOMPARE(f.txtAnswer->text(), QStringLiteral(" 31 "));
        QCOMPARE(boardCaptions(f), QStringList{"5x6"});
        QVERIFY(questionButtons(f));
        QCOMPARE(f.turns().intAskedCount, 1);
        QCOMPARE(Common::strPlayers[0][2], QStringLiteral("1"));

        f.txtAnswer->clear(); // an empty box is wrong, not a message
        from = mark();
        go(f);
        QCOMPARE(callsFrom(from).first(), QStringLiteral("Merlin:Speak:Sorry ann. Try again"));

        from = mark();
        f.cmdReplay->click();
        QCOMPARE(callsFrom(from), QStringList{"Merlin:Speak:What is five multiplied by six?"});
        QCOMPARE(f.turns().intCurChar, Common::kMerlin);

        f.txtAnswer->setText("30.00");
        from = mark();
        go(f);
        const QStringList calls = callsFrom(from);
        QCOMPARE(calls.first(), QStringLiteral("Merlin:Play:Congratulate_2"));
        QCOMPARE(
            calls.mid(calls.size() - 2),
            (QStringList{"Genie:Play:Read", "Genie:Speak:ann, What is eight divided by two?"}));
        QCOMPARE(Common::strPlayers[0][1], QStringLiteral("1"));
        QCOMPARE(Common::strPlayers[0][2], QStringLiteral("2"));
        QCOMPARE(boardCaptions(f), (QStringList{"8", "", "2"}));
        QCOMPARE(f.fraBoard->picDiv().size(), 2);
        QVERIFY(f.txtAnswer->text().isEmpty());
    }

    // A try is answered once: while the character still answers it (a wrong answer, or one
    // that is not a number), Enter again and again on the same boxes changes nothing; a
    // changed box is a new try.
    void aTryIsAnsweredOnce_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("said");
        QTest::newRow("wrong") << "31"
                               << "Merlin:Speak:Sorry ann. Try again";
        QTest::newRow("not a number") << "thirty"
                                      << "Merlin:Speak:";
    }
    void aTryIsAnsweredOnce()
    {
        QFETCH(QString, typed);
        QFETCH(QString, said);
        players({"Ann"});
        list(kFiveSixes);
        Random::script({0.0});
        GameScreen &f = play();
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        env->agents.finishAll();
        f.txtAnswer->setText(typed);
        int from = mark();
        go(f);
        QVERIFY(callsFrom(from).value(0).startsWith(said));
        from = mark();
        for (int i = 0; i < 25; ++i)
            QTest::keyClick(f.txtAnswer, Qt::Key_Return);
        QCOMPARE(callsFrom(from), QStringList());
        QVERIFY(questionButtons(f));
        f.txtAnswer->setText(typed + "0");
        go(f);
        QVERIFY(callsFrom(from).value(0).startsWith(said));
        env->agents.finishAll();
        env->agents.setMode(FakeAgentEngine::Mode::AutoComplete);
    }

    // Several players: "Sorry" with the name, the character says the answer (in words, "|" as
    // "over", a minus read out) and plays Idle1_1 twice, Peedy once; the turn moves on, no
    // score, the question counted.
    void severalPlayersWrong()
    {
        players({"Ann", "Bob", "Cy"});
        list(kFiveSixes + kQuarters + kNegative);
        Random::script({0.0, 0.4, 0.7, /*end variant 1*/ 0.0});
        GameScreen &f = play();
        const QStringList answers[] = {{"31"}, {"3", "5"}, {"8"}};
        QStringList calls;
        for (const QStringList &a : answers) {
            if (f.txtAnswer->isVisible()) {
                f.txtAnswer->setText(a[0]);
            } else {
                f.txtAnswerNumerator->setText(a[0]);
                f.txtAnswerDenom->setText(a[1]);
            }
            const int from = mark();
            go(f);
            calls << callsFrom(from);
        }
        const QStringList expected{
            "Merlin:Speak:Sorry ann.",
            "Merlin:Speak:five multiplied by six = thirty.",
            "Merlin:Play:Idle1_1",
            "Merlin:Play:Idle1_1",
            "Genie:Play:Read",
            "Genie:Speak:bob, What is one over two plus one over four?",
            "Genie:Speak:Sorry bob.",
            "Genie:Speak:one over two plus one over four = three over four.",
            "Genie:Play:Idle1_1",
            "Genie:Play:Idle1_1",
            "Peedy:Play:Read",
            "Peedy:Speak:cy, What is fifteen minus twenty three?",
            "Peedy:Speak:Sorry cy.",
            "Peedy:Speak:fifteen minus twenty three =  minus eight.",
            "Peedy:Play:Idle1_1",
            // The end of the list.
            "Peedy:Speak:That's it. You finished the list. Well Done!",
        };
        QCOMPARE(calls.mid(0, expected.size()), expected);
        for (const auto &p : std::as_const(Common::strPlayers)) {
            QCOMPARE(p[1], QStringLiteral("0"));
            QCOMPARE(p[2], QStringLiteral("1"));
        }
        // The scores were kept up to date, and the scoreboard came back for the end.
        QVERIFY(f.txtScore->toPlainText().contains(QStringLiteral("Cy    0 out of 1")));
        QVERIFY(f.txtScore->isVisible());
        QVERIFY(f.fraBoard->elements().isEmpty());
        QVERIFY(f.cmdAgain->isEnabled());
    }

    // Pass: the character says so and gives the answer; GO, Pass and Replay stay off until the
    // next question has been asked; no score, the question counted.
    void passGivesTheAnswer()
    {
        players({"Ann"});
        list(kFiveSixes + kEightHalves);
        Random::script({0.0, 0.9});
        GameScreen &f = play();
        QList<bool> buttonsWhileGiving;
        const int from = mark();
        {
            Driver driver(
                env->agents, [](const RequestPtr &r) { return r->argument() == "Idle1_1"; },
                [&](const QList<RequestPtr> &held) {
                    if (held.isEmpty())
                        return;
                    if (buttonsWhileGiving.isEmpty())
                        buttonsWhileGiving << f.cmdGo->isEnabled() << f.cmdPass->isEnabled()
                                           << f.cmdReplay->isEnabled();
                    for (const RequestPtr &r : held)
                        env->agents.finish(r);
                });
            f.cmdPass->click();
        }
        QCOMPARE(buttonsWhileGiving, (QList<bool>{false, false, false}));
        QCOMPARE(callsFrom(from),
                 (QStringList{"Merlin:Speak:You passed on that one ann.",
                              "Merlin:Speak:five multiplied by six = thirty.",
                              "Merlin:Play:Idle1_1", "Merlin:Play:Idle1_1", "Genie:Play:Read",
                              "Genie:Speak:ann, What is eight divided by two?"}));
        QCOMPARE(Common::strPlayers[0][1], QStringLiteral("0"));
        QCOMPARE(Common::strPlayers[0][2], QStringLiteral("2"));
        QCOMPARE(f.turns().intAskedCount, 2);
        QVERIFY(f.txtScore->isHidden());
        QCOMPARE(f.txtScore->toPlainText(), QStringLiteral("Ann    0 out of 1  0%\n"));
        QVERIFY(questionButtons(f));
    }

    // After a right answer the scoreboard shows until 3 s into the next question (counted
    // from the question's start rounded to the second), or until that question has been
    // spoken, whichever comes first.
    void scoreboardGoes_data()
    {
        QTest::addColumn<double>("start");        // the clock when GO is pressed
        QTest::addColumn<QList<double>>("clock"); // set at each turn of the wait
        QTest::addColumn<QList<bool>>("shown");   // the scoreboard at the turn after
        QTest::addColumn<int>("spokenAt");        // the turn at which the question ends
        QTest::newRow("long question") << 50000.0 << QList<double>{50001.0, 50003.0, 50003.01}
                                       << QList<bool>{true, true, false} << 3;
        // 50000.5 rounds to the even 50000: the scoreboard goes 2.5 s into the question.
        QTest::newRow("started on a half second")
            << 50000.5 << QList<double>{50002.0, 50002.99, 50003.01}
            << QList<bool>{true, true, false} << 3;
        QTest::newRow("short question")
            << 50000.0 << QList<double>{50001.0} << QList<bool>{true} << 1;
        QTest::newRow("over midnight") << 86399.0 << QList<double>{86400.5, 86401.9, 86402.2}
                                       << QList<bool>{true, true, false} << 3;
    }
    void scoreboardGoes()
    {
        QFETCH(double, start);
        QFETCH(QList<double>, clock);
        QFETCH(QList<bool>, shown);
        QFETCH(int, spokenAt);
        players({"Ann"});
        list(kFiveSixes + kEightHalves);
        Random::script({0.0, 0.0, 0.0, 0.9});
        GameScreen &f = play();
        env->clock.setAutoAdvance(false);
        env->clock.setSecondsSinceMidnight(start);
        f.txtAnswer->setText("30");
        QList<bool> seen;
        bool spokenWhenSeen = true;
        {
            int turn = -1;
            Driver driver(
                env->agents,
                [](const RequestPtr &r) { return r->argument().contains(", What is eight"); },
                [&](const QList<RequestPtr> &held) {
                    if (held.isEmpty())
                        return;
                    if (turn >= 0)
                        seen << f.txtScore->isVisible();
                    ++turn;
                    if (turn == spokenAt) {
                        spokenWhenSeen = false;
                        env->agents.finish(held.first());
                        return;
                    }
                    env->clock.setSecondsSinceMidnight(
                        clock[turn] >= 86400.0 ? clock[turn] - 86400.0 : clock[turn]);
                });
            f.cmdGo->click();
        }
        QVERIFY(!spokenWhenSeen);
        QCOMPARE(seen, shown);
        // Spoken: the scoreboard goes at once, whatever the clock says.
        QVERIFY(f.txtScore->isHidden());
        QVERIFY(questionButtons(f));
    }
};

QTEST_MAIN(TestMathRound)
#include "tst_MathGameRound.moc"
