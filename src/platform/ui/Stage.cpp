/*
 * The stage is one lazily created frameless window; forms become its children, kept back to front
 * in m_screens, with a shield behind each modal form and a CharacterLayer above them all. present
 * parents, sizes and stacks a form, shows the window the first time and waits for it to appear,
 * then activates the form if it became the front; for a modal form it runs a nested wait until the
 * form is unloaded or hidden. withdraw drops a form and, if it was in front, activates the next
 * front from a queued call. The layer masks itself to its visible children, coalescing updates.
 */
#include "Stage.h"

#include "EndProgram.h"
#include "Form.h"
#include "StartupTrace.h"
#include "Waits.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {
// A QPointer, so a deleted stage reads as null and instance builds a new one.
QPointer<Stage> g_stage;
}

CharacterLayer::CharacterLayer(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    hide();
}

void CharacterLayer::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    // Watching each added child lets its moves, resizes and show or hide reschedule the mask;
    // removals reach the update below too.
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
    scheduleMaskUpdate();
}

bool CharacterLayer::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        scheduleMaskUpdate();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CharacterLayer::scheduleMaskUpdate()
{
    // Many child events in one pass lead to a single mask update on the next turn of the event
    // loop.
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        updateMask();
    });
}

void CharacterLayer::updateMask()
{
    QRegion region;
    for (QObject *o : children()) {
        auto *w = qobject_cast<QWidget *>(o);
        // isHidden rather than isVisible: while the layer itself is hidden its children are never
        // visible, and the layer would never show again.
        if (w && !w->isHidden())
            region += w->geometry();
    }
    if (region.isEmpty()) {
        // An empty mask would mean no mask at all: hide the layer instead.
        hide();
        return;
    }
    // masksSet counts only real changes.
    if (region != mask()) {
        setMask(region);
        ++m_masksSet;
    }
    if (isHidden())
        show();
    raise(); // nothing to do when it is in front already
}

Stage::Stage()
    : QWidget(nullptr)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Quorbel"));
    setProperty("quorbelStage", true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    m_layer = new CharacterLayer(this);
    m_layer->setGeometry(rect());
}

Stage &Stage::instance()
{
    // Built on first use, and again after resetForTests has deleted it.
    if (!g_stage)
        g_stage = new Stage;
    return *g_stage;
}

bool Stage::exists()
{
    return !g_stage.isNull();
}

void Stage::resetForTests()
{
    for (Form *f : Form::loadedForms())
        f->Unload();
    Form::reapUnloaded();
    delete g_stage.data();
}

QList<Form *> Stage::screens() const
{
    QList<Form *> out;
    // Entries of deleted forms are null and skipped.
    for (const auto &f : m_screens)
        if (f)
            out << f.data();
    return out;
}

Form *Stage::front() const
{
    // The last non-null entry is the front.
    for (int i = m_screens.size() - 1; i >= 0; --i)
        if (m_screens[i])
            return m_screens[i].data();
    return nullptr;
}

void Stage::arrange(Form *form)
{
    if (form->placement() == Form::Placement::FullScreen) {
        form->setGeometry(rect());
    } else {
        const QSize s = form->scaler().designedPixels();
        // Centred at designed size: a 600 x 400 form on a 1920 x 1080 stage goes to (660, 340).
        form->setGeometry((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(),
                          s.height());
    }
}

void Stage::restack()
{
    // Back to front: the screens, each modal one with its shield just behind it, then the
    // characters on top.
    for (int i = 0; i < m_screens.size(); ++i) {
        Form *f = m_screens[i];
        if (!f)
            continue;
        if (f->isModal()) {
            // A shield is matched to its form by the quorbelFor property and raised before the
            // form, so it sits just behind it.
            for (const auto &shield : m_shields)
                if (shield && shield->property("quorbelFor").value<QObject *>() == f)
                    shield->raise();
        }
        f->raise();
    }
    // Raised last so characters stay above every screen and shield.
    m_layer->raise();
}

void Stage::present(Form *form, bool modal)
{
    Form *previous = front();
    // Makes a top-level form a child drawn inside the stage rather than a window of its own.
    if (form->parentWidget() != this) {
        form->setParent(this);
        form->setWindowFlags(Qt::Widget);
    }
    // Presenting a form again moves it to the front without a duplicate entry.
    m_screens.removeAll(form);
    m_screens.append(form);
    form->m_modal = modal;
    // Until the first paint each presented form is watched, so eventFilter can mark it.
    if (!m_painted)
        form->installEventFilter(this);
    arrange(form);
    QPointer<QWidget> shield;
    if (modal) {
        // The shield spans the whole stage and draws no background, so the screens below stay
        // visible while the mouse reaches the shield instead.
        shield = new QWidget(this);
        shield->setProperty("quorbelFor", QVariant::fromValue<QObject *>(form));
        shield->setGeometry(rect());
        shield->setAttribute(Qt::WA_NoSystemBackground);
        shield->show();
        m_shields.append(shield);
    }
    form->show();
    restack();
    if (!isVisible()) {
        showFullScreen();
        // Let the window appear before the new screen's activation work runs (the menu's
        // first activation loads the characters): the player sees the screen at once.
        const qint64 until = QDateTime::currentMSecsSinceEpoch() + 1000;
        QTimer::singleShot(1000, this, [] {}); // wakes the wait if nothing else does
        // Ends when the window is exposed or one second has passed, whichever comes first.
        Waits::WaitFor([this, until] {
            return (windowHandle() && windowHandle()->isExposed()) ||
                   QDateTime::currentMSecsSinceEpoch() >= until;
        });
        form->repaint();
    }
    activateWindow();
    form->setFocus();
    // Presenting the screen already in front does not activate it again.
    if (front() != previous || previous == nullptr) {
        Form::cameToFront(*form);
        form->activate();
    }

    if (modal) {
        QPointer<Form> guard(form);
        // A nested event loop; the guard notices the form being deleted while it runs.
        Waits::WaitFor([&] { return !guard || guard->isUnloaded() || guard->isHidden(); });
        if (shield) {
            m_shields.removeAll(shield);
            // The shield lives only as long as the modal wait.
            delete shield.data();
        }
        if (guard)
            guard->m_modal = false;
        // Hiding or unloading the dialog took it off the stage, which activates the screen
        // that opened it.
    }
}

void Stage::withdraw(Form *form)
{
    const bool wasFront = front() == form;
    m_screens.removeAll(form);
    // Also drops entries of forms that were deleted meanwhile.
    m_screens.removeAll(nullptr);
    form->hide();
    if (wasFront)
        frontChanged(form, true);
}

void Stage::frontChanged(Form *previous, bool queued)
{
    Q_UNUSED(previous);
    Form *f = front();
    if (!f)
        return;
    QPointer<Form> next(f);
    auto run = [next] {
        // Every condition is checked again when it runs, since a queued call may find another form
        // in front or this one unloaded or hidden.
        if (next && !next->isUnloaded() && g_stage && g_stage->front() == next &&
            !next->isHidden()) {
            Form::cameToFront(*next);
            if (next)
                next->activate();
        }
    };
    if (queued)
        QTimer::singleShot(0, this, run);
    else
        run();
}

void Stage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_layer->setGeometry(rect());
    for (const auto &shield : m_shields)
        if (shield)
            shield->setGeometry(rect());
    for (Form *f : screens())
        arrange(f);
    // Recomputed at once, not scheduled, since the layer's geometry has just changed.
    m_layer->updateMask();
}

void Stage::closeEvent(QCloseEvent *event)
{
    // Closing the game's window (the window manager's close) ends the program, as Quit does.
    event->ignore();
    EndProgram();
}

bool Stage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        // Forms watched earlier keep the filter, but m_painted makes it record only the first
        // paint.
        watched->removeEventFilter(this);
        traceStartup("stage-drawn"); // the first screen's first paint
    }
    return QWidget::eventFilter(watched, event);
}
