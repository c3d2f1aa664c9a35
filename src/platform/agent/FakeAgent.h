#pragma once

// The engine the tests use: it draws nothing, records every call in order, and completes
// requests in each character's queue order (automatically, or when the test says).

#include "Agent.h"

#include <QHash>
#include <QList>
#include <QStringList>

struct AgentCall {
    QString character;
    QString action; // "Load", "Show", "Hide", "Play", "Speak", "MoveTo", "GestureAt", "Stop", "StopAll"
    QString argument;
    bool operator==(const AgentCall &o) const
    {
        return character == o.character && action == o.action && argument == o.argument;
    }
};

class FakeCharacter;

class FakeAgentEngine
{
public:
    // Installs the fake as the engine every Agent::create() makes, and clears its log.
    static FakeAgentEngine &install();
    static FakeAgentEngine &instance();

    enum class Mode { AutoComplete, Manual };
    void setMode(Mode mode) { m_mode = mode; }
    Mode mode() const { return m_mode; }

    QList<AgentCall> calls() const { return m_calls; }
    // The calls as "Character:Action:argument" lines, handy for golden tables.
    QStringList callLines() const;
    void clearCalls() { m_calls.clear(); }

    // Requests of this action ("Speak", "Play" ...) fail (Status 1) when they would complete;
    // count < 0 means every one from now on.
    void failAction(const QString &action, int count = -1);
    // Files that cannot be loaded.
    void setMissingFiles(const QStringList &files) { m_missingFiles = files; }

    // Manual mode: every request not yet finished, oldest first.
    QList<RequestPtr> openRequests() const;
    // Completes (or fails / interrupts) the request and starts the next of its character.
    void finish(const RequestPtr &request, int status = Request::Complete);
    // Finishes every open request, in order, until none is left.
    void finishAll(int status = Request::Complete);

    // The ids of every character alive, of any control or of none, in load order.
    QStringList liveCharacters() const;

    int naturalWidth() const { return 128; }
    int naturalHeight() const { return 128; }

    // For the fake classes.
    void record(const QString &character, const QString &action, const QString &argument);
    int takeFailure(const QString &action);
    bool isMissing(const QString &file) const;
    void addCharacter(FakeCharacter *c) { m_characters.append(c); }
    void removeCharacter(FakeCharacter *c) { m_characters.removeAll(c); }

private:
    Mode m_mode = Mode::AutoComplete;
    QList<AgentCall> m_calls;
    QHash<QString, int> m_failures;
    QStringList m_missingFiles;
    QList<FakeCharacter *> m_characters;
};

class FakeBalloon : public Balloon
{
public:
    bool Visible() const override { return m_visible; }
    void setVisible(bool on) override { m_visible = on; }
    int Style() const override { return m_style; }
    void setStyle(int style) override { m_style = style; }

private:
    bool m_visible = true;
    int m_style = 0;
};

class FakeCharacter : public Character
{
    Q_OBJECT
public:
    FakeCharacter(QString id, class FakeAgent *agent);
    ~FakeCharacter() override;

    QString ID() const override { return m_id; }
    RequestPtr Show(bool fast = false) override;
    RequestPtr Hide(bool fast = false) override;
    RequestPtr Play(const QString &animation) override;
    RequestPtr Speak(const QString &text) override;
    RequestPtr MoveTo(int x, int y, int speed = -1) override;
    RequestPtr GestureAt(int x, int y) override;
    void Stop(const RequestPtr &request = {}) override;
    void StopAll(const QString &types = {}) override;

    int Left() const override { return m_left; }
    void setLeft(int x) override { m_left = x; }
    int Top() const override { return m_top; }
    void setTop(int y) override { m_top = y; }
    int Width() const override { return m_width; }
    void setWidth(int w) override { m_width = w; }
    int Height() const override { return m_height; }
    void setHeight(int h) override { m_height = h; }
    bool Visible() const override { return m_visible; }
    Balloon &balloon() override { return m_balloon; }
    QStringList AnimationNames() const override;

    QList<RequestPtr> queue() const { return m_queue; }
    void finish(const RequestPtr &request, int status);

private:
    RequestPtr enqueue(const QString &kind, const QString &argument);
    void schedulePump();
    void pump();

    QString m_id;
    QPointer<class FakeAgent> m_agent;
    int m_left = 0, m_top = 0, m_width = 128, m_height = 128;
    bool m_visible = false;
    FakeBalloon m_balloon;
    QList<RequestPtr> m_queue;
    bool m_pumpScheduled = false;
};

class FakeCharacters : public Characters
{
public:
    explicit FakeCharacters(class FakeAgent *agent) : m_agent(agent) {}
    ~FakeCharacters() override;
    RequestPtr Load(const QString &id, const QString &file) override;
    Character *Item(const QString &id) override;
    void Unload(const QString &id) override;
    QList<Character *> all() const;

private:
    class FakeAgent *m_agent;
    QHash<QString, QPointer<FakeCharacter>> m_items; // by lower-case id
};

class FakeAgent : public Agent
{
    Q_OBJECT
public:
    explicit FakeAgent(QObject *parent) : Agent(parent), m_characters(this) {}
    // Held characters stay, as with the real engine.
    ~FakeAgent() override { releaseCharacters(m_characters.all()); }
    Characters &characters() override { return m_characters; }
    bool Connected() const override { return m_connected; }
    void setConnected(bool on) { m_connected = on; }
    void ShowDefaultCharacterProperties() override;
    void emitRequestComplete(const RequestPtr &r) { Q_EMIT RequestComplete(r); }
    void emitCommand(const QString &character, const QString &name) { Q_EMIT Command(character, name); }

private:
    FakeCharacters m_characters;
    bool m_connected = true;
};
