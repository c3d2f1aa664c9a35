/*
 * Runs the lifecycle of the game's screens. load() calls Form_Load once and adds the form to a
 * global list, Show centres a Window form on the primary screen or hands any other form to the
 * Stage, and Unload asks Form_QueryUnload and Form_Unload before withdrawing the form and putting
 * it on a graveyard list. reapUnloaded empties the graveyard only when no wait is running: it runs
 * Form_Terminate and deletes each form, so a form unloaded inside a nested wait outlives that
 * wait. Hooks and button handlers run through guarded, which turns escaping exceptions into the
 * standard error box.
 */
#include "Form.h"

#include "DefaultButton.h"
#include "Dialogs.h"
#include "EndProgram.h"
#include "Stage.h"
#include "Waits.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

namespace {
// QPointer entries turn null when a form is deleted, so readers skip null entries.
QList<QPointer<Form>> g_loaded;
// Forms that are unloaded but not yet terminated and deleted.
QList<QPointer<Form>> g_graveyard;
std::function<void(Form &)> g_onFront;
} // namespace

Form::Form(QSize designedTwips, Placement placement, QWidget *parent)
    : QWidget(parent)
    , m_placement(placement)
    , m_scaler(designedTwips)
{
    // Forms are deleted only by reapUnloaded, never by Qt on close.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
    DefaultButton::watchFocus();
    if (placement == Placement::Window) {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    }
    const QSize px = m_scaler.designedPixels();
    if (px.isValid() && !px.isEmpty())
        resize(px);
    hide();
}

Form::~Form()
{
    g_loaded.removeAll(this);
}

void Form::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    g_loaded.append(this);
    // m_loaded is set before Form_Load runs, so a load() reached from inside Form_Load does not
    // run it again.
    guarded([this] { Form_Load(); });
}

void Form::Show(int mode)
{
    if (m_unloaded)
        return;
    load();
    if (m_unloaded) // Form_Load may unload it
        return;
    if (m_placement == Placement::Window) {
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect s = screen->geometry();
            // For example, a 1920 x 1080 screen at the origin and a 600 x 400 form give a position
            // of (660, 340).
            move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
        }
        const bool wasVisible = isVisible();
        show();
        raise();
        // Form_Activate runs only when the window was hidden, not on each Show of a visible one.
        if (!wasVisible)
            activate();
        return;
    }
    Stage::instance().present(this, mode == vbModal);
}

void Form::Hide()
{
    if (m_placement == Placement::Window) {
        hide();
        return;
    }
    Stage::instance().withdraw(this);
}

bool Form::Unload()
{
    if (m_unloaded)
        return true;
    // A form that was never loaded is unloaded without running its hooks.
    if (m_loaded) {
        int cancel = 0;
        // Form_QueryUnload runs first, then Form_Unload; a nonzero cancel from either leaves the
        // form loaded.
        guarded([&] { Form_QueryUnload(cancel); });
        if (cancel)
            return false;
        guarded([&] { Form_Unload(cancel); });
        if (cancel)
            return false;
    }
    m_unloaded = true;
    g_loaded.removeAll(this);
    // Stage::instance() is asked only when Stage::exists() is true; otherwise the form is just
    // hidden.
    if (m_placement == Placement::Window)
        hide();
    else if (Stage::exists())
        Stage::instance().withdraw(this);
    else
        hide();
    g_graveyard.append(this);
    // Registers the reaping for when the waits go idle, which covers an unload made inside a wait.
    Waits::setOnIdle(&Form::reapUnloaded);
    // At depth zero, a zero-time timer reaps after the current event returns, so the caller's code
    // after Unload still works on a live object.
    if (Waits::depth() == 0 && QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [] { Form::reapUnloaded(); });
    return true;
}

void Form::reapUnloaded()
{
    if (Waits::depth() != 0)
        return;
    // The list is copied and cleared first, so forms unloaded by a Form_Terminate join a fresh
    // list rather than the one being walked.
    const auto dead = g_graveyard;
    g_graveyard.clear();
    for (const QPointer<Form> &f : dead) {
        if (!f)
            continue;
        // m_terminated keeps Form_Terminate from running twice for the same form.
        if (!f->m_terminated) {
            f->m_terminated = true;
            guarded([&] { f->Form_Terminate(); });
        }
        delete f.data();
    }
}

QList<Form *> Form::loadedForms()
{
    QList<Form *> out;
    for (const auto &f : g_loaded)
        if (f && !f->m_unloaded)
            out << f.data();
    return out;
}

Form *Form::containing(QWidget *control)
{
    for (QWidget *w = control; w; w = w->parentWidget())
        if (auto *form = qobject_cast<Form *>(w))
            return form;
    return nullptr;
}

void Form::activate()
{
    if (m_unloaded)
        return;
    guarded([this] { Form_Activate(); });
}

void Form::place(QWidget *control, int left, int top, int width, int height, bool scaled)
{
    m_scaler.add(control, QRect(left, top, width, height), scaled);
}

void Form::guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const RuntimeError &e) {
        // A RuntimeError keeps its number and description; any other std::exception is reported as
        // InvalidProcedureCall with its what() text.
        Dialogs::StandardError(e.number(), e.description());
    } catch (const std::exception &e) {
        Dialogs::StandardError(RuntimeError::InvalidProcedureCall,
                               QString::fromLocal8Bit(e.what()));
    }
}

bool Form::statement(const std::function<void()> &body)
{
    try {
        body();
    } catch (const RuntimeError &e) {
        // A character that is not there (91: its connection lost, or its files could not be
        // loaded and the user chose to go on without it) is not reported: what needed it is
        // left out, and a box for each such statement would say nothing the user can act on.
        if (e.number() != RuntimeError::ObjectNotSet)
            Dialogs::StandardError(e.number(), e.description());
    } catch (const std::exception &e) {
        Dialogs::StandardError(RuntimeError::InvalidProcedureCall,
                               QString::fromLocal8Bit(e.what()));
    }
    // False once EndProgram has been called (Yes in the box or earlier), so the handler stops
    // running statements.
    return !Program::isEnding();
}

void Form::onClick(QAbstractButton *button, std::function<void()> handler)
{
    connect(button, &QAbstractButton::clicked, this, [this, handler] {
        // Clicks that arrive after unload, or while the program is ending, are dropped.
        if (m_unloaded || Program::isEnding())
            return;
        guarded(handler);
    });
}

void Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // FullScreen forms scale their controls to the current size; other placements keep the
    // designed pixel size.
    if (m_placement == Placement::FullScreen)
        m_scaler.apply(size());
    else
        m_scaler.apply(m_scaler.designedPixels());
}

void Form::setDefaultButton(QAbstractButton *button)
{
    m_defaultButton = button;
}

QAbstractButton *Form::defaultButton() const
{
    return m_defaultButton.data();
}

void Form::setFocusHomes(const QList<QWidget *> &homes)
{
    m_focusHomes.clear();
    for (QWidget *w : homes)
        m_focusHomes << w;
}

bool Form::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab come here from the focused control, and so does Qt's own move when the
    // focused control is disabled or hidden; only the user's Tab goes on along the chain.
    QWidget *focused = window()->focusWidget();
    // gone is true only when the focus is on a hidden or disabled control inside this form.
    const bool gone = focused && focused != this && isAncestorOf(focused) &&
                      (!focused->isVisible() || !focused->isEnabled());
    if (!gone || !isVisible() || !isEnabled())
        return QWidget::focusNextPrevChild(next);
    for (const QPointer<QWidget> &home : m_focusHomes) {
        if (home && home != focused && home->isVisible() && home->isEnabled() &&
            home->focusPolicy() != Qt::NoFocus) {
            home->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    // When no home qualifies, the form itself takes the focus.
    setFocus(Qt::OtherFocusReason);
    return true;
}

void Form::keyPressEvent(QKeyEvent *event)
{
    // When DefaultButton::press takes the key, the normal key handling is skipped.
    if (!DefaultButton::press(event, this, m_defaultButton.data()))
        QWidget::keyPressEvent(event);
}

void Form::setOnFront(std::function<void(Form &)> hook)
{
    g_onFront = std::move(hook);
}

void Form::cameToFront(Form &form)
{
    // Skipped when no hook is set or the form is already unloaded.
    if (g_onFront && !form.isUnloaded())
        guarded([&] { g_onFront(form); });
}

void Form::closeEvent(QCloseEvent *event)
{
    // A window manager's close unloads the form as the form's own close button would.
    event->ignore();
    // Because the event is ignored, Qt never closes the window itself; a cancelled Unload leaves
    // it open.
    if (!m_unloaded)
        Unload();
}
