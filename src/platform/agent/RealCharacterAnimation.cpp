// The real character's animation player (segments, blending between animations, held
// poses and their way back to rest) and its idle life (breathing, blinking, a little idle
// animation now and then), moved on by the engine's ticker.

#include "RealCharacter.h"

#include "AgentEngine.h"
#include "CharacterWidget.h"
#include "RealCharacterParts.h"
#include "platform/speech/Utterance.h"

#include <cmath>

namespace {

constexpr double AutoReturnMs = 2200; // a gesture held with nothing to do goes back to rest
constexpr double BreathCycleMs = BreathSteps * AgentTicker::BeatMs; // 4.8 s
constexpr double BlinkStepMs = 45;                                  // each picture of a blink

const char *const IdleChoices[] = {"Idle1_1", "Idle1_2", "Idle1_3",
                                   "Idle1_4", "Idle2_2", "Idle2_1"};

} // namespace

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
        // Seldom: a resting character costs next to nothing between its breaths and blinks,
        // and a piece of idle life is dozens of new frames, each drawn whole: one costs about
        // as much as half a minute of breaths and blinks. With three on the stage, one of
        // them still stirs about every half minute.
        m_nextIdleAnimMs = 60000 + m_random.bounded(60000);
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
    // A blink starts on a beat on which the breath moves: the calm ticker wakes then anyway,
    // and the blink's first frame is drawn in the same pass as the breaths of that beat. The
    // breath passes through the middle on the first two steps of each half of its cycle,
    // whatever its depth, and the characters breathe together or half a cycle apart: every
    // character's breath moves on those beats.
    const double at = AgentTicker::instance().engineNowMs() + fromNowMs;
    qint64 beat = qint64(std::ceil(at / AgentTicker::BeatMs));
    constexpr int half = BreathSteps / 2;
    while ((beat % half + half) % half > 1)
        ++beat;
    return double(beat) * AgentTicker::BeatMs;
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
