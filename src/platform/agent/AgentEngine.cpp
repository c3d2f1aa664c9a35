#include "AgentEngine.h"

#include "RealAgent.h"
#include "platform/files/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <cmath>

namespace {

std::function<QWidget *()> g_layerProvider;
double g_timeScale = 1.0;
QString g_charactersFolder;
AgentSettings g_settings;
QString g_settingsFile;
QHash<QString, QPoint> g_positions;

QElapsedTimer &monotonic()
{
    static QElapsedTimer t;
    if (!t.isValid())
        t.start();
    return t;
}

void loadSettings()
{
    if (g_settingsFile.isEmpty() || !QFileInfo::exists(g_settingsFile))
        return;
    QSettings s(g_settingsFile, QSettings::IniFormat);
    AgentSettings a;
    a.speech = s.value(QStringLiteral("Speech/On"), a.speech).toBool();
    a.volume = qBound(0.0, s.value(QStringLiteral("Speech/Volume"), a.volume).toDouble(), 1.0);
    a.speed = qBound(0.5, s.value(QStringLiteral("Speech/Speed"), a.speed).toDouble(), 2.0);
    a.balloon = s.value(QStringLiteral("Balloon/On"), a.balloon).toBool();
    g_settings = a;
}

void saveSettings()
{
    if (g_settingsFile.isEmpty())
        return;
    // QSettings writes through a temporary file and renames it, so a failed write never
    // leaves half a file behind.
    QSettings s(g_settingsFile, QSettings::IniFormat);
    s.setValue(QStringLiteral("Speech/On"), g_settings.speech);
    s.setValue(QStringLiteral("Speech/Volume"), g_settings.volume);
    s.setValue(QStringLiteral("Speech/Speed"), g_settings.speed);
    s.setValue(QStringLiteral("Balloon/On"), g_settings.balloon);
    s.sync();
}

} // namespace

void installRealAgentEngine(std::function<QWidget *()> layerProvider, double timeScale)
{
    g_layerProvider = std::move(layerProvider);
    AgentEngine::setTimeScale(timeScale);
    if (g_settingsFile.isEmpty() && QCoreApplication::instance())
        AgentEngine::setSettingsFile(
            QDir(AppPaths::executableFolder()).filePath(QStringLiteral("agent.ini")));
    Agent::setFactory([](QObject *parent) -> Agent * { return new RealAgent(parent); });
}

namespace AgentEngine {

QWidget *layer()
{
    return g_layerProvider ? g_layerProvider() : nullptr;
}

double timeScale()
{
    return g_timeScale;
}

void setTimeScale(double scale)
{
    g_timeScale = qBound(0.0005, scale, 100.0);
}

QString charactersFolder()
{
    if (!g_charactersFolder.isEmpty())
        return g_charactersFolder;
    if (QCoreApplication::instance()) {
        const QString beside =
            QDir(AppPaths::executableFolder()).filePath(QStringLiteral("characters"));
        if (QFileInfo(beside).isDir())
            return beside;
    }
    // Test programs run from the build tree; the build tells them where the assets are.
    const QString assets = qEnvironmentVariable("QUORBEL_ASSETS");
    if (!assets.isEmpty())
        return QDir(assets).filePath(QStringLiteral("characters"));
    const QString program = qEnvironmentVariable("QUORBEL_PROGRAM_DIR");
    if (!program.isEmpty())
        return QDir(program).filePath(QStringLiteral("characters"));
    return QStringLiteral("characters");
}

void setCharactersFolder(const QString &folder)
{
    g_charactersFolder = folder;
}

QString folderForFile(const QString &file)
{
    // Only the bare name counts: a folder in front of it is ignored, as the game passes
    // bare names and nothing may reach outside our own characters.
    const QString name =
        QFileInfo(QString(file).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName().toLower();
    static const QHash<QString, QString> known = {
        {QStringLiteral("merlin.acs"), QStringLiteral("merlin")},
        {QStringLiteral("genie.acs"), QStringLiteral("genie")},
        {QStringLiteral("peedy.acs"), QStringLiteral("peedy")},
    };
    const QString folder = known.value(name);
    if (folder.isEmpty())
        return {};
    return QDir(charactersFolder()).filePath(folder);
}

const AgentSettings &settings()
{
    return g_settings;
}

void setSettings(const AgentSettings &settings)
{
    AgentSettings s = settings;
    s.volume = qBound(0.0, s.volume, 1.0);
    s.speed = qBound(0.5, s.speed, 2.0);
    if (s == g_settings)
        return;
    g_settings = s;
    saveSettings();
    Q_EMIT AgentTicker::instance().settingsChanged();
}

void setSettingsFile(const QString &path)
{
    g_settingsFile = path;
    loadSettings();
}

bool lastPosition(const QString &fileKey, QPoint *pos)
{
    auto it = g_positions.constFind(fileKey);
    if (it == g_positions.cend())
        return false;
    *pos = it.value();
    return true;
}

void rememberPosition(const QString &fileKey, QPoint pos)
{
    g_positions.insert(fileKey, pos);
}

} // namespace AgentEngine

AgentTicker &AgentTicker::instance()
{
    static AgentTicker *t = new AgentTicker;
    return *t;
}

AgentTicker::AgentTicker()
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &AgentTicker::tick);
}

void AgentTicker::add(QObject *owner, Client client)
{
    m_clients.append({QPointer<QObject>(owner), std::move(client)});
    wake();
}

void AgentTicker::wake()
{
    if (m_manual) {
        m_plannedMs = m_plannedMs < 0 ? IntervalMs : qMin(m_plannedMs, IntervalMs);
        return;
    }
    if (!m_timer.isActive()) {
        m_last = monotonic().elapsed();
        m_plannedMs = IntervalMs;
        m_timer.start(IntervalMs);
    } else if (m_timer.remainingTime() > IntervalMs) {
        // Asleep until an idle change: what was asked for now starts on the next frame.
        m_plannedMs = int(monotonic().elapsed() - m_last) + IntervalMs;
        m_timer.start(IntervalMs);
    }
}

void AgentTicker::setManualClock(bool on)
{
    m_manual = on;
    if (on) {
        m_timer.stop();
    } else if (!m_clients.isEmpty()) {
        m_timer.stop();
        wake();
    }
}

void AgentTicker::advance(double realMs)
{
    if (m_manual && !m_clients.isEmpty())
        run(realMs);
}

void AgentTicker::tick()
{
    const qint64 now = monotonic().elapsed();
    // A long stall (a modal box, a slow machine) must not make everything jump: a tick
    // moves time on by at most a little more than the ticker meant to sleep.
    const double realMs =
        double(qBound(qint64(0), now - m_last, qint64(qMax(m_plannedMs, IntervalMs) + 100)));
    m_last = now;
    run(realMs);
}

void AgentTicker::run(double realMs)
{
    const qint64 started = m_manual ? 0 : monotonic().elapsed();
    const double engineMs = realMs / AgentEngine::timeScale();
    m_engineMs += engineMs;
    const auto clients = m_clients;
    QList<Entry> keep;
    // Real ms until the next tick: the soonest any client wants one.
    int sleepMs = -1;
    const auto want = [&sleepMs](int ms) { sleepMs = sleepMs < 0 ? ms : qMin(sleepMs, ms); };
    for (const Entry &e : clients) {
        if (!e.owner)
            continue;
        const Next n = e.client(engineMs);
        switch (n.need) {
        case Done:
            continue;
        case Busy:
            want(IntervalMs);
            break;
        case Lively:
            want(LivelyIntervalMs);
            break;
        case Calm:
            // Just past the change, so that it has happened when the client looks.
            want(int(std::ceil(qMax(0.0, n.inMs) * AgentEngine::timeScale())) + 1);
            break;
        }
        keep.append(e);
    }
    // Clients added during the tick are in m_clients but not in the copy.
    for (int i = int(clients.size()); i < m_clients.size(); ++i) {
        keep.append(m_clients.at(i));
        want(IntervalMs);
    }
    m_clients = keep;
    m_plannedMs = m_clients.isEmpty() ? -1 : qMax(1, sleepMs);
    if (m_manual)
        return;
    if (m_clients.isEmpty()) {
        m_timer.stop();
        return;
    }
    // The frames keep their pace whatever this tick took.
    const int spent = int(monotonic().elapsed() - started);
    m_timer.start(qMax(1, m_plannedMs - spent));
}
