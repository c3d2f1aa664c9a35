/*
 * Records every call made to the agent's characters instead of drawing them, and lets a caller
 * control how queued requests end. A global engine, created on first use, keeps the call log, the
 * live characters, failure counts by action and files to treat as missing; installing it also sets
 * the Agent factory to make FakeAgents. Each character keeps a request queue whose head is
 * InProgress. In AutoComplete mode a zero-delay timer finishes the head, which emits completion,
 * promotes the next request and schedules another pump, so one request ends per event-loop turn.
 * Stop and StopAll mark requests Interrupted without emitting completion.
 */
#include "FakeAgent.h"

#include "platform/ui/RuntimeError.h"

#include <QTimer>

namespace {
FakeAgentEngine *g_fakeAgentEngine = nullptr;

// The request types StopAll understands, mapped to the request kinds they cover.
bool fakeTypeCovers(const QString &types, const QString &kind)
{
    // A blank list covers every kind; "move, Speak" covers MoveTo and Speak, since each part is
    // trimmed and lowercased.
    if (types.trimmed().isEmpty())
        return true;
    const QStringList parts = types.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString p : parts) {
        p = p.trimmed().toLower();
        if (p == QLatin1String("move") && kind == QLatin1String("MoveTo"))
            return true;
        if (p == QLatin1String("speak") && kind == QLatin1String("Speak"))
            return true;
        if (p == QLatin1String("play") &&
            (kind == QLatin1String("Play") || kind == QLatin1String("GestureAt")))
            return true;
        // get and nonqueuedget cover no kind at all.
        if (p == QLatin1String("get") || p == QLatin1String("nonqueuedget")) {
            if (kind == QLatin1String("Show") || kind == QLatin1String("Hide"))
                return false;
        }
    }
    return false;
}
} // namespace

FakeAgentEngine &FakeAgentEngine::install()
{
    if (!g_fakeAgentEngine)
        g_fakeAgentEngine = new FakeAgentEngine;
    *g_fakeAgentEngine = FakeAgentEngine();
    Agent::setFactory([](QObject *parent) { return new FakeAgent(parent); });
    return *g_fakeAgentEngine;
}

FakeAgentEngine &FakeAgentEngine::instance()
{
    if (!g_fakeAgentEngine)
        return install();
    return *g_fakeAgentEngine;
}

QStringList FakeAgentEngine::callLines() const
{
    QStringList out;
    for (const AgentCall &c : m_calls)
        out << c.character + QLatin1Char(':') + c.action + QLatin1Char(':') + c.argument;
    return out;
}

void FakeAgentEngine::failAction(const QString &action, int count) { m_failures[action] = count; }

int FakeAgentEngine::takeFailure(const QString &action)
{
    auto it = m_failures.find(action);
    // A missing or zero count completes. A negative count fails every time, and a positive one is
    // used up: after failAction("Play", 2), two Play requests fail and the third completes.
    if (it == m_failures.end() || it.value() == 0)
        return Request::Complete;
    if (it.value() > 0)
        --it.value();
    return Request::Failed;
}

bool FakeAgentEngine::isMissing(const QString &file) const
{
    return m_missingFiles.contains(file, Qt::CaseInsensitive);
}

void FakeAgentEngine::record(const QString &character, const QString &action, const QString &argument)
{
    m_calls.append({character, action, argument});
}

QStringList FakeAgentEngine::liveCharacters() const
{
    QStringList out;
    for (FakeCharacter *c : m_characters)
        out << c->ID();
    return out;
}

QList<RequestPtr> FakeAgentEngine::openRequests() const
{
    QList<RequestPtr> out;
    for (FakeCharacter *c : m_characters)
        for (const RequestPtr &r : c->queue())
            if (!r->isFinished())
                out << r;
    // Sorted by id, so the order does not depend on the order in which characters were registered.
    std::sort(out.begin(), out.end(), [](const RequestPtr &a, const RequestPtr &b) { return a->id() < b->id(); });
    return out;
}

void FakeAgentEngine::finish(const RequestPtr &request, int status)
{
    for (FakeCharacter *c : m_characters)
        if (c->queue().contains(request)) {
            c->finish(request, status);
            return;
        }
    // A request in no queue only gets its status; no completion is emitted for it.
    request->setStatus(status);
}

void FakeAgentEngine::finishAll(int status)
{
    // The list is fetched again after each finish, because completion handlers may enqueue more.
    // The guard stops handlers that never stop enqueuing.
    for (int guard = 0; guard < 100000; ++guard) {
        const auto open = openRequests();
        if (open.isEmpty())
            return;
        finish(open.first(), status);
    }
}

FakeCharacter::FakeCharacter(QString id, FakeAgent *agent)
    : Character(agent), m_id(std::move(id)), m_agent(agent)
{
    FakeAgentEngine::instance().addCharacter(this);
}

FakeCharacter::~FakeCharacter()
{
    // Reads the global directly, so destroying a character never creates an engine.
    if (g_fakeAgentEngine)
        g_fakeAgentEngine->removeCharacter(this);
}

QStringList FakeCharacter::AnimationNames() const { return {}; }

RequestPtr FakeCharacter::enqueue(const QString &kind, const QString &argument)
{
    FakeAgentEngine::instance().record(m_id, kind, argument);
    auto r = RequestPtr::create(kind, m_id, argument);
    m_queue.append(r);
    // Only a request that arrives at an empty queue starts at once; the others wait for finish to
    // promote them.
    if (m_queue.size() == 1)
        r->setStatus(Request::InProgress);
    schedulePump();
    return r;
}

void FakeCharacter::schedulePump()
{
    // The flag keeps at most one timer pending per character. The zero delay hands the request
    // back to the caller before it ends, so the caller can still connect to its completion.
    if (FakeAgentEngine::instance().mode() != FakeAgentEngine::Mode::AutoComplete || m_pumpScheduled)
        return;
    m_pumpScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_pumpScheduled = false;
        pump();
    });
}

void FakeCharacter::pump()
{
    // The mode may have changed between scheduling and firing.
    if (m_queue.isEmpty() || FakeAgentEngine::instance().mode() != FakeAgentEngine::Mode::AutoComplete)
        return;
    RequestPtr head = m_queue.first();
    finish(head, FakeAgentEngine::instance().takeFailure(head->kind()));
}

void FakeCharacter::finish(const RequestPtr &request, int status)
{
    // A request that was already finished or stopped is ignored.
    if (!m_queue.removeOne(request))
        return;
    request->setStatus(status);
    if (m_agent)
        m_agent->emitRequestComplete(request);
    if (!m_queue.isEmpty() && m_queue.first()->Status() == Request::Pending)
        m_queue.first()->setStatus(Request::InProgress);
    schedulePump();
}

RequestPtr FakeCharacter::Show(bool fast)
{
    // Visibility changes at once, before the request completes.
    m_visible = true;
    return enqueue(QStringLiteral("Show"), fast ? QStringLiteral("fast") : QString());
}

RequestPtr FakeCharacter::Hide(bool fast)
{
    m_visible = false;
    return enqueue(QStringLiteral("Hide"), fast ? QStringLiteral("fast") : QString());
}

RequestPtr FakeCharacter::Play(const QString &animation) { return enqueue(QStringLiteral("Play"), animation); }

RequestPtr FakeCharacter::Speak(const QString &text) { return enqueue(QStringLiteral("Speak"), text); }

RequestPtr FakeCharacter::MoveTo(int x, int y, int speed)
{
    m_left = x;
    m_top = y;
    QString arg = QString::number(x) + QLatin1Char(',') + QString::number(y);
    // A negative speed is left out, so MoveTo(10, 20, -1) gives "10,20".
    if (speed >= 0)
        arg += QLatin1Char(',') + QString::number(speed);
    return enqueue(QStringLiteral("MoveTo"), arg);
}

RequestPtr FakeCharacter::GestureAt(int x, int y)
{
    return enqueue(QStringLiteral("GestureAt"), QString::number(x) + QLatin1Char(',') + QString::number(y));
}

void FakeCharacter::Stop(const RequestPtr &request)
{
    FakeAgentEngine::instance().record(m_id, QStringLiteral("Stop"), {});
    // Loops over a copy because matches are removed from the queue. A null request stops every
    // queued one.
    const auto queued = m_queue;
    for (const RequestPtr &r : queued)
        if (!request || r == request) {
            m_queue.removeOne(r);
            r->setStatus(Request::Interrupted);
        }
    if (!m_queue.isEmpty() && m_queue.first()->Status() == Request::Pending)
        m_queue.first()->setStatus(Request::InProgress);
    schedulePump();
}

void FakeCharacter::StopAll(const QString &types)
{
    FakeAgentEngine::instance().record(m_id, QStringLiteral("StopAll"), types);
    const auto queued = m_queue;
    for (const RequestPtr &r : queued)
        if (fakeTypeCovers(types, r->kind())) {
            m_queue.removeOne(r);
            r->setStatus(Request::Interrupted);
        }
    if (!m_queue.isEmpty() && m_queue.first()->Status() == Request::Pending)
        m_queue.first()->setStatus(Request::InProgress);
    schedulePump();
}

FakeCharacters::~FakeCharacters() = default; // the characters are children of the agent

RequestPtr FakeCharacters::Load(const QString &id, const QString &file)
{
    auto &engine = FakeAgentEngine::instance();
    // Recorded before the checks, so loads that throw appear in the log too.
    engine.record(id, QStringLiteral("Load"), file);
    if (engine.isMissing(file))
        throw RuntimeError(AgentError::CharacterNotFound,
                           QStringLiteral("The character file could not be found: ") + file);
    // Keys are lowercased, so ids differing only in case count as the same character. An entry
    // that reads as null does not block a new load.
    if (m_items.value(id.toLower()))
        throw RuntimeError(AgentError::AlreadyLoaded, QStringLiteral("The character is already loaded"));
    Agent::dropKept(id);
    auto *c = new FakeCharacter(id, m_agent);
    m_items.insert(id.toLower(), c);
    auto r = RequestPtr::create(QStringLiteral("Load"), id, file);
    // The load finishes at once and never goes through the queue or the pump.
    r->setStatus(Request::Complete);
    return r;
}

Character *FakeCharacters::Item(const QString &id)
{
    FakeCharacter *c = m_items.value(id.toLower());
    if (!c)
        throw RuntimeError(AgentError::NotLoaded, QStringLiteral("The character is not loaded: ") + id);
    return c;
}

void FakeCharacters::Unload(const QString &id)
{
    // An id that is not loaded does nothing.
    if (FakeCharacter *c = m_items.take(id.toLower()))
        delete c;
}

QList<Character *> FakeCharacters::all() const
{
    QList<Character *> out;
    for (const auto &c : m_items)
        if (c)
            out << c.data();
    return out;
}

void FakeAgent::ShowDefaultCharacterProperties()
{
    FakeAgentEngine::instance().record(QString(), QStringLiteral("ShowDefaultCharacterProperties"), {});
}
