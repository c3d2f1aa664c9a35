#pragma once

// The real character engine: installing it, its settings (the property sheet's), and the
// clock that moves every character on.
//
//   installRealAgentEngine([] { return Stage::instance().characterLayer(); });
//
// The layer is the widget the characters and their balloons are drawn on; positions are
// its pixels. timeScale multiplies every length of time in the engine (animations, moves,
// speech): 1 is real time, 0.05 runs twenty times as fast (for the engine's own tests).

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

void installRealAgentEngine(std::function<QWidget *()> layerProvider, double timeScale = 1.0);

// What the property sheet changes; applies to every character at once.
struct AgentSettings
{
    bool speech = true;  // speak aloud (off: the balloon alone, at the same pace)
    double volume = 0.8; // 0..1
    double speed = 1.0;  // 0.5 (slow) .. 2.0 (fast)
    bool balloon = true; // show the word balloon
    bool operator==(const AgentSettings &) const = default;
};

namespace AgentEngine {

QWidget *layer();
double timeScale();
void setTimeScale(double scale);

// Where the characters' folders are (merlin/, genie/, peedy/). By default the program
// folder's "characters", or the source tree's assets when running from a build tree.
QString charactersFolder();
void setCharactersFolder(const QString &folder);
// The folder a character file name stands for ("Merlin.acs" -> ".../merlin"), any case;
// empty when the file is not one of ours.
QString folderForFile(const QString &file);

const AgentSettings &settings();
void setSettings(const AgentSettings &settings);
// The settings are kept in this file (empty: not kept). Set by installRealAgentEngine to
// "agent.ini" in the program folder.
void setSettingsFile(const QString &path);

// Where a character stood last (any control's), so that a new control's character appears
// where the last one was. Keyed by character file.
bool lastPosition(const QString &fileKey, QPoint *pos);
void rememberPosition(const QString &fileKey, QPoint pos);

} // namespace AgentEngine

// Moves every animating character on, about 30 times a second, and sleeps when nothing
// needs it: between the changes of idle characters it sleeps until the next one is due.
class AgentTicker : public QObject
{
    Q_OBJECT
public:
    static AgentTicker &instance();
    static constexpr int IntervalMs = 33;
    // Idle characters breathe on a shared beat of this many ms of engine time: their frames
    // change only on a beat, so a character that only breathes is woken only then. Twelve
    // beats make a calm breath of 4.8 s.
    static constexpr int BeatMs = 400;

    // An idle animation (a glance about, a stretch) plays on every other frame: its slow
    // movements look the same, for half the frames drawn.
    static constexpr int LivelyIntervalMs = 2 * IntervalMs;

    // What a client wants after a tick: nothing more, to sleep until its next change
    // (Calm), the idle animations' pace or every frame.
    enum Need { Done = 0, Calm = 1, Lively = 2, Busy = 3 };
    struct Next
    {
        Need need = Done;
        double inMs = 0; // Calm: engine ms from now until the client's next change
    };
    using Client = std::function<Next(double engineMs)>;
    void add(QObject *owner, Client client);
    void wake();

    // The engine time (ms) the ticker has moved on since it first ran: the beat every
    // character's breathing keeps, so that the idle frames of all the characters change in
    // the same tick and are drawn in one pass.
    double engineNowMs() const { return m_engineMs; }

    // Tests: with a manual clock no timer runs; time moves only through advance(), one tick
    // of the given real milliseconds at a time.
    void setManualClock(bool on);
    bool manualClock() const { return m_manual; }
    void advance(double realMs);
    // The real ms the ticker sleeps after its last tick before the next one; -1 when nothing
    // needs it.
    int plannedMs() const { return m_plannedMs; }

Q_SIGNALS:
    void settingsChanged();

private:
    AgentTicker();
    void tick();
    void run(double realMs);

    struct Entry
    {
        QPointer<QObject> owner;
        Client client;
    };
    QList<Entry> m_clients;
    QTimer m_timer;
    qint64 m_last = 0;
    int m_plannedMs = IntervalMs; // real ms the timer was last set for
    double m_engineMs = 0;
    bool m_manual = false;
};
