/*
 * Plays spelling words on the game screen. Each word is spoken to the player whose turn it is, who
 * types the spelling and presses GO. A right answer is rewarded and the next word follows. With
 * one player, a wrong answer gets a retry with an automatic hint and is recorded for review. With
 * several players, the turn ends with the word spelled out. Missed words collect in two review
 * lists. SpellingRound::NextStep decides between asking the next word, starting a review round
 * over those lists, and ending the list.
 */
#include "SpellingGameRound.h"

#include "GameScreen.h"
#include "SpellingRound.h"
#include "core/Common.h"
#include "lists/SpellingListFile.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/StartupTrace.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Marks for the play-through scripts: a question has been said to its end.
void traceWhenSaid(const RequestPtr &request)
{
    // The connection's context is the request, so it goes when the request is destroyed; an empty
    // request gets no mark.
    if (request)
        QObject::connect(request.data(), &Request::finished, request.data(),
                         [] { traceStartup("spelling-question-spoken"); });
}

} // namespace

SpellingGameRound::SpellingGameRound(GameScreen &screen)
    : GameRound(screen)
{
    // A word is one line: text pasted with line breaks is joined up.
    QLineEdit *box = screen.txtAnswer;
    // textEdited fires only for the user's own edits, so the setText below does not call this
    // handler again.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString &text) {
        traceStartup("spelling-answer-typed");
        if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
            return;
        // Pasting "cat\r\ndog" leaves "catdog" in the box.
        QString line = text;
        line.remove(QLatin1Char('\r'));
        line.remove(QLatin1Char('\n'));
        box->setText(line);
    });
}

QString SpellingGameRound::answerNow() const
{
    return screen().txtAnswer->text();
}

const RewardColumn &SpellingGameRound::column() const
{
    return RewardColumn::of(RoundKind::Spelling);
}

QStringList SpellingGameRound::readList(const QString &path)
{
    return SpellingListFile::readForPlay(path);
}

void SpellingGameRound::resetGame()
{
    // Both review lists start again from SpellingRound's empty form for each game.
    strReviewWords = SpellingRound::EmptyReviewList();
    strReviewMissed = SpellingRound::EmptyReviewList();
    strCurWord.clear();
    m_line.clear();
    m_spoken.clear();
    traceStartup("spelling-game-set-up");
}

void SpellingGameRound::startFirstQuestion()
{
    // The answer box is shown, since spelling answers are typed.
    screen().txtAnswer->show();
    AskNextWord();
}

void SpellingGameRound::AskNextWord()
{
    GameScreen &s = screen();
    TurnRule &turns = s.turns();
    // 1.
    s.txtAnswer->clear();
    s.txtAnswer->setFocus();

    // 2. and 3. The end of the list, or a review round.
    const int W = int(strReviewWords.size()) - 1;
    // W and M are each list's size minus one, so -1 for an empty list.
    const int M = int(strReviewMissed.size()) - 1;
    // The counts passed decide the step; NextStep may also change boolReviewing.
    switch (SpellingRound::NextStep(W, M, turns.intAskedCount, turns.intTotalQuestions,
                                    s.boolReviewing)) {
    case SpellingRound::Step::EndOfList:
        // Nothing can be answered any more: the buttons stay disabled.
        s.SpeakEndOfList();
        // Trace marks are written only while the screen is still alive.
        if (s.alive())
            traceStartup("spelling-list-finished");
        return;
    case SpellingRound::Step::StartReview: {
        // The review announcement is always made by Merlin, not by the asker of the turn.
        Character &merlin = Common::character(Common::kMerlin);
        merlin.Play(QStringLiteral("Idle1_1"));
        Common::objRequest =
            merlin.Speak(QStringLiteral("Let's go over some of those words again."));
        // If the announcement's wait fails, no word is asked.
        if (!s.waitFor(Common::objRequest))
            return;
        SpellingRound::StartReviewRound(strReviewWords, strReviewMissed, s.boolReviewing);
        traceStartup("spelling-review");
        // Both counters restart, so the review counts its own questions from zero.
        turns.intCurItem = 0;
        turns.intAskedCount = 0;
        break;
    }
    case SpellingRound::Step::AskWord:
        break;
    }

    // 4. and 5. The word, the player and the character.
    if (s.boolReviewing) {
        // The review words are asked in the order they were missed.
        ++turns.intCurItem;
        turns.advance();
        // intCurItem is raised before the read, so the first review word comes from index 1.
        // value() gives an empty line past the end.
        m_line = strReviewWords.value(turns.intCurItem);
    } else {
        turns.nextTurn();
        m_line = turns.currentLine();
    }
    // A new word starts with no hint letters given.
    s.intHintLetters = 0;

    // 6.
    Character &asker = s.asker();
    asker.Play(QStringLiteral("Read"));

    // 7. and 8. A review question counts neither in the list nor for the player.
    m_spoken = SpellingRound::GetSpokenWord(m_line, strCurWord);
    // The question is built from the spoken form of the word and the player's spoken name.
    const QString question = SpellingRound::Question(s.spokenName(), m_spoken);
    if (s.boolReviewing)
        ++turns.intAskedCount;
    else
        s.countAsked();

    // 9.
    asker.balloon().setVisible(false);
    // The balloon is hidden before and after the question is queued, so the word is heard but not
    // shown.
    s.objGameRequest = asker.Speak(question);
    traceWhenSaid(s.objGameRequest);
    asker.balloon().setVisible(false);
    asker.Play(QStringLiteral("ReadReturn"));

    // 10.
    s.setAnswerButtons(true);
    traceStartup("spelling-question-open");
}

void SpellingGameRound::go()
{
    GameScreen &s = screen();
    const QString typed = s.txtAnswer->text();
    // The result distinguishes right, case-only wrong and other spellings. Only Yes counts as
    // right.
    const SpellingRound::Spelling result = SpellingRound::CheckSpelling(typed, strCurWord);

    if (result == SpellingRound::Spelling::Yes) {
        traceStartup("spelling-right");
        s.RewardRightAnswer();
        if (!s.alive())
            return;
        AskNextWord();
        return;
    }

    Character &asker = s.asker();
    const QString name = s.spokenName();

    // One player, or a count of zero or less, takes the retry path.
    if (Common::intNumPlayers <= 1) {
        // The same player tries the same word again.
        asker.Speak(SpellingRound::TryAgain(result, name));
        asker.balloon().setVisible(false);
        // Only the retry prompt becomes the request the trace and answering follow.
        s.objGameRequest = asker.Speak(SpellingRound::Retry(m_spoken));
        traceWhenSaid(s.objGameRequest);
        answering(typed, s.objGameRequest);
        // The hint is built from what was typed against the correct word.
        s.lblHint->setText(SpellingRound::AutomaticHint(typed, strCurWord));
        s.setAnswerButtons(true);
        // A miss in the main round goes to the review words; a miss during a review goes to the
        // missed list.
        SpellingRound::RecordMiss(s.boolReviewing ? strReviewMissed : strReviewWords, m_line);
        traceStartup("spelling-hint-shown");
        return;
    }

    // Several players: the turn ends with the word spelled out.
    s.objGameRequest = asker.Speak(QStringLiteral("Sorry ") + name + QStringLiteral("."));
    // A case-only mistake also shows the correctly capitalised word in the list-name label.
    if (result == SpellingRound::Spelling::CaseIncorrect) {
        asker.Speak(QStringLiteral("You nearly got that one right, but you need to be careful "
                                   "with the capital letters."));
        s.lblListName->setText(strCurWord);
        s.objGameRequest = asker.Speak(QStringLiteral("You can see the correct use of capital "
                                                      "letters at the top of the screen."));
    }
    // This waits until the spell-out has been spoken.
    SayCorrectSpelling(strCurWord);
    if (!s.alive())
        return;
    asker.Play(QStringLiteral("RestPose"));
    s.ShowScores();
    // A failed wait leaves the next word unasked.
    if (!s.waitFor(s.objGameRequest))
        return;
    AskNextWord();
}

void SpellingGameRound::SayCorrectSpelling(const QString &word)
{
    GameScreen &s = screen();
    Character &asker = s.asker();
    // The intro names the word in its spoken form, and the written word then appears in the
    // list-name label.
    asker.Speak(SpellingRound::CorrectSpellingIntro(m_spoken));
    s.lblListName->setText(word);
    Common::objRequest = asker.Speak(SpellingRound::SpellOut(word));
    s.waitFor(Common::objRequest);
}

void SpellingGameRound::pass()
{
    GameScreen &s = screen();
    // Nothing more can be answered, passed or hinted until the next word is asked; the hint
    // of this word goes with it.
    s.setAnswerButtons(false);
    // The hint of the passed word is cleared with it.
    s.lblHint->clear();
    traceStartup("spelling-passed");
    // SayCorrectSpelling overwrites Common::objRequest, so the later wait follows the spell-out,
    // not this sentence.
    Common::objRequest =
        s.asker().Speak(QStringLiteral("You passed on that one ") + s.spokenName());
    SayCorrectSpelling(strCurWord);
    if (!s.alive())
        return;
    s.ShowScores();
    // A failed wait leaves the next word unasked.
    if (!s.waitFor(Common::objRequest))
        return;
    AskNextWord();
}

void SpellingGameRound::hint()
{
    GameScreen &s = screen();
    const int player = s.turns().intCurPlayer;
    // The player index is checked against the table before its hint count is touched.
    if (player >= 0 && player < Common::strPlayers.size()) {
        QString &hints = Common::strPlayers[player][3];
        // The fourth field is read as a number and raised by one, so "0" becomes "1". Text that is
        // not a number counts as 0.
        hints = QString::number(hints.trimmed().toLongLong() + 1);
    }
    // Letters are capped at the word's length. For "cat", hints give 1, 2, 3, 3 letters.
    if (s.intHintLetters < strCurWord.size())
        ++s.intHintLetters;
    // A blank word has no letter to give: its hint names the first letter, which is none.
    s.asker().Speak(SpellingRound::HintSpeech(strCurWord, m_spoken, qMax(1, s.intHintLetters)));
    s.txtAnswer->setFocus();
}

void SpellingGameRound::replay()
{
    GameScreen &s = screen();
    traceStartup("spelling-replayed");
    // Replay repeats only the retry prompt for the spoken word, then returns focus to the answer
    // box.
    s.asker().Speak(SpellingRound::Retry(m_spoken));
    s.txtAnswer->setFocus();
}
