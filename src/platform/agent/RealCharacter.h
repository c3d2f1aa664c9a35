#pragma once

// One character of a real Agent control: a queue of requests performed in order, an
// animation player (with blending between animations, held poses and their way back to
// rest), idle life when nothing is asked of it (breathing, blinking, a glance now and
// then), speech with a word balloon and a moving mouth, glides across the stage and a
// commands menu.

#include "Agent.h"
#include "AgentEngine.h"
#include "CharacterData.h"
#include "CharacterRenderer.h"

#include <QPointer>
#include <QRandomGenerator>
#include <memory>

class RealAgent;
class CharacterWidget;
class BalloonWidget;
class Utterance;
class RealCharacter;

class RealBalloon : public Balloon
{
public:
    explicit RealBalloon(RealCharacter *c)
        : m_character(c)
    {
    }
    bool Visible() const override;
    void setVisible(bool on) override;
    int Style() const override { return m_style; }
    void setStyle(int style) override { m_style = style; }
    // Style bit: the balloon is used at all.
    static constexpr int BalloonOn = 1;

private:
    RealCharacter *m_character;
    int m_style = BalloonOn;
};

class RealCharacter : public Character
{
    Q_OBJECT
public:
    RealCharacter(const QString &id, const QString &fileKey,
                  std::shared_ptr<const CharacterData> data, RealAgent *agent);
    ~RealCharacter() override;

    QString ID() const override { return m_id; }
    RequestPtr Show(bool fast = false) override;
    RequestPtr Hide(bool fast = false) override;
    RequestPtr Play(const QString &animation) override;
    RequestPtr Speak(const QString &text) override;
    RequestPtr MoveTo(int x, int y, int speed = -1) override;
    RequestPtr GestureAt(int x, int y) override;
    void Stop(const RequestPtr &request = {}) override;
    void StopAll(const QString &types = {}) override;

    // Left, Top and Visible tell where the character will be once what is queued is done,
    // so a script that reads them right after queueing a move or a Show sees its effect.
    int Left() const override;
    void setLeft(int x) override;
    int Top() const override;
    void setTop(int y) override;
    int Width() const override { return m_size.width(); }
    void setWidth(int w) override;
    int Height() const override { return m_size.height(); }
    void setHeight(int h) override;
    bool Visible() const override;
    Balloon &balloon() override { return m_balloonApi; }
    QStringList AnimationNames() const override { return m_data->animationNames(); }

    // For the engine's tests, tools and benchmarks.
    bool isShown() const { return m_shown; }
    QPoint position() const { return m_pos; }
    QString animationOnScreen() const; // the animation now playing, empty at rest
    QString heldPose() const;
    int pendingCount() const { return int(m_queue.size()); }
    CharacterWidget *characterWidget() const { return m_widget; }
    BalloonWidget *balloonWidget() const { return m_balloon; }
    QImage frame() const;
    quint64 framesDrawn() const { return m_renderer.framesDrawn(); }
    static constexpr int NaturalSize = 128;

    // For RealBalloon.
    bool balloonShown() const;
    void setBalloonShown(bool on);

private:
    enum class Kind { Show, Hide, Play, Speak, Move, Gesture };
    struct Job
    {
        RequestPtr request;
        Kind kind = Kind::Play;
        const AnimationDef *anim = nullptr;
        QPoint target;
        int speedMs = -1;
        bool fast = false;
        QPointer<Utterance> utterance;
    };
    struct Segment
    {
        const AnimationDef *anim = nullptr;
        CharacterData::Which which = CharacterData::Main;
        double durationMs = 0; // loops: how long; otherwise the section's length
        bool loop = false;
        bool glide = false; // the character moves across the stage during it
        bool hideAtEnd = false;
    };

    void schedulePump();
    void pump();
    void startNext();
    void finishCurrent(int status);
    void interrupt(const QList<RequestPtr> &requests);
    void stopRunning();
    // A Stop that covers the animation whose end is held (its looping tail included) ends
    // it: its return plays, or the character eases back to rest.
    void releaseHold();
    AgentTicker::Next tick(double engineMs);
    void wakeTicker();
    void advanceJob(double engineMs, Pose &base);
    void advanceIdle(double engineMs, Pose &base);
    void beginSegments(const QList<Segment> &segments);
    QList<Segment> returnFirst(const AnimationDef *next);
    double sectionMs(const AnimationDef *a, CharacterData::Which which) const;
    Pose sectionPose(const Segment &s, double ms) const;
    void applyOverlays(Pose &pose, double engineMs);
    void addBreath(Pose &pose, double amount) const;
    double breathNow();
    double breathAt(qint64 beat); // the breath's level on a beat of the shared clock
    // Engine ms until an idle character's frame next changes (breath, blink) or its next
    // idle piece is due: a calm character is not woken before.
    double nextIdleChangeMs();
    static double blinkOnBeat(double fromNowMs);
    int breathLevels();
    void present(const Pose &pose);
    void ensureWidgets();
    void applyGeometry();
    void hideNow();
    void showBalloonFor(Utterance *u); // with the words said so far, once there are any
    void updateBalloon();
    void showMenu(const QPoint &globalPos);
    const AnimationDef *gestureFor(QPoint point) const;
    const AnimationDef *moveFor(QPoint from, QPoint to) const;
    int defaultMoveMs(QPoint from, QPoint to) const;
    void placeAtHome();

    QString m_id;
    QString m_fileKey;
    std::shared_ptr<const CharacterData> m_data;
    QPointer<RealAgent> m_agent;
    CharacterRenderer m_renderer;
    QPointer<CharacterWidget> m_widget;
    QPointer<BalloonWidget> m_balloon;
    QPointer<Utterance> m_balloonSpeech; // whose words m_balloon holds
    RealBalloon m_balloonApi;

    QList<Job> m_queue; // the first one is running when m_running
    bool m_running = false;
    bool m_pumpScheduled = false;
    bool m_finishPending = false;

    QList<Segment> m_segments;
    int m_segment = 0;
    double m_segmentMs = 0;
    QPointF m_glideFrom, m_glideTo;
    double m_glideMs = 0, m_glideTotalMs = 0;

    Pose m_pose;      // on screen now
    Pose m_blendFrom; // what a new animation blends in from
    double m_blendLeftMs = 0;
    quint64 m_shownKey = 0;
    bool m_frameDirty = true;

    const AnimationDef *m_held = nullptr; // its end pose is kept (and its hold part loops)
    RequestPtr m_heldBy;                  // the Play or GestureAt that left it held
    Pose m_heldPose;
    double m_heldMs = 0;

    // Idle life.
    QList<Segment> m_idleSegments;
    int m_idleSegment = 0;
    double m_idleSegmentMs = 0;
    double m_idleMs = 0;
    double m_nextIdleAnimMs = 0;
    double m_clockMs = 0;
    double m_nextBlinkMs = 0; // on the ticker's shared clock (engineNowMs)
    double m_blinkMs = -1;
    double m_balloonHideMs = -1;
    QRandomGenerator m_random;
    int m_breathOffset = 0; // steps of the breathing cycle ahead of the shared beat
    int m_breathLevels = 0; // levels either side of rest; 0: not measured at this size yet

    QPoint m_pos;
    QSize m_size{NaturalSize, NaturalSize};
    bool m_shown = false;
    bool m_positioned = false;
    bool m_ticking = false;
    bool m_balloonSuppressed = false; // hidden through Balloon.Visible = False until next speech
};
