#include "RealCharacter.h"

#include "AgentEngine.h"
#include "CharacterHitTest.h"
#include "CharacterWidget.h"
#include "RealAgent.h"
#include "platform/speech/Utterance.h"

#include <QMenu>
#include <QTimer>
#include <cmath>

namespace {

constexpr double BlendMs = 140;          // a new animation eases in from the pose before it
constexpr double AutoReturnMs = 2200;    // a gesture held with nothing to do goes back to rest
constexpr double BalloonLingerMs = 1400; // the balloon stays a moment after the last word
constexpr int BreathSteps = 12;          // breathing in steps, so idle frames repeat
constexpr double BreathCycleMs = BreathSteps * AgentTicker::BeatMs; // 3.6 s
constexpr double BlinkStepMs = 45;                                  // each picture of a blink
constexpr double GlideSpeed = 520; // pixels a second for a move at the default speed

const char *const IdleChoices[] = {"Idle1_1", "Idle1_2", "Idle1_3",
                                   "Idle1_4", "Idle2_2", "Idle2_1"};

bool typeCovers(const QString &types, const QString &kind)
{
    if (types.trimmed().isEmpty())
        return true;
    for (QString t : types.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        t = t.trimmed().toLower();
        if (t == QLatin1String("move") && kind == QLatin1String("MoveTo"))
            return true;
        if (t == QLatin1String("speak") && kind == QLatin1String("Speak"))
            return true;
        if (t == QLatin1String("play") &&
            (kind == QLatin1String("Play") || kind == QLatin1String("GestureAt")))
            return true;
        // "Get" and "NonQueuedGet" stop loading requests, which complete at once here.
    }
    return false;
}

} // namespace

bool RealBalloon::Visible() const
{
    return m_character->balloonShown();
}

void RealBalloon::setVisible(bool on)
{
    m_character->setBalloonShown(on);
}

RealCharacter::RealCharacter(const QString &id, const QString &fileKey,
                             std::shared_ptr<const CharacterData> data, RealAgent *agent)
    : Character(agent)
    , m_id(id)
    , m_fileKey(fileKey)
    , m_data(std::move(data))
    , m_agent(agent)
    , m_renderer(m_data)
    , m_balloonApi(this)
    , m_random(quint32(qHash(id) ^ quint32(QRandomGenerator::global()->generate())))
{
    m_renderer.setSize(m_size);
    m_pose = m_data->restPose();
    m_nextBlinkMs = blinkOnBeat(1500 + m_random.bounded(2500));
    m_nextIdleAnimMs = 9000 + m_random.bounded(9000);
    // Half a cycle apart or not at all: a sine's steps change on the same beats either way,
    // so characters breathe together or in turn, and are still drawn in one pass.
    m_breathOffset = int(m_random.bounded(2)) * BreathSteps / 2;
    QPoint remembered;
    if (AgentEngine::lastPosition(m_fileKey, &remembered)) {
        m_pos = remembered;
        m_positioned = true;
    } else {
        placeAtHome();
    }
    // The voice is read in and used once now, on the speech thread, so that the first thing
    // the character says is not held up by it.
    Synthesizer::instance().warmUp({m_data->voiceName, m_data->voicePitch, m_data->voiceStretch});
}

RealCharacter::~RealCharacter()
{
    // The control is going: nothing of ours may stay on the stage, and nobody may wait
    // for ever on a request that will never be done.
    for (Job &job : m_queue) {
        if (job.utterance)
            job.utterance->stop();
        job.request->setStatus(Request::Interrupted);
    }
    m_queue.clear();
    delete m_widget.data();
    delete m_balloon.data();
}

void RealCharacter::placeAtHome()
{
    QWidget *layer = AgentEngine::layer();
    if (!layer)
        return;
    const QSize area = layer->size();
    m_pos = QPoint(int(area.width() * m_data->home.x()), int(area.height() * m_data->home.y()));
    m_positioned = true;
}

// ------------------------------------------------------------------ requests

RequestPtr RealCharacter::Show(bool fast)
{
    Job job;
    job.kind = Kind::Show;
    job.fast = fast;
    job.request =
        RequestPtr::create(QStringLiteral("Show"), m_id, fast ? QStringLiteral("fast") : QString());
    m_queue.append(job);
    if (!m_running)
        startNext();
    return job.request;
}

RequestPtr RealCharacter::Hide(bool fast)
{
    Job job;
    job.kind = Kind::Hide;
    job.fast = fast;
    job.request =
        RequestPtr::create(QStringLiteral("Hide"), m_id, fast ? QStringLiteral("fast") : QString());
    m_queue.append(job);
    if (!m_running)
        startNext();
    return job.request;
}

RequestPtr RealCharacter::Play(const QString &animation)
{
    const AnimationDef *anim = m_data->animation(animation);
    if (!anim) {
        // A name this character does not have fails at once and waits for nothing.
        auto r = RequestPtr::create(QStringLiteral("Play"), m_id, animation);
        r->setStatus(Request::Failed);
        QTimer::singleShot(0, this, [this, r] {
            if (m_agent)
                m_agent->requestFinished(r);
        });
        return r;
    }
    Job job;
    job.kind = Kind::Play;
    job.anim = anim;
    job.request = RequestPtr::create(QStringLiteral("Play"), m_id, animation);
    m_queue.append(job);
    if (!m_running)
        startNext();
    return job.request;
}

RequestPtr RealCharacter::Speak(const QString &text)
{
    Job job;
    job.kind = Kind::Speak;
    job.request = RequestPtr::create(QStringLiteral("Speak"), m_id, text);
    const AgentSettings &s = AgentEngine::settings();
    SynthVoice voice{m_data->voiceName, m_data->voicePitch, m_data->voiceStretch / s.speed};
    auto *u = new Utterance(text, voice, this);
    // Made ready now, so that queued speech is there the moment its turn comes.
    u->prepare();
    job.utterance = u;
    m_queue.append(job);
    if (!m_running)
        startNext();
    return job.request;
}

RequestPtr RealCharacter::MoveTo(int x, int y, int speed)
{
    Job job;
    job.kind = Kind::Move;
    job.target = QPoint(x, y);
    job.speedMs = speed;
    QString arg = QString::number(x) + QLatin1Char(',') + QString::number(y);
    if (speed >= 0)
        arg += QLatin1Char(',') + QString::number(speed);
    job.request = RequestPtr::create(QStringLiteral("MoveTo"), m_id, arg);
    m_queue.append(job);
    if (!m_running)
        startNext();
    return job.request;
}

RequestPtr RealCharacter::GestureAt(int x, int y)
{
    Job job;
    job.kind = Kind::Gesture;
    job.target = QPoint(x, y);
    job.request = RequestPtr::create(QStringLiteral("GestureAt"), m_id,
                                     QString::number(x) + QLatin1Char(',') + QString::number(y));
    m_queue.append(job);
    if (!m_running)
        startNext();
    return job.request;
}

void RealCharacter::Stop(const RequestPtr &request)
{
    QList<RequestPtr> which;
    for (const Job &j : m_queue)
        if (!request || j.request == request)
            which << j.request;
    // An animation that has reached its held, looping tail has completed its request but
    // still plays: a Stop ends it too (a sleeping character wakes).
    const bool endsHold = m_held && (!request || request == m_heldBy);
    QPointer<RealCharacter> self(this);
    interrupt(which);
    if (self && endsHold)
        releaseHold();
}

void RealCharacter::StopAll(const QString &types)
{
    QList<RequestPtr> which;
    for (const Job &j : m_queue)
        if (typeCovers(types, j.request->kind()))
            which << j.request;
    const bool endsHold = m_held && typeCovers(types, QStringLiteral("Play"));
    QPointer<RealCharacter> self(this);
    interrupt(which);
    if (self && endsHold)
        releaseHold();
}

void RealCharacter::releaseHold()
{
    // A request started meanwhile (by a handler of the interruption) brings the pose back
    // itself, before its own animation.
    if (!m_held || m_running)
        return;
    m_heldBy.reset();
    if (m_shown && m_held->ret.present) {
        m_idleSegments = {
            {m_held, CharacterData::Return, sectionMs(m_held, CharacterData::Return)}};
        m_idleSegment = 0;
        m_idleSegmentMs = 0;
    } else {
        m_held = nullptr;
        m_blendFrom = m_pose;
        m_blendLeftMs = BlendMs * 2;
    }
    m_idleMs = 0;
    wakeTicker();
}

void RealCharacter::interrupt(const QList<RequestPtr> &requests)
{
    if (requests.isEmpty())
        return;
    QPointer<RealCharacter> self(this);
    QList<RequestPtr> done;
    if (m_running && !m_queue.isEmpty() && requests.contains(m_queue.first().request)) {
        stopRunning();
        Job job = m_queue.takeFirst();
        m_running = false;
        m_finishPending = false;
        done << job.request;
    }
    for (int i = int(m_queue.size()) - 1; i >= 0; --i)
        if (requests.contains(m_queue.at(i).request)) {
            if (m_queue.at(i).utterance)
                m_queue.at(i).utterance->deleteLater();
            done.prepend(m_queue.takeAt(i).request);
        }
    for (const RequestPtr &r : done) {
        r->setStatus(Request::Interrupted);
        if (self && m_agent)
            m_agent->requestFinished(r);
        if (!self)
            return;
    }
    schedulePump();
}

void RealCharacter::stopRunning()
{
    if (m_queue.isEmpty())
        return;
    Job &job = m_queue.first();
    switch (job.kind) {
    case Kind::Speak:
        if (job.utterance) {
            job.utterance->stop();
            job.utterance->deleteLater();
        }
        // A speech cut short takes its words with it: a half sentence left in the balloon
        // would stay up until the character next speaks.
        if (m_balloon)
            m_balloon->hide();
        m_balloonSpeech = nullptr;
        m_balloonHideMs = 0;
        break;
    case Kind::Hide:
        hideNow();
        break;
    case Kind::Move:
        AgentEngine::rememberPosition(m_fileKey, m_pos);
        break;
    default:
        break;
    }
    // Whatever was under way eases back to rest.
    if (!m_segments.isEmpty()) {
        m_blendFrom = m_pose;
        m_blendLeftMs = BlendMs * 2;
        m_held = nullptr;
    }
    m_segments.clear();
    wakeTicker();
}

void RealCharacter::schedulePump()
{
    if (m_pumpScheduled)
        return;
    m_pumpScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_pumpScheduled = false;
        pump();
    });
}

void RealCharacter::pump()
{
    if (m_running && m_finishPending) {
        finishCurrent(Request::Complete);
        return;
    }
    if (!m_running && !m_queue.isEmpty())
        startNext();
}

void RealCharacter::startNext()
{
    if (m_running || m_queue.isEmpty())
        return;
    m_running = true;
    m_finishPending = false;
    Job &job = m_queue.first();
    job.request->setStatus(Request::InProgress);
    if (!m_idleSegments.isEmpty()) {
        // An idle piece cut short eases into what comes next; a return to rest that was
        // under way counts as done, so that no held pose is left behind it.
        if (m_idleSegment < m_idleSegments.size() &&
            m_idleSegments.at(m_idleSegment).which == CharacterData::Return)
            m_held = nullptr;
        m_blendFrom = m_pose;
        m_blendLeftMs = BlendMs;
    }
    m_idleSegments.clear();

    auto finishSoon = [this] {
        m_finishPending = true;
        schedulePump();
    };

    switch (job.kind) {
    case Kind::Show: {
        if (m_shown) {
            finishSoon();
            return;
        }
        ensureWidgets();
        if (!m_positioned)
            placeAtHome();
        m_shown = true;
        m_held = nullptr;
        applyGeometry();
        if (m_widget) {
            m_widget->show();
            m_widget->raise();
        }
        const AnimationDef *show = m_data->animation(QStringLiteral("Show"));
        if (job.fast || !show) {
            m_pose = m_data->restPose();
            m_blendLeftMs = 0;
            m_frameDirty = true;
            present(m_pose);
            finishSoon();
            return;
        }
        m_pose = m_data->restPose();
        m_data->evaluate(*show, CharacterData::Main, 0, m_pose);
        m_blendFrom = m_pose;
        m_frameDirty = true;
        present(m_pose);
        beginSegments({{show, CharacterData::Main, sectionMs(show, CharacterData::Main)}});
        m_blendLeftMs = 0;
        break;
    }
    case Kind::Hide: {
        if (!m_shown) {
            finishSoon();
            return;
        }
        const AnimationDef *hide = m_data->animation(QStringLiteral("Hide"));
        if (job.fast || !hide) {
            hideNow();
            finishSoon();
            return;
        }
        Segment s{hide, CharacterData::Main, sectionMs(hide, CharacterData::Main)};
        s.hideAtEnd = true;
        m_held = nullptr;
        beginSegments({s});
        break;
    }
    case Kind::Play:
    case Kind::Gesture: {
        if (!m_shown) {
            // Nothing to see: the request is done straight away.
            finishSoon();
            return;
        }
        if (job.kind == Kind::Gesture)
            job.anim = gestureFor(job.target);
        if (!job.anim) {
            finishSoon();
            return;
        }
        QList<Segment> segs = returnFirst(job.anim);
        segs.append({job.anim, CharacterData::Main, sectionMs(job.anim, CharacterData::Main)});
        beginSegments(segs);
        break;
    }
    case Kind::Move: {
        const QPoint from = m_pos;
        const QPoint to = job.target;
        if (!m_shown || job.speedMs == 0 || (from - to).manhattanLength() < 2) {
            m_pos = to;
            m_positioned = true;
            applyGeometry();
            AgentEngine::rememberPosition(m_fileKey, m_pos);
            finishSoon();
            return;
        }
        const AnimationDef *move = moveFor(from, to);
        const double total = job.speedMs > 0 ? job.speedMs : defaultMoveMs(from, to);
        m_glideFrom = from;
        m_glideTo = to;
        m_glideMs = 0;
        m_glideTotalMs = total;
        QList<Segment> segs = returnFirst(move);
        if (move) {
            Segment intro{move, CharacterData::Main, sectionMs(move, CharacterData::Main)};
            intro.glide = true;
            Segment loop{move, CharacterData::Hold, qMax(0.0, total - intro.durationMs)};
            loop.loop = true;
            loop.glide = true;
            segs << intro;
            if (move->hold.present && loop.durationMs > 0)
                segs << loop;
            if (move->ret.present)
                segs.append({move, CharacterData::Return, sectionMs(move, CharacterData::Return)});
        } else {
            Segment plain{nullptr, CharacterData::Main, total};
            plain.glide = true;
            segs << plain;
        }
        beginSegments(segs);
        break;
    }
    case Kind::Speak: {
        Utterance *u = job.utterance;
        if (!u) {
            finishSoon();
            return;
        }
        SpeechOutput out;
        out.sound = AgentEngine::settings().speech;
        out.volume = AgentEngine::settings().volume;
        out.timeScale = AgentEngine::timeScale();
        u->setOutput(out);
        QPointer<RealCharacter> self(this);
        const RequestPtr request = job.request;
        connect(u, &Utterance::finished, this, [this, request] {
            if (m_running && !m_queue.isEmpty() && m_queue.first().request == request) {
                m_balloonHideMs = BalloonLingerMs;
                finishCurrent(Request::Complete);
            }
        });
        connect(u, &Utterance::wordsChanged, this, [this, u] {
            if (!m_queue.isEmpty() && m_queue.first().utterance == u)
                showBalloonFor(u);
        });
        m_balloonSuppressed = false;
        m_balloonHideMs = -1;
        showBalloonFor(u);
        u->start();
        wakeTicker();
        break;
    }
    }
    wakeTicker();
}

void RealCharacter::finishCurrent(int status)
{
    if (!m_running || m_queue.isEmpty())
        return;
    Job job = m_queue.takeFirst();
    m_running = false;
    m_finishPending = false;
    if ((job.kind == Kind::Play || job.kind == Kind::Gesture) && job.anim && job.anim->holds() &&
        status == Request::Complete && m_shown && !m_segments.isEmpty()) {
        m_held = job.anim;
        m_data->evaluate(*job.anim, CharacterData::Main, job.anim->main.frames, m_heldPose);
        m_heldMs = 0;
        m_heldBy = job.request;
    }
    m_segments.clear();
    if (job.utterance)
        job.utterance->deleteLater();
    m_idleMs = 0;
    QPointer<RealCharacter> self(this);
    job.request->setStatus(status);
    if (self && m_agent)
        m_agent->requestFinished(job.request);
    if (!self)
        return;
    if (!m_queue.isEmpty())
        startNext();
    wakeTicker();
}

// ------------------------------------------------------------------ animation

double RealCharacter::sectionMs(const AnimationDef *a, CharacterData::Which which) const
{
    if (!a)
        return 0;
    const AnimSection &s = which == CharacterData::Main   ? a->main
                           : which == CharacterData::Hold ? a->hold
                                                          : a->ret;
    return s.frames * 1000.0 / m_data->fps;
}

QList<RealCharacter::Segment> RealCharacter::returnFirst(const AnimationDef *next)
{
    QList<Segment> out;
    if (!m_held)
        return out;
    const bool carriesOn =
        next && !next->from.isEmpty() && next->from.compare(m_held->pose, Qt::CaseInsensitive) == 0;
    if (!carriesOn && m_held->ret.present)
        out.append({m_held, CharacterData::Return, sectionMs(m_held, CharacterData::Return)});
    if (carriesOn || !m_held->ret.present) {
        m_held = nullptr;
    }
    return out;
}

void RealCharacter::beginSegments(const QList<Segment> &segments)
{
    m_segments = segments;
    m_segment = 0;
    m_segmentMs = 0;
    if (!m_segments.isEmpty() && m_segments.first().which != CharacterData::Return) {
        m_blendFrom = m_pose;
        m_blendLeftMs = BlendMs;
    }
    wakeTicker();
}

Pose RealCharacter::sectionPose(const Segment &s, double ms) const
{
    Pose pose = m_data->restPose();
    if (!s.anim)
        return pose;
    const AnimSection &sec = s.which == CharacterData::Main   ? s.anim->main
                             : s.which == CharacterData::Hold ? s.anim->hold
                                                              : s.anim->ret;
    double frame = ms * m_data->fps / 1000.0;
    if (s.loop && sec.frames > 0)
        frame = std::fmod(frame, double(sec.frames));
    frame = qMin(frame, double(sec.frames));
    Pose held;
    if (s.which != CharacterData::Main) {
        if (s.anim == m_held && !m_heldPose.isEmpty())
            held = m_heldPose;
        else
            m_data->evaluate(*s.anim, CharacterData::Main, s.anim->main.frames, held);
    }
    m_data->evaluate(*s.anim, s.which, frame, pose, held.isEmpty() ? nullptr : &held);
    return pose;
}

void RealCharacter::advanceJob(double engineMs, Pose &base)
{
    m_segmentMs += engineMs;
    if (!m_segments.isEmpty() && m_segments.at(m_segment).glide)
        m_glideMs += engineMs;
    while (m_segment < m_segments.size() && m_segmentMs >= m_segments.at(m_segment).durationMs) {
        const Segment done = m_segments.at(m_segment);
        m_segmentMs -= done.durationMs;
        if (done.which == CharacterData::Return && done.anim == m_held)
            m_held = nullptr;
        if (done.hideAtEnd) {
            base = sectionPose(done, done.durationMs);
            hideNow();
        }
        ++m_segment;
        if (m_segment < m_segments.size() &&
            m_segments.at(m_segment).which == CharacterData::Main &&
            done.anim != m_segments.at(m_segment).anim) {
            m_blendFrom = m_pose;
            m_blendLeftMs = BlendMs;
        }
    }
    // The glide keeps its own time, so it ends where it should whatever the animation does.
    if (m_glideTotalMs > 0 && !m_queue.isEmpty() && m_queue.first().kind == Kind::Move) {
        const double t = qBound(0.0, m_glideMs / m_glideTotalMs, 1.0);
        const double e = t * t * (3 - 2 * t) * 0.25 + t * 0.75; // starts and stops gently
        const QPointF p = m_glideFrom + (m_glideTo - m_glideFrom) * e;
        const QPoint np = p.toPoint();
        if (np != m_pos) {
            m_pos = np;
            applyGeometry();
        }
    }
    if (m_segment >= m_segments.size()) {
        if (!m_segments.isEmpty())
            base = sectionPose(m_segments.last(), m_segments.last().durationMs);
        if (!m_queue.isEmpty() && m_queue.first().kind == Kind::Move) {
            m_pos = m_glideTo.toPoint();
            m_glideTotalMs = 0;
            applyGeometry();
            AgentEngine::rememberPosition(m_fileKey, m_pos);
        }
        m_finishPending = true;
        schedulePump();
        return;
    }
    base = sectionPose(m_segments.at(m_segment), m_segmentMs);
}

void RealCharacter::advanceIdle(double engineMs, Pose &base)
{
    m_idleMs += engineMs;
    if (!m_idleSegments.isEmpty()) {
        m_idleSegmentMs += engineMs;
        while (m_idleSegment < m_idleSegments.size() &&
               m_idleSegmentMs >= m_idleSegments.at(m_idleSegment).durationMs) {
            m_idleSegmentMs -= m_idleSegments.at(m_idleSegment).durationMs;
            if (m_idleSegments.at(m_idleSegment).which == CharacterData::Return)
                m_held = nullptr;
            ++m_idleSegment;
        }
        if (m_idleSegment < m_idleSegments.size()) {
            base = sectionPose(m_idleSegments.at(m_idleSegment), m_idleSegmentMs);
            return;
        }
        m_idleSegments.clear();
        m_idleMs = 0;
    }
    if (m_held) {
        m_heldMs += engineMs;
        if (m_held->hold.present) {
            Segment loop{m_held, CharacterData::Hold, 0, true};
            base = sectionPose(loop, m_heldMs);
        } else {
            base = m_heldPose;
        }
        if (m_held->autoReturn && m_idleMs > AutoReturnMs && m_held->ret.present) {
            m_idleSegments = {
                {m_held, CharacterData::Return, sectionMs(m_held, CharacterData::Return)}};
            m_idleSegment = 0;
            m_idleSegmentMs = 0;
        }
        return;
    }
    base = m_data->restPose();
    // Now and then a little something: a breath, a glance about.
    if (m_idleMs > m_nextIdleAnimMs) {
        m_idleMs = 0;
        m_nextIdleAnimMs = 12000 + m_random.bounded(14000);
        const char *name = IdleChoices[m_random.bounded(int(std::size(IdleChoices)))];
        if (const AnimationDef *a = m_data->animation(QString::fromLatin1(name))) {
            m_idleSegments = {{a, CharacterData::Main, sectionMs(a, CharacterData::Main)}};
            m_idleSegment = 0;
            m_idleSegmentMs = 0;
            m_blendFrom = m_pose;
            m_blendLeftMs = BlendMs;
        }
    }
}

void RealCharacter::applyOverlays(Pose &pose, double engineMs)
{
    const bool busy = m_running && !m_segments.isEmpty();
    const bool speaking = m_running && !m_queue.isEmpty() && m_queue.first().kind == Kind::Speak;
    const bool calm = !busy && m_idleSegments.isEmpty();

    // Breathing, in a few steps so that the frames repeat.
    if (calm)
        addBreath(pose, breathNow());

    // Blinking, when the eyes are open and nothing else is moving them.
    if (calm && m_data->lidsPart >= 0 && pose[m_data->lidsPart].state == m_data->lidsOpenState &&
        !m_data->blinkStates.isEmpty()) {
        // The blink's own time runs from its start: its first frame is shown for a whole
        // step however long the ticker slept before it.
        if (m_blinkMs >= 0)
            m_blinkMs += engineMs;
        else if (AgentTicker::instance().engineNowMs() >= m_nextBlinkMs - 0.5)
            m_blinkMs = 0;
        if (m_blinkMs >= 0) {
            const int step = int(m_blinkMs / BlinkStepMs);
            if (step < m_data->blinkStates.size()) {
                pose[m_data->lidsPart].state = m_data->blinkStates.at(step);
            } else {
                m_blinkMs = -1;
                // Now and then a double blink.
                m_nextBlinkMs = m_random.bounded(5) == 0
                                    ? AgentTicker::instance().engineNowMs() + 260
                                    : blinkOnBeat(2200 + m_random.bounded(4200));
            }
        }
    } else if (m_blinkMs >= 0) {
        m_blinkMs += engineMs; // its time runs out while something else moves the eyes
    }

    // The mouth follows the sound.
    if (speaking && m_data->mouthPart >= 0 && !m_data->mouthSpeakStates.isEmpty()) {
        Utterance *u = m_queue.first().utterance;
        const double level = u ? u->mouthLevel() : 0.0;
        PartPose &m = pose[m_data->mouthPart];
        const bool restful =
            m_data->mouthRestStates.isEmpty() || m_data->mouthRestStates.contains(m.state);
        if (restful && level > 0.06) {
            const auto &speak = m_data->mouthSpeakStates;
            const int i = level < 0.3 ? 0 : level < 0.62 ? 1 : 2;
            m.state = speak.at(qMin(i, int(speak.size()) - 1));
        }
        if (u && u->emphasised()) {
            const int head = m_data->partIndex(QStringLiteral("head"));
            if (head >= 0)
                pose[head].y += 1.6f;
            for (const char *brow : {"browR", "browL"}) {
                const int b = m_data->partIndex(QString::fromLatin1(brow));
                if (b >= 0)
                    pose[b].y -= 2.0f;
            }
        }
    }
}

void RealCharacter::addBreath(Pose &pose, double b) const
{
    for (const auto &[part, amount] : m_data->breath) {
        PartPose &p = pose[part];
        p.r += float(amount[PropR] * b);
        p.x += float(amount[PropX] * b);
        p.y += float(amount[PropY] * b);
        p.sx += float(amount[PropSX] * b);
        p.sy += float(amount[PropSY] * b);
    }
}

double RealCharacter::blinkOnBeat(double fromNowMs)
{
    // A blink starts on a beat of the shared clock: the calm ticker wakes then anyway, and
    // the blink's first frame is drawn in the same pass as the breaths of that beat.
    const double at = AgentTicker::instance().engineNowMs() + fromNowMs;
    return std::ceil(at / AgentTicker::BeatMs) * AgentTicker::BeatMs;
}

double RealCharacter::breathNow()
{
    // The steps keep the engine's shared beat: the steps of all the characters on the stage
    // fall in the same tick, and the layer is repainted once for all of them.
    return breathAt(
        qint64(std::floor(AgentTicker::instance().engineNowMs() / AgentTicker::BeatMs)));
}

double RealCharacter::breathAt(qint64 beat)
{
    const qint64 step = beat + m_breathOffset;
    const double b = std::sin(double(step % BreathSteps) / BreathSteps * 2 * M_PI);
    // In levels of about a pixel of the drawing: a step that would move it by less is not
    // worth a new frame.
    const int levels = breathLevels();
    return std::round(b * levels) / levels;
}

double RealCharacter::nextIdleChangeMs()
{
    const double now = AgentTicker::instance().engineNowMs();
    const double beatMs = AgentTicker::BeatMs;
    const auto onBeat = [beatMs](double at) { return std::ceil(at / beatMs) * beatMs; };
    // The next beat on which the breath moves (it holds a beat or two at its top and bottom).
    const qint64 beat = qint64(std::floor(now / beatMs));
    const double level = breathAt(beat);
    double due = now + BreathCycleMs;
    for (qint64 k = 1; k <= BreathSteps; ++k)
        if (breathAt(beat + k) != level) {
            due = double(beat + k) * beatMs;
            break;
        }
    if (m_blinkMs >= 0) {
        // The next step of the blink that shows other lids, or its end.
        const auto &states = m_data->blinkStates;
        int step = int(m_blinkMs / BlinkStepMs);
        const int shown = step;
        while (step + 1 < states.size() && states.at(step + 1) == states.at(shown))
            ++step;
        due = qMin(due, now + (step + 1) * BlinkStepMs - m_blinkMs);
    } else if (m_nextBlinkMs >= now) {
        due = qMin(due, m_nextBlinkMs);
    }
    // A little idle animation, or the way back from a held gesture, starts on a beat too.
    if (!m_held)
        due = qMin(due, onBeat(now + m_nextIdleAnimMs - m_idleMs));
    else if (m_held->autoReturn && m_held->ret.present)
        due = qMin(due, onBeat(now + AutoReturnMs - m_idleMs));
    return qMax(0.0, due - now);
}

int RealCharacter::breathLevels()
{
    if (m_breathLevels <= 0) {
        const Pose rest = m_data->restPose();
        Pose full = rest;
        addBreath(full, 1.0);
        // At most three levels either side: the seven positions the twelve steps of a sine
        // give, the breath holding a moment at its top and bottom (eight changes a cycle).
        m_breathLevels = qBound(1, int(std::lround(m_renderer.largestShift(rest, full))), 3);
    }
    return m_breathLevels;
}

AgentTicker::Next RealCharacter::tick(double engineMs)
{
    m_clockMs += engineMs;
    if (m_balloonHideMs > 0) {
        m_balloonHideMs -= engineMs;
        const bool speaking =
            m_running && !m_queue.isEmpty() && m_queue.first().kind == Kind::Speak;
        if (m_balloonHideMs <= 0 && m_balloon && !speaking)
            m_balloon->hide();
    }
    if (!m_shown) {
        // Only a Speak can be running while hidden, and it keeps its own time.
        m_ticking = m_running && !m_segments.isEmpty();
        if (m_running && !m_segments.isEmpty()) {
            Pose base;
            advanceJob(engineMs, base);
        }
        return {m_ticking ? AgentTicker::Busy : AgentTicker::Done};
    }
    Pose base;
    if (m_running && !m_segments.isEmpty())
        advanceJob(engineMs, base);
    else
        advanceIdle(engineMs, base);
    if (!m_shown) {
        m_ticking = false;
        return {AgentTicker::Done};
    }
    if (base.size() != m_data->parts.size())
        base = m_data->restPose();
    if (m_blendLeftMs > 0 && m_blendFrom.size() == base.size()) {
        m_blendLeftMs = qMax(0.0, m_blendLeftMs - engineMs);
        const double t = 1.0 - m_blendLeftMs / BlendMs;
        base = blendPoses(m_blendFrom, base, qBound(0.0, t, 1.0));
    }
    applyOverlays(base, engineMs);
    present(base);
    if (m_balloon && m_balloon->isVisible())
        updateBalloon();
    m_ticking = true;
    // Only breathing and blinking can sleep until their next change.
    const bool calm = !m_running && m_idleSegments.isEmpty() && m_blendLeftMs <= 0 &&
                      m_balloonHideMs <= 0 && (!m_held || !m_held->hold.present);
    if (calm)
        return {AgentTicker::Calm, nextIdleChangeMs()};
    // An idle animation of its own, nothing asked of it, no blink or balloon going on.
    const bool lively = !m_running && !m_idleSegments.isEmpty() && m_blinkMs < 0 &&
                        m_balloonHideMs <= 0 && (!m_balloon || !m_balloon->isVisible());
    return {lively ? AgentTicker::Lively : AgentTicker::Busy};
}

void RealCharacter::wakeTicker()
{
    if (m_ticking)
        return;
    m_ticking = true;
    QPointer<RealCharacter> self(this);
    AgentTicker::instance().add(this, [self](double ms) {
        return self ? self->tick(ms) : AgentTicker::Next{AgentTicker::Done};
    });
}

// ------------------------------------------------------------------ drawing

void RealCharacter::ensureWidgets()
{
    if (m_widget)
        return;
    QWidget *layer = AgentEngine::layer();
    if (!layer)
        return;
    CharacterHitTest::install();
    m_widget = new CharacterWidget(layer);
    m_balloon = new BalloonWidget(layer);
    connect(m_widget, &CharacterWidget::contextMenuAt, this, &RealCharacter::showMenu);
    connect(m_widget, &CharacterWidget::dragged, this, [this](const QPoint &p) {
        if (m_running && !m_queue.isEmpty() && m_queue.first().kind == Kind::Move)
            return;
        m_pos = p;
        applyGeometry();
        AgentEngine::rememberPosition(m_fileKey, m_pos);
    });
    applyGeometry();
}

void RealCharacter::applyGeometry()
{
    if (!m_widget)
        return;
    const QRect r(m_pos, m_size);
    if (m_widget->geometry() != r)
        m_widget->setGeometry(r);
    const qreal dpr = m_widget->devicePixelRatioF();
    if (m_renderer.size() != m_size) {
        m_renderer.setSize(m_size, dpr);
        m_frameDirty = true;
        m_breathLevels = 0;
    }
    if (m_balloon && m_balloon->isVisible())
        updateBalloon();
}

void RealCharacter::present(const Pose &pose)
{
    m_pose = pose;
    if (!m_widget)
        return;
    const quint64 key = CharacterRenderer::poseKey(pose);
    if (key == m_shownKey && !m_frameDirty)
        return;
    m_shownKey = key;
    m_frameDirty = false;
    m_widget->setFrame(m_renderer.render(pose));
}

QImage RealCharacter::frame() const
{
    return m_widget ? m_widget->frame() : QImage();
}

QString RealCharacter::animationOnScreen() const
{
    if (m_running && m_segment < m_segments.size() && m_segments.at(m_segment).anim)
        return m_segments.at(m_segment).anim->name;
    if (m_idleSegment < m_idleSegments.size() && m_idleSegments.at(m_idleSegment).anim)
        return m_idleSegments.at(m_idleSegment).anim->name;
    return {};
}

QString RealCharacter::heldPose() const
{
    return m_held ? m_held->pose : QString();
}

void RealCharacter::hideNow()
{
    m_shown = false;
    m_held = nullptr;
    m_idleSegments.clear();
    if (m_widget)
        m_widget->hide();
    if (m_balloon)
        m_balloon->hide();
}

// ------------------------------------------------------------------ balloon

bool RealCharacter::balloonShown() const
{
    return m_balloon && m_balloon->isVisible();
}

void RealCharacter::setBalloonShown(bool on)
{
    if (!on) {
        m_balloonSuppressed = true;
        if (m_balloon)
            m_balloon->hide();
        return;
    }
    m_balloonSuppressed = false;
    if (m_balloon && m_shown && !m_balloon->text().isEmpty() && AgentEngine::settings().balloon) {
        m_balloon->show();
        m_balloon->raise();
        updateBalloon();
    }
}

void RealCharacter::showBalloonFor(Utterance *u)
{
    if (!m_shown || m_balloonSuppressed || !AgentEngine::settings().balloon ||
        !(m_balloonApi.Style() & RealBalloon::BalloonOn)) {
        if (m_balloon)
            m_balloon->hide();
        return;
    }
    ensureWidgets();
    if (!m_balloon)
        return;
    // The balloon opens with the first word, never before: a speech may start with a pause,
    // or its first sentence may still be on the synthesiser. Until then the words of the
    // speech before stay up if they are still showing, so a run of speeches reads as one
    // balloon instead of blinking empty between them.
    const bool hasWords = u->wordsShown() > 0;
    if (!hasWords && m_balloon->isVisible())
        return;
    if (m_balloonSpeech != u) {
        m_balloonSpeech = u;
        m_balloon->setSpeech(u->shownText());
    }
    m_balloon->setRevealed(u->shownSoFar().size());
    if (!hasWords) {
        m_balloon->hide();
        return;
    }
    updateBalloon();
    if (!m_balloon->isVisible()) {
        m_balloon->show();
        m_balloon->raise();
    }
}

void RealCharacter::updateBalloon()
{
    if (!m_balloon)
        return;
    const QPointF mouth = m_data->mouthPart >= 0
                              ? m_renderer.partPosition(m_pose, m_data->mouthPart)
                              : QPointF(m_size.width() / 2.0, m_size.height() / 3.0);
    m_balloon->placeFor(QRect(m_pos, m_size), mouth + QPointF(m_pos));
}

// ------------------------------------------------------------------ commands

void RealCharacter::showMenu(const QPoint &globalPos)
{
    auto *menu = new QMenu(m_widget);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<RealCharacter> self(this);
    menu->addAction(QStringLiteral("Hide"), this, [self] {
        if (!self)
            return;
        self->Hide();
        if (self->m_agent)
            self->m_agent->commandChosen(self->m_id, QStringLiteral("Hide"));
    });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Character Properties..."), this, [self] {
        if (!self)
            return;
        if (self->m_agent) {
            self->m_agent->ShowDefaultCharacterProperties();
            self->m_agent->commandChosen(self->m_id, QStringLiteral("Character Properties"));
        }
    });
    menu->popup(globalPos);
}

// ------------------------------------------------------------------ position and size

int RealCharacter::Left() const
{
    int x = m_pos.x();
    for (const Job &j : m_queue)
        if (j.kind == Kind::Move)
            x = j.target.x();
    return x;
}

int RealCharacter::Top() const
{
    int y = m_pos.y();
    for (const Job &j : m_queue)
        if (j.kind == Kind::Move)
            y = j.target.y();
    return y;
}

bool RealCharacter::Visible() const
{
    bool v = m_shown;
    for (const Job &j : m_queue)
        if (j.kind == Kind::Show)
            v = true;
        else if (j.kind == Kind::Hide)
            v = false;
    return v;
}

void RealCharacter::setLeft(int x)
{
    m_glideFrom.setX(m_glideFrom.x() + (x - m_pos.x()));
    m_pos.setX(x);
    m_positioned = true;
    applyGeometry();
    AgentEngine::rememberPosition(m_fileKey, m_pos);
}

void RealCharacter::setTop(int y)
{
    m_glideFrom.setY(m_glideFrom.y() + (y - m_pos.y()));
    m_pos.setY(y);
    m_positioned = true;
    applyGeometry();
    AgentEngine::rememberPosition(m_fileKey, m_pos);
}

void RealCharacter::setWidth(int w)
{
    m_size.setWidth(qBound(1, w, 4096));
    applyGeometry();
    m_renderer.setSize(m_size, m_widget ? m_widget->devicePixelRatioF() : 1.0);
    m_frameDirty = true;
    m_breathLevels = 0;
    if (m_shown)
        present(m_pose);
}

void RealCharacter::setHeight(int h)
{
    m_size.setHeight(qBound(1, h, 4096));
    applyGeometry();
    m_renderer.setSize(m_size, m_widget ? m_widget->devicePixelRatioF() : 1.0);
    m_frameDirty = true;
    m_breathLevels = 0;
    if (m_shown)
        present(m_pose);
}

// ------------------------------------------------------------------ directions

const AnimationDef *RealCharacter::gestureFor(QPoint point) const
{
    // From the middle of the character to the point; its own left is the screen's right.
    const QPointF centre = QPointF(m_pos) + QPointF(m_size.width() / 2.0, m_size.height() / 2.0);
    const double dx = point.x() - centre.x();
    const double dy = point.y() - centre.y();
    QString name;
    if (std::abs(dx) >= std::abs(dy))
        name = dx >= 0 ? QStringLiteral("GestureLeft") : QStringLiteral("GestureRight");
    else
        name = dy < 0 ? QStringLiteral("GestureUp") : QStringLiteral("GestureDown");
    return m_data->animation(name);
}

const AnimationDef *RealCharacter::moveFor(QPoint from, QPoint to) const
{
    const QPoint d = to - from;
    QString name;
    if (std::abs(d.x()) >= std::abs(d.y()))
        name = d.x() >= 0 ? QStringLiteral("MoveLeft") : QStringLiteral("MoveRight");
    else
        name = d.y() < 0 ? QStringLiteral("MoveUp") : QStringLiteral("MoveDown");
    return m_data->animation(name);
}

int RealCharacter::defaultMoveMs(QPoint from, QPoint to) const
{
    const double distance = std::hypot(double(to.x() - from.x()), double(to.y() - from.y()));
    return int(qBound(450.0, distance / GlideSpeed * 1000.0, 3000.0));
}
