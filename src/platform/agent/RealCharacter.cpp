// The real character: its construction, the requests and their queue (each performed in
// order, interrupted by Stop and StopAll), and the start and end of each request. Its
// animation and idle life are in RealCharacterAnimation.cpp, its drawing, balloon, commands
// menu, position and directions in RealCharacterDrawing.cpp.

#include "RealCharacter.h"

#include "AgentEngine.h"
#include "CharacterWidget.h"
#include "RealAgent.h"
#include "RealCharacterParts.h"
#include "platform/speech/Utterance.h"

#include <QTimer>

namespace {

constexpr double BalloonLingerMs = 1400; // the balloon stays a moment after the last word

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
