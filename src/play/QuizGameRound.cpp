/*
 * Plays multiple-choice questions on the game screen. The round hides the typed-answer controls
 * and turns the answer list into four numbered, word-wrapped rows per question. Each question is
 * spoken by the asker while a wait keeps the answers hidden until about four seconds after the
 * question began, or until Timer1 fires. GO then judges the selected row by its stored number, and
 * either rewards the player or speaks the correct answer. After that it asks the next question and
 * restarts Timer1. The parsed line, the spoken sentence and the clock start are kept per question.
 */
#include "QuizGameRound.h"

#include "GameScreen.h"
#include "core/Common.h"
#include "platform/files/AppPaths.h"
#include "platform/files/ProgramFile.h"
#include "platform/ui/Clock.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/RuntimeError.h"
#include "platform/ui/StartupTrace.h"
#include "platform/ui/Waits.h"
#include "quizzes/QuizFile.h"

#include <QGroupBox>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {
// The 1-based answer number is stored on each row, so judging does not depend on the row's
// position.
constexpr int kRowIndexRole = Qt::UserRole + 1;
}

QuizGameRound::QuizGameRound(GameScreen &screen)
    : GameRound(screen)
{
    // A picture that fails to load stays null, and its row is then shown without an icon.
    for (int k = 1; k <= 4; ++k)
        m_numbers[k - 1] = ProgramFile::pixmap(AppPaths::programFile(numberPictureName(k)));
    // The lambda captures this, while the connection's context is Timer1. The destructor therefore
    // disconnects it explicitly.
    m_timerConnection = QObject::connect(screen.Timer1, &QTimer::timeout, screen.Timer1,
                                         [this] { Timer1_Timer(); });
}

QuizGameRound::~QuizGameRound()
{
    QObject::disconnect(m_timerConnection);
}

QString QuizGameRound::numberPictureName(int k)
{
    // k is 1 to 4, giving "Answer1.png" to "Answer4.png".
    return QStringLiteral("Answer%1.png").arg(k);
}

const RewardColumn &QuizGameRound::column() const
{
    return RewardColumn::of(RoundKind::Quiz);
}

QStringList QuizGameRound::readList(const QString &path)
{
    return QuizFile::readForPlay(path);
}

bool QuizGameRound::canUse(const QString &line) const
{
    // Only lines QuizLine can parse are kept, so ParseQuizLine's error path is not met for a list
    // read through canUse.
    return QuizLine::IsPlayable(line);
}

void QuizGameRound::resetGame()
{
    // The line goes back to empty fields with answer number 0.
    m_line = QuizLine();
    strSpokenQuestion.clear();
}

void QuizGameRound::layOut()
{
    GameScreen &s = screen();
    s.txtAnswer->clear(); // it stays hidden: answers are clicked, not typed
    s.cmdHint->hide();
    s.cmdPass->hide();
    // Single selection means go() finds at most one chosen row.
    s.lvwAnswer->setSelectionMode(QAbstractItemView::SingleSelection);
    s.lvwAnswer->setTextElideMode(Qt::ElideNone);
    s.lvwAnswer->setWordWrap(true);
    s.lvwAnswer->setResizeMode(QListView::Adjust);
    s.lvwAnswer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    s.lvwAnswer->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    s.lvwAnswer->setSpacing(2);
    sizeRows();
}

// The number pictures grow with the list's font, which the screen scales with its size.
void QuizGameRound::sizeRows()
{
    QListWidget *list = screen().lvwAnswer;
    // A font 18 pixels high gives 28.8, rounded to 29. Very small fonts clamp up to 20 and very
    // large ones down to 96.
    const int side = std::clamp(int(std::lround(list->fontMetrics().height() * 1.6)), 20, 96);
    list->setIconSize(QSize(side, side));
}

void QuizGameRound::startFirstQuestion()
{
    GameScreen &s = screen();
    s.fmeQuiz->show();
    // Timer1 is started before the first question is spoken. If the wait has not already shown the
    // answers, they appear when it fires after 6 s.
    s.Timer1->start(kFirstQuestionMs);
    AskNextQuizQuestion();
}

void QuizGameRound::ParseQuizLine(const QString &line)
{
    // A line that does not parse raises a type-mismatch error before any row is added.
    if (!QuizLine::ParseQuizLine(line, m_line))
        RuntimeError::raise(RuntimeError::TypeMismatch);
    QListWidget *list = screen().lvwAnswer;
    sizeRows();
    // Rows are added in order 1 to 4, each enabled and selectable but not editable.
    for (int k = 1; k <= 4; ++k) {
        // Item text is shown as it stands: markup in an answer is never interpreted.
        auto *row = new QListWidgetItem(m_line.answer(k), list);
        row->setData(kRowIndexRole, k);
        if (!m_numbers[k - 1].isNull())
            row->setIcon(QIcon(m_numbers[k - 1]));
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
}

void QuizGameRound::AskNextQuizQuestion()
{
    GameScreen &s = screen();
    TurnRule &turns = s.turns();
    // 1.
    s.lvwAnswer->hide();
    // 2. The list is finished.
    if (turns.isFinished()) {
        // At the end of the list the answers stay hidden, and GO and Replay are not re-enabled
        // here.
        s.SpeakEndOfList();
        traceStartup("quiz-list-finished");
        return;
    }
    // 3. The next line, player and character.
    turns.nextTurn();
    // The hint-letter count is reset per question, although this round has no hint.
    s.intHintLetters = 0;
    Character &asker = s.asker();
    asker.Play(QStringLiteral("Read"));
    // 4.
    strSpokenQuestion = s.spokenName() + QStringLiteral(", ");
    // The old rows are cleared before parsing, so the list holds only this question's four
    // answers.
    s.lvwAnswer->clear();
    ParseQuizLine(turns.currentLine());
    // The question is made speech-safe after the name prefix, so the name itself is not passed
    // through speechSafe.
    strSpokenQuestion += Common::speechSafe(m_line.strQuestion);
    // 5.
    s.countAsked();
    // 6.
    s.objGameRequest = asker.Speak(strSpokenQuestion);
    traceStartup("quiz-question-asked");
    // Clearing the flag makes the wait record a fresh start second for this question.
    boolClockStarted = false;
    // 7.
    if (!waitForQuestion())
        return;
    // 8.
    s.cmdHint->hide();
    // GO and Replay are enabled only after the question has been spoken and the screen is still
    // alive.
    s.cmdPass->hide();
    s.cmdReplay->setEnabled(true);
    s.cmdGo->setEnabled(true);
    s.cmdGo->setFocus();
    traceStartup("quiz-question-open");
}

bool QuizGameRound::waitForQuestion()
{
    GameScreen &s = screen();
    Clock &clock = Clock::instance();
    const RequestPtr question = s.objGameRequest;
    // The clock is asked to wake the wait just after the answers are due; a wake that finds
    // them not yet due (the two clocks drifting apart) asks again.
    qint64 wakeDue = -1;
    // Each evaluation of the predicate checks whether the answers are due, and the wait ends once
    // the question request is gone or finished.
    const bool spoken = Waits::WaitFor(
        [&] {
            const double now = clock.secondsSinceMidnight();
            if (!boolClockStarted) {
                // The start is the clock second rounded half-to-even. At 100.5 s it is 100, so the
                // answers are due after 104.0.
                lngClockStart = GameScores::roundHalfEven(now);
                boolClockStarted = true;
            }
            if (s.lvwAnswer->isHidden()) {
                const double due = lngClockStart + kAnswersAfterSeconds;
                if (now > due) {
                    s.lvwAnswer->show();
                    traceStartup("quiz-answers-shown");
                } else if (now >= lngClockStart - 1.0 && due < 86400.0 &&
                           clock.monotonicMs() >= wakeDue) {
                    // Past midnight the clock starts again from 0 and the answers are never
                    // due here; Timer1 shows them.
                    // (the small allowance keeps a whole millisecond from rounding up)
                    const qint64 ms = qint64(std::ceil((due - now) * 1000.0 - 1e-6)) + 1;
                    // With now at 101.25 and due at 104, the delay is ceil(2750 - 1e-6) + 1 = 2751
                    // ms. A new wake is asked for only once the previous one's time has passed,
                    // because wakeDue starts at -1.
                    wakeDue = clock.monotonicMs() + ms;
                    clock.scheduleWake(ms);
                }
            }
            // An empty request counts as already spoken.
            return !question || question->isFinished();
        },
        &s);
    // False when the wait was cut short or the screen has gone; the caller then leaves the
    // question unopened.
    return spoken && s.alive();
}

void QuizGameRound::Timer1_Timer()
{
    GameScreen &s = screen();
    // The trace mark is written only when this call is the one that reveals the answers.
    if (s.lvwAnswer->isHidden())
        traceStartup("quiz-answers-shown");
    s.lvwAnswer->show();
    s.Timer1->stop();
}

void QuizGameRound::reopen()
{
    GameScreen &s = screen();
    // Focus goes to the list, so the player can pick an answer and press GO again.
    s.cmdGo->setEnabled(true);
    s.cmdReplay->setEnabled(true);
    s.lvwAnswer->setFocus();
}

void QuizGameRound::go()
{
    GameScreen &s = screen();
    // 1.
    s.lvwAnswer->setFocus();
    // Focus moves to the list first, whatever the outcome.
    const QList<QListWidgetItem *> selected = s.lvwAnswer->selectedItems();
    if (selected.isEmpty()) {
        // Nothing chosen, nothing to judge: the question stays open.
        reopen();
        return;
    }
    // With the stored-number role, the second row yields 2.
    const int chosen = selected.first()->data(kRowIndexRole).toInt();
    // The correct answer is held as a double and compared as an int 1 to 4.
    const int correct = int(m_line.dblCorrectAnswer);
    traceStartup(chosen == correct ? "quiz-right" : "quiz-wrong");
    if (chosen == correct) {
        // 2.
        s.RewardRightAnswer();
    } else {
        // 3.
        Character &asker = s.asker();
        // "Sorry" is queued without being kept. Only the correct-answer sentence becomes the
        // request the wait follows.
        asker.Speak(QStringLiteral("Sorry ") + s.spokenName() + QStringLiteral("."));
        s.objGameRequest =
            asker.Speak(QStringLiteral("The correct answer was: ") +
                        Common::speechSafe(m_line.answer(correct)) + QStringLiteral("."));
        // Scores are shown while the correction is still being spoken.
        s.ShowScores();
        s.waitFor(s.objGameRequest);
    }
    // Rewarding or the wait can end with the screen gone, so nothing further may touch it.
    if (!s.alive())
        return;
    AskNextQuizQuestion();
    if (!s.alive())
        return;
    // The next question has already been spoken by now, so the 100 ms timer shows its answers if
    // they are still hidden.
    s.Timer1->start(kAfterGoMs);
}

void QuizGameRound::replay()
{
    GameScreen &s = screen();
    // Replay speaks only the question text, without the player's name.
    s.asker().Speak(Common::speechSafe(m_line.strQuestion));
}
