#include "MathGameRound.h"

#include "Blackboard.h"
#include "GameScreen.h"
#include "MathAnswer.h"
#include "core/Common.h"
#include "core/NumberWords.h"
#include "platform/ui/Clock.h"
#include "platform/ui/FormScaler.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/StartupTrace.h"
#include "platform/ui/Waits.h"
#include "quizzes/MathQuizFile.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <cmath>

MathGameRound::MathGameRound(GameScreen &screen)
    : GameRound(screen)
{
    // Enter in any of the fraction boxes presses GO, the screen's default button.
}

QString MathGameRound::answerNow() const
{
    // The boxes the question shows, as one text: a box left as it was keeps its part.
    const GameScreen &s = screen();
    QStringList parts;
    for (const QLineEdit *box :
         {s.txtAnswer, s.txtAnswerWhole, s.txtAnswerNumerator, s.txtAnswerDenom})
        parts << (box->isHidden() ? QString() : box->text());
    return parts.join(QLatin1Char('\n'));
}

const RewardColumn &MathGameRound::column() const
{
    return RewardColumn::of(RoundKind::Math);
}

QStringList MathGameRound::readList(const QString &path)
{
    return MathQuizFile::readForPlay(path);
}

bool MathGameRound::canUse(const QString &line) const
{
    return MathLine::IsPlayable(line);
}

void MathGameRound::resetGame()
{
    m_line = MathLine();
    strSpokenQuestion.clear();
    screen().fraBoard->ClearBoard();
}

void MathGameRound::layOut()
{
    GameScreen &s = screen();
    s.lvwAnswer->hide();
    // The easel's frame reaches 20 pixels below the board. It is set through the scaler so
    // that it keeps that height should the screen be scaled again.
    FormScaler &scaler = s.scaler();
    QRect frame = scaler.designedRect(s.Shape1);
    const QRect board = scaler.designedRect(s.fraBoard);
    const double sy = scaler.scaleY() > 0 ? scaler.scaleY() : 1.0;
    frame.setHeight(board.height() + int(std::lround(20 * FormScaler::kTwipsPerPixel / sy)));
    scaler.setDesignedRect(s.Shape1, frame);
    s.Shape1->resize(s.Shape1->width(), s.fraBoard->height() + 20);
    s.cmdHint->hide();
    s.txtScore->hide();
    s.fraBoard->show();
}

void MathGameRound::startFirstQuestion()
{
    screen().txtAnswer->show();
    AskNextMathProblem();
}

void MathGameRound::AskNextMathProblem()
{
    GameScreen &s = screen();
    TurnRule &turns = s.turns();
    // 1. The list is finished.
    if (turns.isFinished()) {
        s.SpeakEndOfList();
        if (s.alive())
            traceStartup("math-list-finished");
        return;
    }
    // 2. The next line, player and character.
    turns.nextTurn();
    s.intHintLetters = 0;
    // 3.
    Character &asker = s.asker();
    asker.Play(QStringLiteral("Read"));
    // 4. Lines that do not split never reach the game (canUse).
    MathLine::ParseMathLine(turns.currentLine(), m_line);
    strSpokenQuestion = s.spokenName() + QStringLiteral(", What is ") +
                        Common::speechSafe(m_line.strQuestion) + QStringLiteral("?");
    // 5.
    s.countAsked();
    // 6.
    s.objGameRequest = asker.Speak(strSpokenQuestion);
    // 7. The boxes for the answer's form.
    const MathAnswer::Form form = MathAnswer::FormOf(m_line.strMathAnswer);
    if (form == MathAnswer::Form::Decimal) {
        s.txtAnswer->show();
        s.txtAnswerWhole->hide();
        s.txtAnswerNumerator->hide();
        s.txtAnswerDenom->hide();
    } else {
        s.txtAnswer->hide();
        s.txtAnswerNumerator->show();
        s.txtAnswerDenom->show();
        s.txtAnswerWhole->setVisible(form == MathAnswer::Form::Mixed);
    }
    // 8.
    QString expression = m_line.strMathExpr;
    s.fraBoard->LayOutBoard(expression);
    // 9.
    if (!s.txtAnswer->isHidden())
        s.txtAnswer->setFocus();
    else if (!s.txtAnswerWhole->isHidden())
        s.txtAnswerWhole->setFocus();
    else
        s.txtAnswerNumerator->setFocus();
    for (QLineEdit *box : {s.txtAnswer, s.txtAnswerWhole, s.txtAnswerNumerator, s.txtAnswerDenom})
        box->clear();
    // 10.
    if (!waitForQuestion())
        return;
    // 11.
    s.txtScore->hide();
    s.cmdHint->hide();
    s.cmdPass->show();
    reopen();
}

bool MathGameRound::waitForQuestion()
{
    GameScreen &s = screen();
    Clock &clock = Clock::instance();
    boolClockStarted = false;
    // Seconds since the question began, counted on past midnight.
    auto elapsed = [this] {
        double t = Clock::instance().secondsSinceMidnight();
        if (t < lngClockStart - 1.0)
            t += 86400.0;
        return t - lngClockStart;
    };
    // The clock wakes the wait just after the scoreboard's time is up; a wake-up that comes
    // early asks for another.
    qint64 wakeAt = 0;
    auto scheduleWake = [&] {
        const qint64 ms =
            std::max<qint64>(1, qint64(std::ceil((kScoreboardSeconds - elapsed()) * 1000.0)) + 1);
        wakeAt = Clock::instance().monotonicMs() + ms;
        Clock::instance().scheduleWake(ms);
    };
    const RequestPtr question = s.objGameRequest;
    const bool spoken = Waits::WaitFor(
        [&] {
            if (!boolClockStarted) {
                lngClockStart = GameScores::roundHalfEven(clock.secondsSinceMidnight());
                boolClockStarted = true;
                if (elapsed() <= kScoreboardSeconds)
                    scheduleWake();
            }
            if (!s.txtScore->isHidden()) {
                if (elapsed() > kScoreboardSeconds)
                    s.txtScore->hide();
                else if (clock.monotonicMs() >= wakeAt)
                    scheduleWake();
            }
            return !question || question->isFinished();
        },
        &s);
    return spoken && s.alive();
}

void MathGameRound::reopen()
{
    GameScreen &s = screen();
    s.cmdGo->setEnabled(true);
    s.cmdPass->setEnabled(true);
    s.cmdReplay->setEnabled(true);
    traceStartup("math-question-open");
}

void MathGameRound::go()
{
    GameScreen &s = screen();
    MathAnswer::Boxes typed;
    typed.decimal = s.txtAnswer->text();
    typed.whole = s.txtAnswerWhole->text();
    typed.numerator = s.txtAnswerNumerator->text();
    typed.denominator = s.txtAnswerDenom->text();
    const QString name = s.spokenName();
    const MathAnswer::Result result = MathAnswer::Check(m_line.strMathAnswer, typed, name);
    Character &asker = s.asker();

    switch (result.outcome) {
    case MathAnswer::Outcome::NotANumber:
    case MathAnswer::Outcome::NearlyRight:
        traceStartup(result.outcome == MathAnswer::Outcome::NearlyRight ? "math-nearly-right"
                                                                        : "math-not-a-number");
        s.objGameRequest = asker.Speak(result.message);
        answering(answerNow(), s.objGameRequest);
        reopen();
        return;
    case MathAnswer::Outcome::Right:
        traceStartup("math-right");
        s.fraBoard->ClearBoard();
        s.txtScore->show();
        s.RewardRightAnswer();
        if (!s.alive())
            return;
        AskNextMathProblem();
        return;
    case MathAnswer::Outcome::Wrong:
        break;
    }

    if (Common::intNumPlayers == 1) {
        // The same player tries the same question again: the boxes keep what was typed.
        asker.Speak(QStringLiteral("Sorry ") + name + QStringLiteral(". Try again"));
        asker.Play(QStringLiteral("Read"));
        asker.balloon().setVisible(false);
        const RequestPtr question =
            asker.Speak(QStringLiteral("What is ") + Common::speechSafe(m_line.strQuestion) +
                        QStringLiteral("?"));
        answering(answerNow(), question);
        reopen();
        return;
    }
    s.objGameRequest = asker.Speak(QStringLiteral("Sorry ") + name + QStringLiteral("."));
    GiveAnswer();
}

void MathGameRound::GiveAnswer()
{
    GameScreen &s = screen();
    Character &asker = s.asker();
    QString answer = m_line.strMathAnswer;
    answer.replace(QLatin1Char('|'), QStringLiteral(" over "));
    ConvertNumbersToWords(answer);
    // The answer is in one of the evaluator's forms: digits, signs, points and the words
    // "and" and "over", nothing that could be a speech tag.
    asker.Speak(Common::speechSafe(m_line.strQuestion) + QStringLiteral(" = ") + answer +
                QStringLiteral("."));
    RequestPtr last = asker.Play(QStringLiteral("Idle1_1"));
    if (s.turns().intCurChar != Common::kPeedy)
        last = asker.Play(QStringLiteral("Idle1_1"));
    s.objGameRequest = last;
    s.ShowScores(); // the scoreboard stays hidden until the next right answer
    if (!s.waitFor(last))
        return;
    s.fraBoard->ClearBoard();
    AskNextMathProblem();
}

void MathGameRound::pass()
{
    GameScreen &s = screen();
    // Nothing more can be answered, passed or replayed until the next question is asked.
    s.setAnswerButtons(false);
    s.asker().Speak(QStringLiteral("You passed on that one ") + s.spokenName() +
                    QStringLiteral("."));
    GiveAnswer();
}

void MathGameRound::replay()
{
    GameScreen &s = screen();
    s.asker().Speak(QStringLiteral("What is ") + Common::speechSafe(m_line.strQuestion) +
                    QStringLiteral("?"));
}
