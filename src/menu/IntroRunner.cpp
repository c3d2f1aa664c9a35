#include "IntroRunner.h"

#include "core/Common.h"
#include "platform/display/DisplayLayer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/RuntimeError.h"
#include "platform/ui/Waits.h"

#include <QPoint>
#include <cmath>

using namespace Intro;

namespace {

// The character engine's "operation failed" error, which it raises when a character it
// was asked to act has gone (the screen that loaded it was closed).
constexpr int kEngineError = static_cast<int>(0x80042002u);
constexpr int kMissingComponent = 339;

const QString kFarewell =
    QStringLiteral("We'll be back with you after you set up for the next game. I can hardly wait.");
const QString kStopAllTypes = QStringLiteral("Move,Speak,Play,Get");

QString describe(const RequestPtr &r)
{
    if (!r)
        return QStringLiteral("nothing");
    return r->characterId() + QLatin1Char(':') + r->kind() + QLatin1Char(':') + r->argument();
}

} // namespace

IntroRunner::IntroRunner(Host host)
    : m_host(std::move(host))
{
}

void IntroRunner::run(const Script &script)
{
    for (const Step &step : script.steps) {
        if (Program::isEnding())
            return;
        Outcome outcome = Outcome::Next;
        switch (step.kind) {
        case Step::Action:
            outcome = action(step);
            break;
        case Step::Wait:
            outcome = wait(step, script);
            // A button that left the menu (or asked to) ends the introduction at the wait
            // where the runner meets it: nothing more of the script may reach a character,
            // or the characters would come back over the screen the user went to.
            if (outcome == Outcome::Next && stopSet()) {
                note(QStringLiteral("introduction stopped"));
                return;
            }
            break;
        case Step::Release:
            slot(Slot::IntroRequest).reset();
            slot(Slot::IntroRequest2).reset();
            break;
        }
        if (outcome == Outcome::End)
            return;
    }
}

IntroRunner::Outcome IntroRunner::action(const Step &step)
{
    return trap([&] {
        Character &c = Common::character(step.character);
        RequestPtr request;
        switch (step.act) {
        case Act::Show:
            request = c.Show();
            break;
        case Act::Hide:
            request = c.Hide();
            break;
        case Act::Play:
            request = c.Play(step.text);
            break;
        case Act::Speak:
            if (step.greeting)
                // The product name comes from the branding file: it must not be able to
                // start a speech tag.
                request = c.Speak(QStringLiteral("Welcome to the ") +
                                  Common::speechSafe(Common::strProductName) + QStringLiteral("!"));
            else
                request = c.Speak(step.text);
            break;
        case Act::MoveTo: {
            const QPoint wammy = (step.x.kind == Coord::WammyX || step.y.kind == Coord::WammyY)
                                     ? wammyTarget()
                                     : QPoint();
            auto resolve = [&](const Coord &coord) {
                switch (coord.kind) {
                case Coord::Pixels:
                    return coord.px;
                case Coord::IntroY:
                    return m_host.introY ? *m_host.introY : 0;
                case Coord::WammyX:
                    return wammy.x();
                case Coord::WammyY:
                    return wammy.y();
                }
                return 0;
            };
            request = c.MoveTo(resolve(step.x), resolve(step.y));
            break;
        }
        case Act::Stop:
            c.Stop();
            break;
        }
        if (step.store != Slot::None)
            slot(step.store) = request;
    });
}

IntroRunner::Outcome IntroRunner::wait(const Step &step, const Script &script)
{
    // Every poll reads the slot again: a screen opened meanwhile may have put a request of
    // its own into the shared slots, and then that is the one polled.
    auto finished = [&] {
        if (!polled(step.on)->isFinished())
            return false;
        return step.on2 == Slot::None || polled(step.on2)->isFinished();
    };

    if (m_host.trace) {
        QString kind = step.wait == WaitKind::First   ? QStringLiteral("first")
                       : step.wait == WaitKind::Plain ? QStringLiteral("plain")
                                                      : QStringLiteral("interruptible");
        QString line = QStringLiteral("wait ") + kind + QLatin1Char(' ') + slotName(step.on) +
                       QLatin1Char(' ') + describe(slot(step.on));
        if (step.on2 != Slot::None)
            line += QStringLiteral(" and ") + slotName(step.on2) + QLatin1Char(' ') +
                    describe(slot(step.on2));
        if (step.wait == WaitKind::Interruptible && step.stop == StopBlock::Farewell)
            line += QStringLiteral(" farewell");
        note(line);
    }

    bool ending = false;
    bool stopNow = false;
    int status = Request::Complete;

    // Waits sleep until an event arrives. Unlike the bare status test, they also end on an
    // interrupted request (Status 3): a request cut short by Stop never completes, and the
    // introduction must not hang on it.
    Outcome outcome = trap([&] {
        switch (step.wait) {
        case WaitKind::First:
        case WaitKind::Plain:
            ending = !Waits::WaitFor(finished);
            if (!ending)
                status = polled(step.on)->Status();
            break;
        case WaitKind::Interruptible:
            ending = !Waits::WaitFor([&] { return finished() || stopSet(); });
            if (ending || finished())
                break;
            // A menu button was used. Only a request still waiting in its character's queue
            // is cut off; one already being performed is left to finish.
            stopNow = polled(step.on)->Status() == Request::Pending ||
                      (step.on2 != Slot::None && polled(step.on2)->Status() == Request::Pending);
            break;
        }
    });
    if (outcome == Outcome::End || ending)
        return Outcome::End;

    if (step.wait == WaitKind::First && status == Request::Failed) {
        note(QStringLiteral("speech failure"));
        // The menu stays the user's screen; the characters stay as the first batch left
        // them.
        Dialogs::instance().MsgBox(script.speechFailureText, vbOKOnly);
        return Outcome::End;
    }
    if (stopNow)
        return stopBlock(step.stop);
    return Outcome::Next;
}

IntroRunner::Outcome IntroRunner::stopBlock(StopBlock variant)
{
    note(variant == StopBlock::Farewell ? QStringLiteral("farewell stop block")
                                        : QStringLiteral("stop block"));
    for (int i = 0; i < 3; ++i)
        if (trap([&] { Common::character(i).Stop(); }) == Outcome::End)
            return Outcome::End;
    if (variant == StopBlock::Farewell) {
        if (trap([&] { Common::character(Common::kMerlin).Speak(kFarewell); }) == Outcome::End)
            return Outcome::End;
        if (trap([&] { Common::character(Common::kMerlin).Play(QStringLiteral("Pleased")); }) ==
            Outcome::End)
            return Outcome::End;
    }
    for (int i = 0; i < 3; ++i)
        if (trap([&] { Common::character(i).StopAll(kStopAllTypes); }) == Outcome::End)
            return Outcome::End;
    return trap([&] {
        if (m_host.closeMenu)
            m_host.closeMenu();
    });
}

IntroRunner::Outcome IntroRunner::trap(const std::function<void()> &operation)
{
    try {
        operation();
        return Program::isEnding() ? Outcome::End : Outcome::Next;
    } catch (const RuntimeError &e) {
        if (e.number() == RuntimeError::ObjectNotSet || e.number() == kEngineError) {
            // The characters are gone (the screen that held them was closed): the
            // introduction simply ends.
            note(QStringLiteral("ended by error ") + QString::number(e.number()));
            return Outcome::End;
        }
        if (e.number() == kMissingComponent) {
            Dialogs::instance().MsgBox(missingComponentText(e.description()), vbOKOnly);
            return Outcome::End;
        }
        if (Dialogs::StandardError(e.number(), e.description()))
            return Outcome::End;
        // No: go on with the next operation.
        return Program::isEnding() ? Outcome::End : Outcome::Next;
    } catch (const std::exception &e) {
        if (Dialogs::StandardError(RuntimeError::InvalidProcedureCall,
                                   QString::fromLocal8Bit(e.what())))
            return Outcome::End;
        return Outcome::Next;
    }
}

RequestPtr &IntroRunner::slot(Slot s)
{
    switch (s) {
    case Slot::IntroRequest:
        return m_host.introRequest ? *m_host.introRequest : m_none;
    case Slot::IntroRequest2:
        return m_host.introRequest2 ? *m_host.introRequest2 : m_none;
    case Slot::Request:
        return Common::objRequest;
    case Slot::Request2:
        return Common::objRequest2;
    case Slot::None:
        break;
    }
    return m_none;
}

const RequestPtr &IntroRunner::polled(Slot s)
{
    const RequestPtr &r = slot(s);
    if (!r) // as reading Status through an empty object variable
        RuntimeError::raise(RuntimeError::ObjectNotSet);
    return r;
}

void IntroRunner::note(const QString &line) const
{
    if (m_host.trace)
        m_host.trace(line);
}

QPoint IntroRunner::wammyTarget()
{
    if (Common::intScreenWidth != 800)
        return {150, 200};
    // Half the screen's twips per pixel, the twips rounded half to even first.
    auto half = [](double dpi) {
        if (!(dpi > 0))
            dpi = 96.0;
        return static_cast<int>(std::nearbyint(1440.0 / dpi)) / 2;
    };
    DisplayLayer &display = DisplayLayer::instance();
    return {half(display.logicalDpiX()), half(display.logicalDpiY())};
}

QString IntroRunner::missingComponentText(const QString &component)
{
    // Says what is missing rather than sending the user off to download and run a file.
    QString what = component.trimmed();
    if (what.isEmpty())
        what = QStringLiteral("a component of the program");
    return QStringLiteral("Your operating system is missing a file that is required to run this "
                          "program: ") +
           what +
           QStringLiteral(". Please reinstall Quorbel, or ask the person who looks after this "
                          "computer to install the missing component. If you are still having a "
                          "problem, please email us at support@quorbel.org.");
}
