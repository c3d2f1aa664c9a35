#include "LessonDemoScript.h"

namespace LessonDemoScript {

using namespace Demo;
using namespace Demo::Build;

namespace {

constexpr int kMerlin = 0;
constexpr int kGenie = 1;

Step play(const char *animation)
{
    return action(kGenie, Act::Play, QString::fromLatin1(animation));
}
Step say(const char *words)
{
    return action(kGenie, Act::Speak, QString::fromUtf8(words));
}
Step moveTo(Coord x, Coord y)
{
    return at(kGenie, Act::MoveTo, x, y);
}
Step pointAt(Coord x, Coord y)
{
    return at(kGenie, Act::GestureAt, x, y);
}
Step merlin(Act act, const char *animation = "")
{
    return action(kMerlin, act, QString::fromLatin1(animation));
}

// Controls of the entry panel report their place inside it; the panel's own left or top is
// added only where Genie goes to a point measured on the whole screen (x() and y()).
Coord panelLeft(const char *control, double widths = 0, double offset = 0)
{
    return inPanelX(control, widths, offset);
}
Coord panelTop(const char *control, double offset = 0)
{
    return inPanelY(control, 0, offset);
}
// "+ Picture1's left / top": the control's place on the screen.
Coord screenLeft(const char *control, double offset = 0)
{
    return x(control, 0, offset);
}
Coord screenTop(const char *control, double offset = 0)
{
    return y(control, 0, offset);
}

const Step kWait = wait(WaitKind::Leaving);

// Naming the lesson, a speech, an action with Merlin's preview of the wave, Merlin's sample
// actions, a spoken fact and a clear fact.
void firstLesson(QList<Step> &s)
{
    s += {
        // 1: Merlin goes first when he is on the screen.
        action(kMerlin, Act::Hide, {}, Only::IfVisible),
        kWait,
        // 2
        play("Explain"),
        say(R"(This is where you add new \emp\lessons.)"),
        moveTo(x("cmdDemo"), y("cmdDemo", 0, -300)),
        pointAt(x("cmdDemo"), y("cmdDemo")),
        say("If you want to stop this demo at any time, just click the Exit Demo button."),
        play("Pleased"),
        say(R"(Apart from that, you don't need to click or type anything. I'll do it \EMP\all.)"),
        play("Idle1_1"),
        moveTo(panelLeft("txtName", 1), panelTop("txtName")),
        say("The first thing to do when you add a new lesson is name it."),
        play("GestureRight"),
        say("I'll type the name of the lesson in here, where it says Enter lesson name. Lets "
            "call our lesson: Demo Lesson."),
        kWait,
        // 3
        type("txtName", QStringLiteral("Demo Lesson")),
        play("Idle1_1"),
        say(R"(Now we can add speech, \emp\pictures, \emp\video and \emp\audio to the lesson. We'll start off by adding some speech.)"),
        moveTo(panelLeft("txtName", 1), panelTop("txtSpeech")),
        play("GestureRight"),
        say("I'll add the words 'Hi there!' to the Add Text box"),
        kWait,
        // 4
        type("txtSpeech", QStringLiteral("Hi there!")),
        play("Idle1_1"),
        play("GestureLeft"),
        say("and then I'll click the Add as Speech button."),
        kWait,
        // 5
        kind(Step::Click),
        screen("rowFromBox", "txtSpeech", {QStringLiteral("Speech")}),
        type("txtSpeech", {}),
        moveTo(genieLeft(), y("lvw")),
        play("Gestureright"),
        say("Our speech appears in the list here."),
        play("Pleased"),
        say("When the lesson is played, Merlin will appear and say, 'Hi there!'"),
        play("Idle1_1"),
        say("Anything that you add as speech will be spoken by Merlin during the lesson."),
        play("Idle1_1"),
        say("I would recommend that you use more commas and semicolons than you would normally "
            "use when you add speech. Put a comma or semicolon anywhere you would like Merlin to "
            "pause briefly. This will help the speech sound more natural."),
        play("Idle1_1"),
        play("Idle1_1"),
        moveTo(panelLeft("cmdPreviewAction"), screenTop("cmdPreviewAction")),
        say(R"(\emp\Next I'll add an action.\Pau=100\ An action is a movement that will be made by Merlin.\Pau=200\ Merlin can do all kinds of actions, like \emp\waving,\Pau=200\ \emp\reading,\Pau=200\ \emp\writing\Pau=200\ and \emp\pointing at things.)"),
        play("GestureRight"),
        say("When you click on the down arrow here"),
        kWait,
        // 6
        screen("focus", "cboAction"),
        screen("altDown"),
        say("You will see a list of all of the different actions Merlin can do."),
        play("Idle1_1"),
        play("GestureRight"),
        say("Use the scroll bar at the right of the list to see more actions."),
        kWait,
        // 7
        screen("choose", "cboAction", {QStringLiteral("10")}),
        play("Idle1_1"),
        say("I want Merlin to wave, after he says, 'Hi There', so I'll choose the action: 'Wave'"),
        kWait,
        // 8
        screen("choose", "cboAction", {QStringLiteral("56")}),
        screen("altDown"),
        play("Idle1_1"),
        say("but I want to see what the wave looks like before I add it to the lesson"),
        moveTo(panelLeft("cmdPreviewAction"), screenTop("txtWeb")),
        play("GestureUp"),
        say("so I'll click the Preview button."),
        kWait,
        // 9
        kind(Step::Click),
        play("Restpose"),
        say("This will make Merlin appear and wave to us."),
        kWait,
        // 10
        merlin(Act::Show),
        play("Lookright"),
        merlin(Act::Play, "wave"),
        kWait,
        // 11
        play("LookRightReturn"),
        play("Pleased"),
        say("Thanks Merlin."),
        play("Idle1_1"),
        say("Now that I've seen Merlin wave, I've decided that I want to add the wave to the "
            "lesson"),
        moveTo(panelLeft("cmdClear"), screenTop("cmdAddAction")),
        play("GestureLeft"),
        say("so I'll click the Add to List button"),
        kWait,
        // 12
        kind(Step::Click),
        screen("actionRow"),
        moveTo(panelLeft("cmdClearBackground"), y("lvw", 0, 20)),
        play("Gestureright"),
        say("Our action appears in the list here."),
        play("Pleased"),
        say("Now when the lesson is played, Merlin will appear and say, 'Hi there!', and then he "
            "will wave."),
        play("Idle1_1"),
        say(R"(There are a few very useful actions.\Pau=200\ Any of the actions starting with the word: 'Idle',\Pau=200\ cause Merlin to take a short pause, for example while he takes a breath or looks to the side.\Pau=200\ These actions can be used frequently to pace the lesson.)"),
        moveTo(panelLeft("txtName"), {Coord::MerlinTop, {}, 0, 100}),
        say("The explain action"),
        play("GestureRight"),
        kWait,
        // 13
        merlin(Act::Play, "Explain"),
        kWait,
        // 14
        play("RestPose"),
        say("the pleased action"),
        play("gestureRight"),
        kWait,
        // 15
        merlin(Act::Play, "pleased"),
        kWait,
        // 16
        play("RestPose"),
        say("and the think action"),
        play("gestureRight"),
        kWait,
        // 17
        merlin(Act::Play, "think"),
        kWait,
        // 18
        say("are also very useful."),
        kWait,
        // 19
        merlin(Act::Hide),
        play("Idle1_1"),
        play("Idle1_1"),
        play("Pleased"),
        say(R"(\emp\Now I'll add a spoken fact to the lesson.)"),
        play("Explain"),
        say(R"(When a spoken fact is included in a lesson,\Pau=200\ a lightbulb will \EMP\appear,\Pau=200\ Merlin will read out the fact,\Pau=200\ and the fact will also appear as text on the page.)"),
        play("RestPose"),
        play("Blink"),
        say("This is a good way of emphasizing important information."),
        moveTo(panelLeft("txtName", 1), screenTop("cmdAddSpokenFact")),
        kWait,
        // 20: Merlin, still hidden, goes where he will stand.
        at(kMerlin, Act::MoveTo, panelLeft("cmdAddSpeech", -1), px(0)),
        play("GestureRight"),
        say(R"(I'll add the words: 'The capital city of Australia is Canberra',\Pau=200\ to the \EMP\Add \EMP\Text box)"),
        kWait,
        // 21
        type("txtSpeech", QStringLiteral("The capital city of Australia is Canberra.")),
        play("GestureLeft"),
        say("and then I'll click the Add as Spoken Fact button."),
        kWait,
        // 22
        kind(Step::Click),
        screen("rowFromBox", "txtSpeech", {QStringLiteral("Spoken Fact")}),
        type("txtSpeech", {}),
        play("GestureDown"),
        say("Again our fact appears in the list."),
        play("Idle1_1"),
        say(R"(When you play a lesson that includes a fact,\Pau=300\ the \EMP\text from the fact will stay on the page until it is replaced by another fact, or until a '\EMP\Clear \EMP\Fact' instruction is found.)"),
        play("Idle1_1"),
        say("Let's add a 'Clear Fact' instruction."),
        moveTo(screenLeft("cmdClear", 40), screenTop("cmdClear")),
        play("gestureRight"),
        say("I'll click the Clear Fact button"),
        kWait,
        // 23: runs on into the pictures without a wait.
        kind(Step::Click),
        addRow({QStringLiteral("Clear Fact"), QString()}),
        play("GestureDown"),
        say("The words 'Clear Fact' appear in the list."),
        play("Blink"),
        say("This will clear the text from any previous fact from the lesson page."),
        play("Idle1_1"),
        play("Idle1_1"),
        play("Pleased"),
    };
}

Script build()
{
    Script s;
    s.name = QStringLiteral("RunLessonDemo");
    firstLesson(s.steps);
    s.steps += type("txtName", {});
    s.steps += kind(Step::End);
    return s;
}

} // namespace

const Script &RunLessonDemo()
{
    static const Script script = build();
    return script;
}

} // namespace LessonDemoScript
