#include "GameRound.h"

namespace {
GameRound::Factory g_factory;
}

void GameRound::setFactory(Factory factory)
{
    g_factory = std::move(factory);
}

std::unique_ptr<GameRound> GameRound::create(const QString &gameKind, frmSpell1 &screen)
{
    if (g_factory)
        return g_factory(gameKind, screen);
    // Each kind of round adds its line here.
    Q_UNUSED(gameKind);
    Q_UNUSED(screen);
    return nullptr;
}
