// The real character on the stage: its widgets and frames, its word balloon, its commands
// menu, its position and size, and the animations that face a direction (moves, gestures).

#include "RealCharacter.h"

#include "AgentEngine.h"
#include "CharacterHitTest.h"
#include "CharacterWidget.h"
#include "RealAgent.h"
#include "platform/speech/Utterance.h"

#include <QMenu>
#include <cmath>

namespace {

// Used only by defaultMoveMs: a glide of 1040 pixels takes 1040 / 520 × 1000 = 2000 ms before
// clamping.
constexpr double GlideSpeed = 520; // pixels a second for a move at the default speed

} // namespace

// ------------------------------------------------------------------ drawing

void RealCharacter::ensureWidgets()
{
    // Both widgets are made together on first need. With no stage layer yet, nothing is made and a
    // later call tries again.
    if (m_widget)
        return;
    QWidget *layer = AgentEngine::layer();
    if (!layer)
        return;
    CharacterHitTest::install();
    m_widget = new CharacterWidget(layer);
    m_balloon = new BalloonWidget(layer);
    connect(m_widget, &CharacterWidget::contextMenuAt, this, &RealCharacter::showMenu);
    // Drags are ignored while a Move job is running: advanceJob rewrites m_pos on every tick of a
    // glide, so a dragged position would be lost.
    connect(m_widget, &CharacterWidget::dragged, this, [this](const QPoint &p) {
        if (m_running && !m_queue.isEmpty() && m_queue.first().kind == Kind::Move)
            return;
        m_pos = p;
        applyGeometry();
        AgentEngine::rememberPosition(m_fileKey, m_pos);
    });
    applyGeometry();
}

// Called before any widget exists too (from setLeft or setWidth), in which case it does nothing
// and ensureWidgets applies the geometry later.
void RealCharacter::applyGeometry()
{
    if (!m_widget)
        return;
    const QRect r(m_pos, m_size);
    if (m_widget->geometry() != r)
        m_widget->setGeometry(r);
    const qreal dpr = m_widget->devicePixelRatioF();
    // A new size makes the next present draw even if the pose key is unchanged. It also resets
    // m_breathLevels, so breathLevels measures the breath again in pixels at this size.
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
    // The pose is stored before the widget check, so blending, held poses and balloon placement
    // use the latest pose even while nothing is drawn.
    m_pose = pose;
    if (!m_widget)
        return;
    const quint64 key = CharacterRenderer::poseKey(pose);
    // An unchanged pose costs no new render unless the size or frame was invalidated.
    if (key == m_shownKey && !m_frameDirty)
        return;
    m_shownKey = key;
    m_frameDirty = false;
    // Only a resting character's frames are kept: breathing and blinking bring them back.
    const bool resting = !m_running && m_idleSegments.isEmpty() && m_blendLeftMs <= 0;
    m_widget->setFrame(m_renderer.render(pose, resting));
}

QImage RealCharacter::frame() const
{
    return m_widget ? m_widget->frame() : QImage();
}

QString RealCharacter::animationOnScreen() const
{
    // A running job's segment takes precedence over an idle animation. Neither existing gives an
    // empty name.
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
    // Clearing the held animation and idle segments means the next Show starts from the rest pose
    // rather than a gesture's end.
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
    // While suppressed, showBalloonFor keeps the balloon hidden. Turning it back on shows the
    // balloon only if it still holds text, the character is shown and the engine setting allows
    // balloons.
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
    // Any of these conditions hides a balloon that may still show earlier words.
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
    // The text is replaced only when a different utterance takes the balloon, so the revealed
    // count that follows always applies to that utterance's text.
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
    // The balloon points at the mouth part's drawn position. Without one, it points at the
    // horizontal middle a third of the way down, e.g. (64, 42.7) at the natural 128×128 size.
    const QPointF mouth = m_data->mouthPart >= 0
                              ? m_renderer.partPosition(m_pose, m_data->mouthPart)
                              : QPointF(m_size.width() / 2.0, m_size.height() / 3.0);
    m_balloon->placeFor(QRect(m_pos, m_size), mouth + QPointF(m_pos));
}

// ------------------------------------------------------------------ commands

void RealCharacter::showMenu(const QPoint &globalPos)
{
    // The menu deletes itself when closed. The QPointer lets an action chosen after the character
    // is gone do nothing.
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
    // The last queued Move decides: at x 100 with Moves queued to 300 and then 50, Left returns 50
    // at once.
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
    // The last queued Show or Hide decides. With none queued, the current state is returned.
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
    // The glide's start shifts by the same amount. A running glide then continues from the new
    // place, without jumping back, and still ends at its target: at x 100 with the glide from 80,
    // setLeft(150) moves its start to 130.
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
    // The size is kept within 1 to 4096 pixels. A shown character is redrawn at once, since a calm
    // ticker may not wake for a while.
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
    // The horizontal direction wins ties. With the centre at (164,164), a point at (300,100) gives
    // dx 136 and dy −64, so GestureLeft. A missing animation gives null.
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
    // The same mirrored convention as gestures applies. A move of zero length picks MoveLeft.
    if (std::abs(d.x()) >= std::abs(d.y()))
        name = d.x() >= 0 ? QStringLiteral("MoveLeft") : QStringLiteral("MoveRight");
    else
        name = d.y() < 0 ? QStringLiteral("MoveUp") : QStringLiteral("MoveDown");
    return m_data->animation(name);
}

int RealCharacter::defaultMoveMs(QPoint from, QPoint to) const
{
    // The duration is clamped to 450–3000 ms: 100 pixels gives 192 ms, raised to 450, and 2000
    // pixels gives 3846 ms, cut to 3000.
    const double distance = std::hypot(double(to.x() - from.x()), double(to.y() - from.y()));
    return int(qBound(450.0, distance / GlideSpeed * 1000.0, 3000.0));
}
