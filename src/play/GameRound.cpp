/*
 * Builds the round for a game kind, where a set factory takes over every kind, even unknown ones.
 * It also keeps the note of the last answered try, which answering(), stillAnswering() and
 * forgetAnswer() share.
 */
#include "GameRound.h"

#include "SpellingGameRound.h"
#include "MathGameRound.h"
#include "QuizGameRound.h"

namespace {
GameRound::Factory g_factory;
}

void GameRound::setFactory(Factory factory)
{
    g_factory = std::move(factory);
}

std::unique_ptr<GameRound> GameRound::create(const QString &gameKind, GameScreen &screen)
{
    if (g_factory)
        return g_factory(gameKind, screen);
    // Each kind of round adds its line here.
    if (gameKind == QLatin1String("Spelling"))
        return std::make_unique<SpellingGameRound>(screen);
    if (gameKind == QLatin1String("Math"))
        return std::make_unique<MathGameRound>(screen);
    if (gameKind == QLatin1String("Quiz"))
        return std::make_unique<QuizGameRound>(screen);
    Q_UNUSED(gameKind);
    Q_UNUSED(screen);
    return nullptr;
}

void GameRound::answering(const QString &answer, const RequestPtr &lastRequest)
{
    m_answered = answer;
    m_answer = lastRequest;
}

bool GameRound::stillAnswering() const
{
    // Still answering only while a request is noted, its answer has not finished and the current
    // answer text equals the one judged.
    return m_answer && !m_answer->isFinished() && answerNow() == m_answered;
}

void GameRound::forgetAnswer()
{
    m_answer.reset();
    m_answered.clear();
}
