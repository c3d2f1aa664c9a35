#include "DemoRunner.h"

#include "core/CharacterPlace.h"
#include "core/Common.h"
#include "platform/files/FileOps.h"
#include "platform/files/PathResolver.h"
#include "platform/ui/Clock.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/Form.h"
#include "platform/ui/RuntimeError.h"
#include "platform/ui/StartupTrace.h"
#include "platform/ui/Waits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

using namespace Demo;

namespace {

std::function<void(const QString &)> g_trace;

} // namespace

DemoRunner::DemoRunner(Host host)
    : m_host(std::move(host))
{
}

void DemoRunner::setTrace(std::function<void(const QString &)> trace)
{
    g_trace = std::move(trace);
}

void DemoRunner::note(const QString &line)
{
    if (g_trace)
        g_trace(line);
    // Marks for the real-window tests and the benchmark (written only when tracing is on).
    static const std::pair<const char *, const char *> marks[] = {
        {"start ", "demo-start"},    {"wait", "demo-wait"},
        {"stopped", "demo-stopped"}, {"save skipped", "demo-save-skipped"},
        {"save", "demo-save"},       {"kept ", "demo-kept"},
        {"end", "demo-end"},         {"error", "demo-error"}};
    for (const auto &[prefix, mark] : marks) {
        if (line.startsWith(QLatin1String(prefix))) {
            traceStartup(mark);
            break;
        }
    }
}

DemoRunner::Outcome DemoRunner::run(const Script &script)
{
    if (m_host.stopFlag)
        *m_host.stopFlag = false;
    m_last.reset();
    m_skipped = false;
    m_silenced = false;
    note(QStringLiteral("start ") + script.name);

    Outcome outcome = Outcome::Completed;
    for (const Step &step : script.steps) {
        if (Program::isEnding() || (m_host.form && m_host.form->isUnloaded()))
            return Outcome::Ended;
        try {
            if (perform(step, outcome) == Next::Stop)
                return outcome;
        } catch (const RuntimeError &e) {
            note(QStringLiteral("error ") + QString::number(e.number()));
            return Outcome::Failed;
        } catch (const std::exception &) {
            note(QStringLiteral("error"));
            return Outcome::Failed;
        }
    }
    return Outcome::Completed;
}

DemoRunner::Next DemoRunner::perform(const Step &step, Outcome &outcome)
{
    switch (step.kind) {
    case Step::Action:
        action(step);
        return Next::Go;
    case Step::Wait: {
        if (m_silenced) {
            // Its call was left out after Exit Demo: the wait passes at once.
            m_silenced = false;
            note(describe(step));
            return Next::Go;
        }
        if (m_skipped) {
            // The call this wait belongs to did not happen (Merlin was already hidden).
            m_skipped = false;
            return Next::Go;
        }
        note(describe(step));
        Common::objRequest = m_last;
        const RequestPtr request = m_last;
        if (!request) // as reading Status through an empty object variable
            RuntimeError::raise(RuntimeError::ObjectNotSet);
        // The request is looked at first: one that has already finished ends the wait even
        // when Exit Demo was used in an earlier one.
        if (step.timeoutMs > 0) {
            // A request that may never end (the engine gone quiet) is given up on in time.
            const qint64 end = Clock::instance().monotonicMs() + step.timeoutMs;
            while (!request->isFinished() && !stopped()) {
                const qint64 left = end - Clock::instance().monotonicMs();
                if (left <= 0) {
                    note(QStringLiteral("timed out"));
                    break;
                }
                if (!Waits::WaitMs(qMin<qint64>(left, 50), m_host.form)) {
                    outcome = Outcome::Ended;
                    return Next::Stop;
                }
            }
        } else if (!request->isFinished()) {
            if (!Waits::WaitFor([&] { return request->isFinished() || stopped(); }, m_host.form)) {
                outcome = Outcome::Ended;
                return Next::Stop;
            }
        }
        if (stopped() && step.wait == WaitKind::Leaving) {
            // Exit Demo has already put the screen back: nothing more of this run may touch
            // it, not even a step whose request happened to be done.
            note(QStringLiteral("stopped"));
            outcome = Outcome::Stopped;
            return Next::Stop;
        }
        return Next::Go;
    }
    case Step::Type:
        note(describe(step));
        if (m_host.type)
            m_host.type(step.control, step.text);
        return Next::Go;
    case Step::AddRow:
        note(describe(step));
        if (m_host.addRow)
            m_host.addRow(step.row);
        return Next::Go;
    case Step::ClearList:
        note(describe(step));
        if (m_host.clearList)
            m_host.clearList();
        return Next::Go;
    case Step::Click:
        note(describe(step));
        Common::PlayClick();
        return Next::Go;
    case Step::Save:
        if (stopped()) {
            note(QStringLiteral("save skipped"));
            return Next::Go;
        }
        note(describe(step));
        if (m_host.save)
            m_host.save();
        return Next::Go;
    case Step::Screen:
        note(describe(step));
        if (m_host.screen)
            m_host.screen(step.text, step.control, step.row);
        return Next::Go;
    case Step::End:
        note(describe(step));
        m_last.reset();
        Common::objRequest.reset();
        if (m_host.end)
            m_host.end();
        return Next::Go;
    }
    return Next::Go;
}

void DemoRunner::action(const Step &step)
{
    if (stopped()) {
        // After Exit Demo a run only passes through its remaining steps to its clean-up.
        // The characters have been stopped and hidden; nothing more is asked of them, since a
        // hidden character would still be heard speaking the rest of the lines.
        m_silenced = true;
        return;
    }
    m_silenced = false;
    Character &c = Common::character(step.character);
    if ((step.only == Only::IfVisible && !c.Visible()) ||
        (step.only == Only::IfHidden && c.Visible())) {
        m_skipped = true;
        return;
    }
    m_skipped = false;
    switch (step.act) {
    case Act::Show:
        m_last = c.Show();
        break;
    case Act::Hide:
        m_last = c.Hide();
        break;
    case Act::Play:
        m_last = c.Play(step.text);
        break;
    case Act::Speak:
        m_last = c.Speak(step.text);
        break;
    case Act::MoveTo:
    case Act::GestureAt: {
        const int x = toPixel(resolve(step.x));
        const int y = toPixel(resolve(step.y));
        if (step.act == Act::MoveTo) {
            const QPoint to = clearOfExitDemo(c, QPoint(x, y));
            m_last = c.MoveTo(to.x(), to.y());
        } else
            m_last = c.GestureAt(x, y);
        break;
    }
    }
}

double DemoRunner::resolve(const Coord &coord)
{
    auto rect = [&](const QString &name) {
        const QRectF r = m_host.rect ? m_host.rect(name) : QRectF();
        if (r.isNull())
            RuntimeError::raise(RuntimeError::ObjectNotSet);
        return r;
    };
    if (!coord.plus.isEmpty()) {
        const bool across = coord.kind == Coord::X || coord.kind == Coord::InPanelX ||
                            coord.kind == Coord::GenieLeft || coord.kind == Coord::MerlinLeft ||
                            coord.kind == Coord::Pixels;
        const QRectF r = rect(coord.plus);
        Coord alone = coord;
        alone.plus.clear();
        return resolve(alone) + (across ? r.x() : r.y()) * coord.plusScale;
    }
    switch (coord.kind) {
    case Coord::Pixels:
        return coord.offset;
    case Coord::X: {
        const QRectF r = rect(coord.control);
        return r.x() + r.width() * coord.fraction + coord.offset;
    }
    case Coord::Y: {
        const QRectF r = rect(coord.control);
        return r.y() + r.height() * coord.fraction + coord.offset;
    }
    case Coord::InPanelX: {
        const QRectF r = rect(coord.control);
        return r.x() - rect(m_host.panel).x() + r.width() * coord.fraction + coord.offset;
    }
    case Coord::InPanelY: {
        const QRectF r = rect(coord.control);
        return r.y() - rect(m_host.panel).y() + r.height() * coord.fraction + coord.offset;
    }
    case Coord::GenieLeft:
        return Common::character(Common::kGenie).Left() + coord.offset;
    case Coord::GenieTop:
        return Common::character(Common::kGenie).Top() + coord.offset;
    case Coord::MerlinLeft:
        return Common::character(Common::kMerlin).Left() + coord.offset;
    case Coord::MerlinTop:
        return Common::character(Common::kMerlin).Top() + coord.offset;
    }
    return 0;
}

QPoint DemoRunner::clearOfExitDemo(const Character &c, QPoint to) const
{
    // Exit Demo is the one control the user needs while the run lasts: a place that would put
    // the character over it (on a small screen the script's places are near the buttons) is
    // moved to the nearest one that leaves it free, the rest of the script's places as they
    // are.
    if (m_host.exitDemo.isEmpty() || !m_host.rect || !m_host.form)
        return to;
    const QRect exit = m_host.rect(m_host.exitDemo).toAlignedRect();
    const QRect box(to, QSize(c.Width(), c.Height()));
    if (exit.isEmpty() || !box.intersects(exit))
        return to;
    return CharacterPlace::nearestClear(box, {exit}, m_host.form->rect());
}

int DemoRunner::toPixel(double v)
{
    // nearbyint rounds in the current mode, which is to nearest with halves to even.
    const double r = std::nearbyint(v);
    if (!(r >= -32768.0 && r <= 32767.0))
        RuntimeError::raise(RuntimeError::Overflow);
    return static_cast<int>(r);
}

bool DemoRunner::sampleMayBeWritten(const QString &path, const QByteArray &sample)
{
    const QString resolved = PathResolver::resolve(path);
    const QFileInfo info(resolved);
    const QDir folder = info.dir();
    if (!folder.exists())
        RuntimeError::raise(RuntimeError::PathNotFound);
    const QStringList entries = folder.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot |
                                                 QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) != 0)
            continue;
        // Only a regular file is compared (a FIFO under the name is never waited on); anything
        // else under the name is kept as it is.
        QFile existing;
        bool opened = true;
        try {
            FileOps::openToRead(existing, folder.filePath(entry), folder.filePath(entry));
        } catch (const RuntimeError &) {
            opened = false;
        }
        if (!opened || existing.size() != sample.size() || existing.readAll() != sample) {
            note(QStringLiteral("kept ") + entry);
            return false;
        }
    }
    return true;
}
