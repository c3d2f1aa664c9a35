/*
 * Implements the engine-neutral parts of the Agent interface: numbering requests, settling their
 * status, making the installed engine's control, and keeping characters the game still holds after
 * their control goes. releaseCharacters parks held characters in a process-wide list of guarded
 * pointers, and dropKept or deleteKept destroy them later.
 */
#include "Agent.h"

#include "platform/ui/RuntimeError.h"

namespace {
int g_nextRequestId = 1;
Agent::Factory g_agentFactory;

Agent::HeldTest &heldTest()
{
    static Agent::HeldTest test;
    return test;
}

QList<QPointer<Character>> &kept()
{
    static QList<QPointer<Character>> list;
    return list;
}
} // namespace

Request::Request(QString kind, QString characterId, QString argument)
    : m_kind(std::move(kind)), m_characterId(std::move(characterId)),
      m_argument(std::move(argument)), m_id(g_nextRequestId++)
{
}

void Request::setStatus(int status)
{
    // Once a status is finished it never changes again, so finished() is emitted at most once, and
    // repeating the current status emits nothing.
    if (status == m_status || isFinished())
        return;
    m_status = status;
    Q_EMIT statusChanged(status);
    if (isFinished())
        Q_EMIT finished();
}

Agent *Agent::create(QObject *parent)
{
    if (!g_agentFactory)
        throw RuntimeError(429, QStringLiteral("The character engine is not installed"));
    return g_agentFactory(parent);
}

void Agent::setFactory(Factory factory) { g_agentFactory = std::move(factory); }

bool Agent::hasFactory() { return bool(g_agentFactory); }

void Agent::setHeldTest(HeldTest test)
{
    heldTest() = std::move(test);
}

void Agent::releaseCharacters(const QList<Character *> &characters)
{
    for (Character *c : characters) {
        if (!c)
            continue;
        // A held character is detached from its control, so deleting the control does not delete
        // it.
        if (heldTest() && heldTest()(c)) {
            c->setParent(nullptr);
            kept().append(c);
        } else {
            delete c;
        }
    }
}

void Agent::dropKept(const QString &id)
{
    // The loop works on a copy; the pointers nulled by deletion are removed afterwards.
    const auto list = kept();
    for (const QPointer<Character> &c : list)
        if (c && c->ID().compare(id, Qt::CaseInsensitive) == 0)
            delete c.data();
    kept().removeIf([](const QPointer<Character> &c) { return c.isNull(); });
}

QList<Character *> Agent::keptCharacters()
{
    QList<Character *> out;
    for (const QPointer<Character> &c : kept())
        if (c)
            out << c.data();
    return out;
}

void Agent::deleteKept()
{
    // The list is emptied before any deletion.
    const auto list = kept();
    kept().clear();
    for (const QPointer<Character> &c : list)
        delete c.data();
}
