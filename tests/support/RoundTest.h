#pragma once

// The stage of a game round test: a fresh TestEnv and shared state, the program folder in a
// new temporary folder, the characters loaded on the fake engine by an agent other than the
// game screen's, and the 1024 x 768 stage shown; with the players, the list played and the
// engine's calls at hand.

#include "TestEnv.h"

#include "platform/agent/Agent.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class GameScreen;

class RoundTest : public QObject
{
protected:
    // Makes the TestEnv and the program folder.
    void openStage();
    // Loads the characters (no call recorded yet) and shows the stage.
    void showCharacters();
    // Closes the help pages, ends the TestEnv, lets the characters go and clears the shared
    // state, the help and program folders.
    void closeStage();

    // The players by name, each with no score yet.
    void players(const QStringList &names);
    // Writes the list played as folder/name in the program folder.
    void putList(const QString &folder, const QString &name, const QByteArray &bytes);
    // The game screen, shown.
    GameScreen &play();
    // How many calls the engine has had; the calls since such a mark.
    int mark() const;
    QStringList callsFrom(int from) const;

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<QTemporaryDir> dir;
    QPointer<Agent> otherAgent;
};
