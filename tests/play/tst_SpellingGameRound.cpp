// The spelling round on the game screen, with the fake characters: what the characters are
// asked to say and do for each turn of a game (one player trying again with the automatic
// hint and meeting missed words again in review rounds; several players hearing the word
// spelled out), the Hint, Pass and Replay buttons, which buttons can be used when, and lines
// and answers that are out of the ordinary.

#include "support/RoundTest.h"

#include "core/Common.h"
#include "platform/files/AppPaths.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Random.h"
#include "platform/ui/Stage.h"
#include "play/GameScreen.h"
#include "play/SpellingGameRound.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// The question as the fake engine records it: the word said but shown as stars.
QString masked(const QString &spoken)
{
    return "\\map=\"" + spoken + "\"=\"*****\"\\";
}
QString question(const QString &who, const QString &name, const QString &spoken)
{
    return who + ":Speak:" + name + ", how do you spell: " + masked(spoken) + "?";
}
QString retry(const QString &who, const QString &spoken)
{
    return who + ":Speak:How do you spell: " + masked(spoken) + "?";
}
// A new question: "Read", the question, "ReadReturn".
QStringList asked(const QString &who, const QString &name, const QString &spoken)
{
    return {who + ":Play:Read", question(who, name, spoken), who + ":Play:ReadReturn"};
}
// The word given after a miss by one of several players, or a pass.
QStringList spelledOut(const QString &who, const QString &spoken, const QString &letters,
                       const QString &word)
{
    return {who + ":Speak:The correct spelling for: " + masked(spoken) + " is",
            who + ":Speak:\\map=\"" + letters + "\"=\"" + word + "\"\\"};
}
// A right answer: the congratulations of set 1, then the praise.
QStringList rewarded(const QString &who, int praise, const QString &name)
{
    return {"Merlin:Play:Congratulate_2", "Genie:Play:Congratulate", "Peedy:Play:Congratulate",
            who + ":Speak:" + Common::strPraise[praise] + " " + name + "."};
}

bool endsWith(const QStringList &all, const QStringList &tail)
{
    return all.size() >= tail.size() && all.mid(all.size() - tail.size()) == tail;
}

// While a handler waits, finishes one request of each character at every tick and lets the
// test look at the screen.
class Driver : public QObject
{
public:
    Driver(FakeAgentEngine &agents, std::function<void()> look)
        : m_agents(agents)
        , m_look(std::move(look))
    {
        m_agents.setMode(FakeAgentEngine::Mode::Manual);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_look)
                m_look();
            const auto open = m_agents.openRequests();
            if (!open.isEmpty())
                m_agents.finish(open.first());
        });
        m_timer.start(1);
    }
    ~Driver() override
    {
        m_agents.finishAll();
        m_agents.setMode(FakeAgentEngine::Mode::AutoComplete);
    }

private:
    FakeAgentEngine &m_agents;
    std::function<void()> m_look;
    QTimer m_timer;
};

} // namespace

class TestSpellingRound : public RoundTest
{
    Q_OBJECT

    void list(const QByteArray &bytes) { putList("Lists", "week one", bytes); }

    static SpellingGameRound &round(GameScreen &f)
    {
        return *static_cast<SpellingGameRound *>(f.round());
    }

    static void answer(GameScreen &f, const QString &text)
    {
        f.txtAnswer->setText(text);
        QVERIFY(f.cmdGo->isEnabled());
        f.cmdGo->click();
        QTest::qWait(5);
    }

    static void press(GraphicalButton *button)
    {
        QVERIFY(button->isEnabled());
        button->click();
        QTest::qWait(5);
    }

    // GO, Pass, Hint and Replay, as "GPHR" with "-" for each one disabled.
    static QString buttons(const GameScreen &f)
    {
        QString out;
        const GraphicalButton *const all[] = {f.cmdGo, f.cmdPass, f.cmdHint, f.cmdReplay};
        for (int i = 0; i < 4; ++i)
            out += all[i]->isEnabled() ? QStringLiteral("GPHR").at(i) : QLatin1Char('-');
        return out;
    }

    QString player(int row, int column) const { return Common::strPlayers[row][column]; }

private Q_SLOTS:
    void init()
    {
        openStage();
        GameRound::setFactory({});
        Common::strGameKind = QStringLiteral("Spelling");
        showCharacters();
    }

    void cleanup()
    {
        closeStage();
        Random::reset();
    }

    // The first question: the answer box, the four buttons, the word said and hidden.
    void theFirstQuestion()
    {
        players({"Ann"});
        list("cat_kat_The cat sat.\r\n");
        Random::script({0.0});
        GameScreen &f = play();
        QVERIFY(endsWith(env->agents.callLines(), asked("Merlin", "ann", "kat? The cat sat.")));
        QVERIFY(f.txtAnswer->isVisible());
        QVERIFY(f.txtAnswer->text().isEmpty());
        QCOMPARE(f.focusWidget(), f.txtAnswer);
        QVERIFY(f.cmdHint->isVisible());
        QCOMPARE(buttons(f), QStringLiteral("GPHR"));
        QCOMPARE(round(f).currentWord(), QStringLiteral("cat"));
        QCOMPARE(player(0, 2), QStringLiteral("1"));
        QVERIFY(f.lblHint->text().isEmpty());
        QVERIFY(env->dialogs.shown().isEmpty());
    }

    // The hint is seen whole at every screen size: nothing of the answer's lies over it.
    void theHintCanBeSeen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1280x1024") << QSize(1280, 1024);
    }
    void theHintCanBeSeen()
    {
        QFETCH(QSize, screen);
        Common::intScreenWidth = qint16(screen.width());
        Stage::instance().resize(screen);
        players({"Ann"});
        list("elephant\r\n");
        GameScreen &f = play();
        answer(f, "elefant");
        QCOMPARE(f.lblHint->text(), QStringLiteral("Hint: ele**ant"));
        QVERIFY(f.lblHint->isVisible());
        auto onScreen = [&f](const QWidget *w) { return QRect(w->mapTo(&f, QPoint()), w->size()); };
        const QRect hint = onScreen(f.lblHint);
        QVERIFY(f.rect().contains(hint));
        QVERIFY(f.lblHint->fontMetrics().horizontalAdvance(f.lblHint->text()) <= hint.width());
        for (const QWidget *w : std::initializer_list<const QWidget *>{
                 f.txtAnswer, f.cmdGo, f.cmdPass, f.cmdHint, f.cmdReplay, f.txtScore})
            QVERIFY2(!hint.intersects(onScreen(w)), qPrintable(w->objectName()));
    }

    // One player misses a word three times, then spells it: each miss says so, asks again
    // without the name and shows the hint; the word is kept for review once; the score counts
    // the right answer and the questions asked count the word once. The review round asks it
    // again, and a clean review ends the game.
    void onePlayerMissesThreeTimesThenSpellsIt()
    {
        players({"Ann"});
        list("cat_kat_The cat sat.\r\n");
        // The draw; the reward's congratulation set and praise (twice); the end variant.
        Random::script({0.0, 0.0, 0.0, 0.0, 0.9, /*end*/ 0.1});
        GameScreen &f = play();
        const QString spoken = "kat? The cat sat.";
        const struct
        {
            const char *typed;
            const char *said;
            const char *hint;
        } misses[] = {
            {"kat", "Merlin:Speak:Sorry ann. Try again", "Hint: *at"},
            {"cta", "Merlin:Speak:Sorry ann. Try again", "Hint: c**"},
            {"Cat",
             "Merlin:Speak:That was nearly right ann, but have a think about capital letters. "
             "Try again",
             "Hint: *at"},
        };
        for (const auto &m : misses) {
            const int from = mark();
            answer(f, m.typed);
            QCOMPARE(callsFrom(from), (QStringList{m.said, retry("Merlin", spoken)}));
            QCOMPARE(f.lblHint->text(), QString::fromUtf8(m.hint));
            QCOMPARE(buttons(f), QStringLiteral("GPHR"));
            QCOMPARE(f.txtAnswer->text(), QString::fromUtf8(m.typed));
        }
        QCOMPARE(round(f).reviewWords(), (QStringList{"", "cat_kat_The cat sat."}));
        QCOMPARE(player(0, 1), QStringLiteral("0"));
        QCOMPARE(player(0, 2), QStringLiteral("1"));

        int from = mark();
        answer(f, "cat");
        QVERIFY(f.lblHint->text().isEmpty());
        QCOMPARE(callsFrom(from),
                 (rewarded("Merlin", 1, "ann") +
                  QStringList{"Merlin:Play:Idle1_1",
                              "Merlin:Speak:Let's go over some of those words again."} +
                  asked("Genie", "ann", spoken)));
        QVERIFY(f.boolReviewing);
        QCOMPARE(player(0, 1), QStringLiteral("1"));
        QCOMPARE(f.txtScore->toPlainText(), QStringLiteral("Ann    1 out of 1  100%\n"));

        // Right in review: praised, but no score and no question counted; the game ends.
        from = mark();
        answer(f, "cat");
        const QStringList end = callsFrom(from);
        QCOMPARE(end.mid(0, 4), rewarded("Genie", 17, "ann"));
        QCOMPARE(end.at(4), QStringLiteral("Genie:Play:Pleased"));
        QCOMPARE(end.at(5),
                 QStringLiteral("Genie:Speak:That's it. You finished the list. Well Done!"));
        QVERIFY(end.contains("Merlin:Speak:ann, you scored 1 out of 1. "));
        QCOMPARE(end.count("Merlin:Speak:Let's go over some of those words again."), 0);
        QCOMPARE(player(0, 1), QStringLiteral("1"));
        QCOMPARE(player(0, 2), QStringLiteral("1"));
        QCOMPARE(buttons(f), QStringLiteral("----"));
        QVERIFY(f.cmdAgain->isEnabled());
    }

    // One player misses every word, then one of them again in review: the next review round
    // asks only that word; the missed words are asked in the order they were missed.
    void reviewRoundsAskWhatWasMissed()
    {
        players({"Ann"});
        list("cat\r\ndog\r\nsun\r\n");
        // Draws of sun, cat, dog, each followed by the reward's two draws.
        Random::script({0.9, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.5});
        GameScreen &f = play();
        for (const char *word : {"sun", "cat", "dog"}) {
            QCOMPARE(round(f).currentWord(), QString::fromLatin1(word));
            answer(f, "x");
            answer(f, word);
        }
        QCOMPARE(round(f).reviewWords(), (QStringList{"", "sun", "cat", "dog"}));
        QVERIFY(f.boolReviewing);
        QCOMPARE(player(0, 1), QStringLiteral("3"));
        QCOMPARE(player(0, 2), QStringLiteral("3"));

        // The first review round: sun, cat (missed again), dog.
        QCOMPARE(round(f).currentWord(), QStringLiteral("sun"));
        answer(f, "sun");
        QCOMPARE(round(f).currentWord(), QStringLiteral("cat"));
        answer(f, "kat");
        answer(f, "kat"); // recorded once
        QCOMPARE(round(f).reviewMissed(), (QStringList{"", "cat"}));
        answer(f, "cat");
        QCOMPARE(round(f).currentWord(), QStringLiteral("dog"));
        int from = mark();
        answer(f, "dog");
        // The second review round asks cat alone.
        QVERIFY(callsFrom(from).contains("Merlin:Speak:Let's go over some of those words again."));
        QCOMPARE(round(f).reviewWords(), (QStringList{"", "cat"}));
        QCOMPARE(round(f).reviewMissed(), QStringList{""});
        QCOMPARE(round(f).currentWord(), QStringLiteral("cat"));
        QCOMPARE(f.turns().intAskedCount, 1);
        from = mark();
        answer(f, "cat");
        // Spelled right: the end of the list, no third review.
        QVERIFY(!callsFrom(from).contains("Merlin:Speak:Let's go over some of those words again."));
        QVERIFY(callsFrom(from).contains("Merlin:Speak:ann, you scored 3 out of 3. "));
        QCOMPARE(player(0, 1), QStringLiteral("3"));
        QCOMPARE(player(0, 2), QStringLiteral("3"));
        QCOMPARE(buttons(f), QStringLiteral("----"));
    }

    // Several players: a miss ends the turn: "Sorry", the word spelled out while the balloon
    // shows it, and the next player's word; a capital-letters miss shows the word at the top
    // of the screen. No review round, whatever was missed.
    void severalPlayersHearTheWordSpelled()
    {
        players({"Ann", "Bob"});
        list("cat\r\ndog\r\n");
        Random::script({0.0, 0.9, /*end*/ 0.1});
        GameScreen &f = play();
        QVERIFY(f.cmdHint->isHidden());
        int from = mark();
        answer(f, "cta");
        QCOMPARE(callsFrom(from), QStringList{"Merlin:Speak:Sorry ann."} +
                                      spelledOut("Merlin", "cat", "C, A, T, ", "cat") +
                                      QStringList{"Merlin:Play:RestPose"} +
                                      asked("Genie", "bob", "dog"));
        QCOMPARE(f.lblListName->text(), QStringLiteral("cat"));
        QVERIFY(f.lblHint->text().isEmpty());
        QCOMPARE(f.txtScore->toPlainText(),
                 QStringLiteral("Ann    0 out of 1 0%\nBob    0 out of 0 0%\n"));
        QCOMPARE(buttons(f), QStringLiteral("GPHR"));

        from = mark();
        answer(f, "DOG");
        const QStringList calls = callsFrom(from);
        QCOMPARE(calls.mid(0, 6),
                 QStringList({"Genie:Speak:Sorry bob.",
                              "Genie:Speak:You nearly got that one right, but you need to be "
                              "careful with the capital letters.",
                              "Genie:Speak:You can see the correct use of capital letters at the "
                              "top of the screen."}) +
                     spelledOut("Genie", "dog", "D, O, G, ", "dog") +
                     QStringList{"Genie:Play:RestPose"});
        QCOMPARE(f.lblListName->text(), QStringLiteral("dog"));
        QCOMPARE(calls.at(6), QStringLiteral("Genie:Play:Pleased")); // the end of the list
        QVERIFY(!calls.contains("Merlin:Speak:Let's go over some of those words again."));
        QVERIFY(!f.boolReviewing);
        QCOMPARE(buttons(f), QStringLiteral("----"));
        QCOMPARE(player(1, 2), QStringLiteral("1"));
    }

    // Hint, pressed more often than the word has letters: one more letter each time up to the
    // whole word; every press counts as a hint used; the question stays open.
    void hintGivesOneMoreLetterEachTime()
    {
        players({"Ann"});
        list("cat_kat\r\n");
        Random::script({0.0});
        GameScreen &f = play();
        const int from = mark();
        for (int i = 0; i < 4; ++i)
            press(f.cmdHint);
        const QString m = masked("kat");
        QCOMPARE(callsFrom(from),
                 (QStringList{"Merlin:Speak:The first letter of " + m + " is: C.",
                              "Merlin:Speak:The first 2 letters of " + m + " are: C,A.",
                              "Merlin:Speak:The first 3 letters of " + m + " are: C,A,T.",
                              "Merlin:Speak:The first 3 letters of " + m + " are: C,A,T."}));
        QCOMPARE(f.intHintLetters, 3);
        QCOMPARE(player(0, 3), QStringLiteral("4"));
        QCOMPARE(buttons(f), QStringLiteral("GPHR"));
        QVERIFY(f.lblHint->text().isEmpty());
        QCOMPARE(f.focusWidget(), f.txtAnswer);

        // Replay asks again without the name and changes nothing else.
        const int again = mark();
        press(f.cmdReplay);
        QCOMPARE(callsFrom(again), QStringList{retry("Merlin", "kat")});
        QCOMPARE(f.turns().intAskedCount, 1);
        QCOMPARE(player(0, 2), QStringLiteral("1"));
        QCOMPARE(buttons(f), QStringLiteral("GPHR"));
    }

    // Pass gives the word with every answer button disabled (a second Pass while the word is
    // being spelled would skip a question); on the last word the end of the list follows and
    // leaves them all disabled.
    void passOnTheLastWord()
    {
        players({"Ann"});
        list("cat\r\n");
        Random::script({0.0, /*end*/ 0.1});
        GameScreen &f = play();
        answer(f, "x"); // missed: the hint is shown, and the word kept for review
        QVERIFY(!f.lblHint->text().isEmpty());
        QStringList seen;
        const int from = mark();
        {
            Driver driver(env->agents, [&] {
                seen << buttons(f);
                f.cmdPass->click(); // does nothing while disabled
            });
            f.cmdPass->click();
        }
        QTest::qWait(5);
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.count(QStringLiteral("----")), seen.size());
        const QStringList calls = callsFrom(from);
        QCOMPARE(calls.mid(0, 3), QStringList{"Merlin:Speak:You passed on that one ann"} +
                                      spelledOut("Merlin", "cat", "C, A, T, ", "cat"));
        QCOMPARE(calls.count("Merlin:Speak:You passed on that one ann"), 1);
        QVERIFY(f.lblHint->text().isEmpty());
        // The missed word comes back in review, and is passed again: the end follows.
        QVERIFY(calls.contains("Merlin:Speak:Let's go over some of those words again."));
        QVERIFY(f.boolReviewing);
        QCOMPARE(buttons(f), QStringLiteral("GPHR"));
        press(f.cmdPass);
        QVERIFY(env->agents.callLines().contains("Merlin:Speak:ann, you scored 0 out of 1. "));
        QCOMPARE(buttons(f), QStringLiteral("----"));
        QVERIFY(f.cmdAgain->isEnabled());
        // GO after the end cannot check the last word again.
        const int after = mark();
        f.cmdGo->click();
        QTest::qWait(5);
        QCOMPARE(callsFrom(after), QStringList{});
        QCOMPARE(player(0, 1), QStringLiteral("0"));
    }

    // A word passed without a miss does not come back; one missed and then passed does.
    void passedWordsInReview()
    {
        players({"Ann"});
        list("cat\r\ndog\r\n");
        Random::script({0.0, 0.9});
        GameScreen &f = play();
        answer(f, "kat");
        press(f.cmdPass);
        QCOMPARE(round(f).currentWord(), QStringLiteral("dog"));
        press(f.cmdPass);
        QVERIFY(f.boolReviewing);
        QCOMPARE(round(f).reviewWords(), (QStringList{"", "cat"}));
        QCOMPARE(round(f).currentWord(), QStringLiteral("cat"));
        QCOMPARE(player(0, 2), QStringLiteral("2"));
        QCOMPARE(f.txtScore->toPlainText(), QStringLiteral("Ann    0 out of 2  0%\n"));
    }

    // Lines and answers out of the ordinary: what is said and shown, and whether the answer
    // is right.
    void unusualLinesAndAnswers_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("hint"); // after a miss

        QTest::newRow("blank line, empty answer") << QByteArray("\r\n") << ""
                                                  << ""
                                                  << "" << true << "";
        QTest::newRow("blank line, something typed") << QByteArray("\r\n") << ""
                                                     << ""
                                                     << "a" << false << "Hint: ";
        QTest::newRow("one separator, nothing after it") << QByteArray("cat_\r\n") << "cat"
                                                         << "cat"
                                                         << "cat" << true << "";
        QTest::newRow("more separators than fields")
            << QByteArray("cat_kat_one_two\r\n") << "kat? one_two"
            << "cat"
            << "cat" << true << "";
        QTest::newRow("trailing blank is wrong") << QByteArray("cat\r\n") << "cat"
                                                 << "cat"
                                                 << "cat " << false << "Hint: ca*";
        QTest::newRow("accents") << QByteArray("caf\xe9__Un caf\xe9.\r\n")
                                 << QString::fromUtf8("café? Un café.") << QString::fromUtf8("café")
                                 << QString::fromUtf8("café") << true << "";
        QTest::newRow("quotes dropped from speech, kept in the word")
            << QByteArray("it's_\"its\"_Say \"it's\".\r\n") << "its? Say it's."
            << "it's"
            << "its" << false << "Hint: it*s";
        QTest::newRow("a pause typed into the sentence is said as text")
            << QByteArray("cat__The \\pau=600\\ cat\\\r\n") << "cat? The \\pau=600\\ cat\\"
            << "cat"
            << "cat" << true << "";
    }
    void unusualLinesAndAnswers()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, spoken);
        QFETCH(QString, word);
        QFETCH(QString, typed);
        QFETCH(bool, right);
        QFETCH(QString, hint);
        players({"Ann"});
        list(line);
        Random::script({0.0, 0.0, 0.0, /*end*/ 0.1});
        GameScreen &f = play();
        QVERIFY(endsWith(env->agents.callLines(), asked("Merlin", "ann", spoken)));
        QCOMPARE(round(f).currentWord(), word);
        answer(f, typed);
        QCOMPARE(player(0, 1), right ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(f.lblHint->text(), hint);
        if (!right) {
            QVERIFY(env->agents.callLines().endsWith(retry("Merlin", spoken)));
            // Spelled out after a pass, the balloon shows the word as it is.
            press(f.cmdPass);
            QVERIFY(env->agents.callLines().contains("Merlin:Speak:\\map=\"" +
                                                     SpellingRoundLetters(word) + "\"=\"" +
                                                     QString(word).remove('"') + "\"\\"));
        }
        QVERIFY(env->dialogs.shown().isEmpty());
    }

    // A word of 200 letters: the hint, the Hint button, the spelling-out and the banner.
    void aVeryLongWord()
    {
        players({"Ann", "Bob"});
        const QByteArray word(200, 'a');
        list(word + "b\r\n" + "cat\r\n");
        Random::script({0.0, 0.9, /*end*/ 0.1});
        GameScreen &f = play();
        QCOMPARE(round(f).currentWord().size(), 201);
        answer(f, QString(word));
        const QString letters = SpellingRoundLetters(QString(word) + "b");
        QCOMPARE(letters.size(), 201 * 3);
        QVERIFY(env->agents.callLines().contains("Merlin:Speak:\\map=\"" + letters + "\"=\"" +
                                                 word + "b\"\\"));
        QCOMPARE(f.lblListName->text(), QString(word) + "b");

        // One player: the automatic hint and every letter by Hint.
        players({"Ann"});
        list(word + "b\r\n");
        cleanupScreen();
        Random::script({0.0});
        GameScreen &g = play();
        answer(g, QString(word));
        QCOMPARE(g.lblHint->text(), "Hint: " + QString(word) + "*");
        for (int i = 0; i < 202; ++i)
            g.cmdHint->click();
        QCOMPARE(g.intHintLetters, 201);
        QCOMPARE(player(0, 3), QStringLiteral("202"));
    }

    // Text pasted with line breaks goes into the answer box as one line.
    void pastedLineBreaks()
    {
        players({"Ann"});
        list("cat\r\n");
        Random::script({0.0});
        GameScreen &f = play();
        QGuiApplication::clipboard()->setText(QStringLiteral("ca\nt\r\n"));
        f.txtAnswer->paste();
        QCOMPARE(f.txtAnswer->text(), QStringLiteral("cat"));
        QCOMPARE(f.txtScore->toPlainText(), QStringLiteral("cat"));
    }

    // Play Again forgets the review words of the last game, and plays with the characters
    // the game kept.
    void playAgainForgetsTheReview()
    {
        players({"Ann"});
        list("cat\r\n");
        Random::script({0.0});
        GameScreen &f = play();
        answer(f, "x");
        press(f.cmdPass);
        press(f.cmdPass); // the review round's cat, passed: the end
        QVERIFY(f.cmdAgain->isEnabled());
        // The chooser, closing once the game has begun, let go of the shared control.
        Common::objAgent = nullptr;
        Random::script({0.0});
        f.cmdAgain->click();
        QTest::qWait(5);
        QVERIFY(!f.boolReviewing);
        QCOMPARE(round(f).reviewWords(), QStringList{""});
        QCOMPARE(round(f).reviewMissed(), QStringList{""});
        QVERIFY(endsWith(env->agents.callLines(), asked("Merlin", "ann", "cat")));
        QCOMPARE(buttons(f), QStringLiteral("GPHR"));
        QCOMPARE(player(0, 2), QStringLiteral("1"));
        QVERIFY(env->dialogs.shown().isEmpty());
    }

    // A try is answered once. While the character still says "Sorry" and asks again, GO on the
    // same answer changes nothing, whether clicked, pressed with Enter again and again, or
    // held down; another answer is a new try; once the answer has been said, the same answer
    // is judged again.
    void aTryIsAnsweredOnce()
    {
        players({"Ann"});
        list("cat\r\n");
        Random::script({0.0});
        GameScreen &f = play();
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        env->agents.finishAll();
        const QStringList wrong = {"Merlin:Speak:Sorry ann. Try again", retry("Merlin", "cat")};
        int from = mark();
        answer(f, "kat");
        QCOMPARE(callsFrom(from), wrong);
        QCOMPARE(env->agents.openRequests().size(), 2);

        from = mark();
        f.cmdGo->click();
        for (int i = 0; i < 25; ++i)
            QTest::keyClick(f.txtAnswer, Qt::Key_Return);
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::sendEvent(f.txtAnswer, &held);
        QTest::qWait(5);
        QCOMPARE(callsFrom(from), QStringList());
        QCOMPARE(f.lblHint->text(), QStringLiteral("Hint: *at"));
        QCOMPARE(buttons(f), QStringLiteral("GPHR"));

        // Another answer is judged.
        from = mark();
        answer(f, "cta");
        QCOMPARE(callsFrom(from), wrong);
        QCOMPARE(f.lblHint->text(), QStringLiteral("Hint: c**"));

        // Said to its end: the same answer is a new try.
        env->agents.finishAll();
        from = mark();
        QTest::keyClick(f.txtAnswer, Qt::Key_Return);
        QCOMPARE(callsFrom(from), wrong);
        env->agents.finishAll();
        env->agents.setMode(FakeAgentEngine::Mode::AutoComplete);
    }

private:
    // The letters of a word as the spelling-out says them: "C, A, T, ".
    static QString SpellingRoundLetters(const QString &word)
    {
        QString out;
        for (QChar c : word)
            out += QString(c.toUpper()) + ", ";
        out.remove('"');
        return out;
    }

    void cleanupScreen()
    {
        if (GameScreen::isLoaded())
            GameScreen::instance().Unload();
        QTest::qWait(5);
    }
};

QTEST_MAIN(TestSpellingRound)
#include "tst_SpellingGameRound.moc"
