#pragma once

// The character engine's interface, in the terms the screens use: an Agent control whose
// characters collection loads characters by id, characters that queue requests
// (Show, Play, Speak, MoveTo ...), and requests whose Status the screens wait on.
//
// Screens and Common talk only to these classes. The real engine (drawn on the stage's
// character layer, speaking through flite) and the fake engine of the tests both implement
// them; Agent::create() makes whichever one is installed.

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <functional>

class Request : public QObject
{
    Q_OBJECT
public:
    enum StatusCode { Complete = 0, Failed = 1, Pending = 2, Interrupted = 3, InProgress = 4 };

    Request(QString kind, QString characterId = {}, QString argument = {});

    int Status() const { return m_status; }
    // Complete, failed or interrupted: the request will not change again.
    bool isFinished() const { return m_status == Complete || m_status == Failed || m_status == Interrupted; }

    const QString &kind() const { return m_kind; } // "Show", "Play", "Speak", "Move" ...
    const QString &characterId() const { return m_characterId; }
    const QString &argument() const { return m_argument; }
    int id() const { return m_id; }

    // For engines. Reaching a finished status emits finished() once.
    void setStatus(int status);

Q_SIGNALS:
    void statusChanged(int status);
    void finished();

private:
    QString m_kind;
    QString m_characterId;
    QString m_argument;
    int m_status = Pending;
    int m_id;
};
using RequestPtr = QSharedPointer<Request>;

class Balloon
{
public:
    virtual ~Balloon() = default;
    virtual bool Visible() const = 0;
    virtual void setVisible(bool on) = 0;
    virtual int Style() const = 0;
    virtual void setStyle(int style) = 0;
};

class Character : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QString ID() const = 0;

    virtual RequestPtr Show(bool fast = false) = 0;
    virtual RequestPtr Hide(bool fast = false) = 0;
    virtual RequestPtr Play(const QString &animation) = 0;
    virtual RequestPtr Speak(const QString &text) = 0;
    // speed: milliseconds for the move; a negative value takes the default speed.
    virtual RequestPtr MoveTo(int x, int y, int speed = -1) = 0;
    virtual RequestPtr GestureAt(int x, int y) = 0;
    // Stop(): every request of this character; Stop(r): that request only.
    virtual void Stop(const RequestPtr &request = {}) = 0;
    // types: empty for all, or a comma-separated list of "Get", "NonQueuedGet", "Move",
    // "Play", "Speak" (any case).
    virtual void StopAll(const QString &types = {}) = 0;

    virtual int Left() const = 0;
    virtual void setLeft(int x) = 0;
    virtual int Top() const = 0;
    virtual void setTop(int y) = 0;
    virtual int Width() const = 0;
    virtual void setWidth(int w) = 0;
    virtual int Height() const = 0;
    virtual void setHeight(int h) = 0;
    virtual bool Visible() const = 0;
    virtual Balloon &balloon() = 0;

    // The names this character can Play (its animation table), for tools and tests.
    virtual QStringList AnimationNames() const = 0;
};

class Characters
{
public:
    virtual ~Characters() = default;
    // Loads a character by id from its character file name (no folder). Raises a
    // RuntimeError when the file is unknown or the id is already loaded.
    virtual RequestPtr Load(const QString &id, const QString &file) = 0;
    // Raises a RuntimeError when no character of that id is loaded here.
    virtual Character *Item(const QString &id) = 0;
    virtual void Unload(const QString &id) = 0;
};

class Agent : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual Characters &characters() = 0;
    virtual bool Connected() const = 0;
    virtual void ShowDefaultCharacterProperties() = 0;

    // The Agent control of a screen: made by the installed engine, owned by parent.
    static Agent *create(QObject *parent);
    using Factory = std::function<Agent *(QObject *parent)>;
    static void setFactory(Factory factory);
    static bool hasFactory();

    // A character the game still holds (in its shared character slots) outlives the control
    // that loaded it: when the control goes, such a character stays on the stage, owned by
    // no control, until a later load of its id replaces it. The game says which characters
    // it holds.
    using HeldTest = std::function<bool(const Character *)>;
    static void setHeldTest(HeldTest test);
    // For engines: a control that goes hands its characters here; the held ones are kept,
    // the others destroyed.
    static void releaseCharacters(const QList<Character *> &characters);
    // For engines, before a load of id: a kept character of that id goes, so that there is
    // never two of one character.
    static void dropKept(const QString &id);
    // The characters kept after their control went.
    static QList<Character *> keptCharacters();
    static void deleteKept();

Q_SIGNALS:
    // A command chosen from a character's commands menu.
    void Command(const QString &characterId, const QString &name);
    void RequestComplete(const RequestPtr &request);
};

// The engine's run-time error numbers.
namespace AgentError {
constexpr int CharacterNotFound = -2147213311; // file cannot be loaded
constexpr int AlreadyLoaded = -2147213305;
constexpr int NotLoaded = -2147213307;
} // namespace AgentError
