#pragma once

// The real Agent control: each control has its own characters, loaded from our own art
// folders by the file names the game knows ("Merlin.acs" ...). Destroying the control (its
// screen unloads) hides and destroys its characters.

#include "Agent.h"

#include <QHash>
#include <QPointer>

class RealCharacter;
class RealAgent;
class QDialog;

class RealCharacters : public Characters
{
public:
    explicit RealCharacters(RealAgent *agent)
        : m_agent(agent)
    {
    }
    RequestPtr Load(const QString &id, const QString &file) override;
    Character *Item(const QString &id) override;
    void Unload(const QString &id) override;
    QList<RealCharacter *> all() const;

private:
    RealAgent *m_agent;
    QHash<QString, QPointer<RealCharacter>> m_items; // by lower-case id
};

class RealAgent : public Agent
{
    Q_OBJECT
public:
    explicit RealAgent(QObject *parent);
    ~RealAgent() override;

    Characters &characters() override { return m_characters; }
    bool Connected() const override { return true; }
    void ShowDefaultCharacterProperties() override;

    // For the characters.
    void requestFinished(const RequestPtr &request) { Q_EMIT RequestComplete(request); }
    void commandChosen(const QString &characterId, const QString &name)
    {
        Q_EMIT Command(characterId, name);
    }

private:
    RealCharacters m_characters;
};
