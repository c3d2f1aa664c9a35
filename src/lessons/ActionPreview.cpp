#include "ActionPreview.h"

#include "AnimationTable.h"
#include "LessonCreator.h"
#include "LessonEditor.h"
#include "core/Common.h"
#include "lessons/FormNames.h"
#include "platform/agent/Agent.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/RuntimeError.h"
#include "platform/ui/Waits.h"

#include <QWidget>
#include <cmath>
#include <functional>
#include <iterator>

namespace {

bool holds(Agent *agent, const char *id)
{
    try {
        return agent->characters().Item(QString::fromLatin1(id)) != nullptr;
    } catch (const RuntimeError &) {
        return false;
    }
}

} // namespace

ActionPreview::Screen ActionPreview::creationScreen(QWidget *LessonCreator)
{
    return {LessonCreator, AnimationTable::names(), ErrorBox::Creation};
}

ActionPreview::Screen ActionPreview::editingScreen(QWidget *LessonEditor,
                                                   const QStringList &MerlinActions)
{
    return {LessonEditor, MerlinActions, ErrorBox::Editing};
}

ActionPreview::Screen ActionPreview::forCallingForm(const QString &strCallingForm,
                                                    QWidget *fallback)
{
    Screen s{fallback, AnimationTable::names(), ErrorBox::Standard};
    if (strCallingForm == FormNames::kLessonEditing) {
        if (LessonEditor *editing = LessonEditor::loaded()) {
            s.host = editing;
            if (!editing->MerlinActions.isEmpty())
                s.table = editing->MerlinActions;
        }
    } else if (LessonCreator *creation = LessonCreator::loaded()) {
        s.host = creation;
    }
    return s;
}

bool ActionPreview::isLooping(const QString &name)
{
    static const QStringList looping = {QStringLiteral("Hearing_1"), QStringLiteral("Hearing_2"),
                                        QStringLiteral("Hearing_3"), QStringLiteral("Hearing_4"),
                                        QStringLiteral("Idle3_2")};
    return looping.contains(name);
}

Agent *ActionPreview::Agent1(QWidget *host)
{
    auto *agent = host->findChild<Agent *>(QStringLiteral("Agent1"), Qt::FindDirectChildrenOnly);
    if (!agent) {
        agent = Agent::create(host);
        agent->setObjectName(QStringLiteral("Agent1"));
    }
    return agent;
}

void ActionPreview::bind(QWidget *host)
{
    if (!host)
        RuntimeError::raise(RuntimeError::ObjectNotSet);
    Agent *agent = Agent1(host);
    Common::objAgent = agent;
    // Bound again after another screen let the connection go, the control still holds the
    // characters it loaded before, and they are taken as they are. Some, not all: a fresh
    // control loads the three anew.
    if (!Common::HoldsCharacters() &&
        (holds(agent, "Merlin") || holds(agent, "Genie") || holds(agent, "Peedy"))) {
        delete agent;
        agent = Agent1(host);
        Common::objAgent = agent;
    }
    Common::LoadOrGetCharacters();
}

bool ActionPreview::errorBox(ErrorBox box, int number, const QString &description)
{
    const Dialogs::ErrorVariant variant =
        box == ErrorBox::Creation  ? Dialogs::ErrorVariant::ActionPreview
        : box == ErrorBox::Editing ? Dialogs::ErrorVariant::ActionPreviewEditor
                                   : Dialogs::ErrorVariant::Standard;
    return Dialogs::StandardError(number, description, variant);
}

void ActionPreview::Run(const Screen &screen, int listIndex)
{
    // 1.
    if (listIndex == -1) {
        Dialogs::instance().MsgBox(nothingChosenMessage());
        return;
    }
    const QPointer<QWidget> host = screen.host;
    const QStringList table = screen.table;
    const ErrorBox box = screen.box;
    QString name;
    bool looping = false;
    double start = 0;

    // The steps, each tried again after a lost connection and passed over after No in the
    // error box. Merlin plays where he stands; no request is kept or waited on.
    const std::function<void()> steps[] = {
        // 2. A connection another screen let go is made again on this screen's control.
        [&] {
            if (!Common::agent().Connected())
                bind(host);
        },
        // 3.
        [&] {
            Character &merlin = Common::character(Common::kMerlin);
            if (!merlin.Visible())
                merlin.Show();
        },
        // 4.
        [&] {
            if (listIndex < 0 || listIndex >= table.size())
                RuntimeError::raise(RuntimeError::SubscriptOutOfRange);
            name = table.at(listIndex);
            looping = isLooping(name);
        },
        // 5. The whole second, halves to the even one (the default rounding).
        [&] {
            if (looping)
                start = std::nearbyint(Clock::instance().secondsSinceMidnight());
        },
        // 5., 6.
        [&] { Common::character(Common::kMerlin).Play(name); },
        // 5. Until the clock is past the start plus two; midnight does not stop the wait.
        // The screen stays live meanwhile (a second preview may run inside it).
        [&] {
            if (looping)
                Waits::WaitUntil(std::nextafter(start + 2.0, HUGE_VAL));
        },
        [&] {
            if (looping)
                Common::character(Common::kMerlin).Stop();
        },
    };

    bool rebound = false;
    for (std::size_t i = 0; i < std::size(steps);) {
        if (Program::isEnding())
            return;
        try {
            steps[i]();
            ++i;
            continue;
        } catch (const RuntimeError &e) {
            // The connection or a character is gone: bind again, once, say so, and try the
            // step again. A second loss shows the box as any other error does.
            if (e.number() == RuntimeError::ObjectNotSet && !rebound && host) {
                rebound = true;
                try {
                    bind(host);
                    Common::GetCharacters();
                    Character &merlin = Common::character(Common::kMerlin);
                    merlin.Show();
                    merlin.Speak(dragHint());
                    continue;
                } catch (const RuntimeError &again) {
                    if (errorBox(box, again.number(), again.description()))
                        return;
                    ++i;
                    continue;
                }
            }
            if (errorBox(box, e.number(), e.description()))
                return;
            ++i;
        }
    }
}
