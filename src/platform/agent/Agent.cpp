#include "Agent.h"

#include "platform/ui/RuntimeError.h"

namespace {
int g_nextRequestId = 1;
Agent::Factory g_factory;
} // namespace

Request::Request(QString kind, QString characterId, QString argument)
    : m_kind(std::move(kind)), m_characterId(std::move(characterId)),
      m_argument(std::move(argument)), m_id(g_nextRequestId++)
{
}

void Request::setStatus(int status)
{
    if (status == m_status || isFinished())
        return;
    m_status = status;
    Q_EMIT statusChanged(status);
    if (isFinished())
        Q_EMIT finished();
}

Agent *Agent::create(QObject *parent)
{
    if (!g_factory)
        throw RuntimeError(429, QStringLiteral("The character engine is not installed"));
    return g_factory(parent);
}

void Agent::setFactory(Factory factory) { g_factory = std::move(factory); }

bool Agent::hasFactory() { return bool(g_factory); }
