#include "DemoScript.h"

namespace Demo {

using namespace Build;

namespace {

constexpr int kMerlin = 0;
constexpr int kGenie = 1;

Step genie(Act act, const QString &text = {})
{
    return action(kGenie, act, text);
}
Step play(const char *animation)
{
    return genie(Act::Play, QString::fromLatin1(animation));
}
Step say(const char *words)
{
    return genie(Act::Speak, QString::fromUtf8(words));
}
Step moveTo(Coord x, Coord y)
{
    return at(kGenie, Act::MoveTo, x, y);
}
Step pointAt(Coord x, Coord y)
{
    return at(kGenie, Act::GestureAt, x, y);
}

// Where Genie stands and points on the spelling list creator. Controls of the entry panel
// are named by their row: beside the panel's right edge, or at its left edge.
Step moveBeside(const char *control)
{
    return moveTo(x("Picture1", 1, -100), y(control));
}
Step pointAtEdge(const char *control)
{
    return pointAt(x("Picture1"), y(control));
}
// A button on the screen itself: Genie stands 300 pixels above it and points at its corner.
Step moveAbove(const char *control)
{
    return moveTo(x(control), y(control, 0, -300));
}
Step pointAtCorner(const char *control)
{
    return pointAt(x(control), y(control));
}

Script spelling()
{
    const Step leaving = wait(WaitKind::Leaving);
    const Step click = kind(Step::Click);
    Script s;
    s.name = QStringLiteral("SpellingDemo");
    s.steps = {
        // Opening
        action(kMerlin, Act::Hide, {}, Only::IfVisible),
        leaving,
        play("Explain"),
        say(R"(This is where you add new \emp\spelling lists.)"),
        moveAbove("cmdDemo"),
        pointAtCorner("cmdDemo"),
        say(R"(If you want to stop this demo at any time, just click the Exit Demo button.)"),
        play("Pleased"),
        say(R"(Apart from that, you don't need to click or type anything. I'll do it \emp\all.)"),
        play("Idle1_1"),

        // Naming the list
        moveBeside("txtName"),
        say(R"(The first thing to do when you add a new list is name it.)"),
        pointAtEdge("txtName"),
        say(R"(I'll type the name of the list in here, where it says Enter list name. Lets call our list: Week1.)"),
        leaving,
        type("txtName", QStringLiteral("Week1")),

        // First word: cat
        play("Idle1_1"),
        moveBeside("txtNew"),
        pointAtEdge("txtNew"),
        say(R"(Now I'll type in the first word of the list. I'll make the first word cat.)"),
        leaving,
        type("txtNew", QStringLiteral("cat")),
        play("Idle1_1"),
        moveBeside("cmdTestit"),
        pointAtEdge("cmdTestit"),
        say(R"(\emp\Next I'll click the first Test Pronunciation button. This will make Merlin appear and pronounce the word, so that we can make sure it sounds OK.)"),
        leaving,
        click,
        play("RestPose"),
        leaving,
        action(kMerlin, Act::Show, {}, Only::IfHidden),
        at(kMerlin, Act::MoveTo, x("List1", 0.5), y("List1", 0.5)),
        action(kMerlin, Act::Speak, QString::fromUtf8(R"(cat)")),
        action(kMerlin, Act::Hide),
        leaving,
        say(R"(Thanks Merlin. The pronunciation of cat sounded fine.)"),
        moveBeside("txtSentence"),
        say(R"(Now I'll add a sentence containing the word. )"),
        play("gestureRight"),
        say(R"(I'll add the sentence: 'My cat has two kittens.')"),
        leaving,
        type("txtSentence", QStringLiteral("My cat has two kittens.")),
        play("Idle1_1"),
        say(R"(If you add a sentence containing the word,\Pau=200\ then whenever I ask a player to spell that word,\Pau=200\ I will say the word,\Pau=200\ then the sentence.)"),
        play("Blink"),
        say(R"(So in \emp\this case, I will say: 'How do you spell cat? My cat has two kittens.)"),
        play("Pleased"),
        say(R"(This helps make sure that the player knows what word they are being asked to spell.)"),
        moveBeside("Command1"),
        pointAtEdge("Command1"),
        say(R"(Now I'll add this word to the list, by clicking the Add to List button.)"),
        leaving,
        click,
        type("txtNew", {}),
        type("txtSentence", {}),
        addRow({QStringLiteral("cat"), {}, QStringLiteral("My cat has two kittens.")}),
        pointAt(x("List1", 0, 50), y("List1")),
        say(R"(The word appears in the list here.)"),
        play("Idle1_1"),

        // Second word: coarse
        play("Pleased"),
        say(R"(Now we'll add another word to the list. This time we'll add the word coarse.)"),
        play("Think"),
        say(R"(Of course there are 2 different spellings for course.)"),
        play("Confused"),
        say(R"(How will the player know which one to use?)"),
        play("Pleased"),
        say(R"(Well, we use the \emp\sentence again.)"),
        moveBeside("txtNew"),
        pointAtEdge("txtNew"),
        say(R"(First I'll type in the word coarse)"),
        leaving,
        type("txtNew", QStringLiteral("coarse")),
        play("Idle1_1"),
        moveBeside("txtSentence"),
        say(R"(then the sentence : The sandpaper is very coarse.)"),
        leaving,
        type("txtSentence", QStringLiteral("The sandpaper is very coarse.")),
        pointAtEdge("txtPronounce"),
        say(R"(There. Now whenever I ask a player to spell coarse, I will say, 'How do you spell coarse? The sandpaper is very coarse.')"),
        play("Idle1_1"),
        moveBeside("Command1"),
        pointAtEdge("Command1"),
        say(R"(Now we click the Add to List button again.)"),
        leaving,
        click,
        addRow({QStringLiteral("coarse"), {}, QStringLiteral("The sandpaper is very coarse.")}),
        type("txtNew", {}),
        type("txtPronounce", {}),
        type("txtSentence", {}),
        pointAtCorner("List1"),
        say(R"(Again the word appears in the list.)"),
        play("Idle1_1"),

        // Third word: rich, with a pronunciation of its own
        say(R"(There are a few words that I don't pronounce very well,\pau=200\ especially words ending in CH,\pau=200\ like rich. )"),
        moveBeside("cmdTestit"),
        say(R"(Lets add the word rich)"),
        leaving,
        type("txtNew", QStringLiteral("rich")),
        pointAtEdge("cmdTestit"),
        say(R"(and test the pronunciation.)"),
        leaving,
        click,
        play("RestPose"),
        leaving,
        action(kMerlin, Act::Show),
        action(kMerlin, Act::Speak, QString::fromUtf8(R"(rich)")),
        leaving,
        play("Idle1_1"),
        say(R"(The CH at the end didn't sound very clear.)"),
        play("Explain"),
        say(R"(\emp\We pronounce words ending in CH,\pau=200\ better if they are spelled with TSH,\pau=200\ instead of CH.)"),
        play("GestureRight"),
        say(R"(I entered the correct spelling for the word here)"),
        moveBeside("txtPronounce"),
        pointAtEdge("txtPronounce"),
        say(R"(But I can also put in a different pronunciation for the word.\pau=200\ I do that here, where it says: enter a different pronunciation.)"),
        play("Idle1_1"),
        say(R"(Lets try entering: R, I, T, S, H,\pau=200\ as the pronunciation.)"),
        leaving,
        type("txtPronounce", QStringLiteral("ritsh")),
        play("Idle1_1"),
        moveBeside("cmdTest"),
        pointAtEdge("cmdTest"),
        say(R"(Then we click the second pronunciation button to hear the new pronunciation.)"),
        leaving,
        click,
        play("RestPose"),
        leaving,
        action(kMerlin, Act::Speak, QString::fromUtf8(R"(ritsh)")),
        action(kMerlin, Act::Hide),
        leaving,
        say(R"(That sounded a little better.)"),
        play("Blink"),
        say(R"(Now whenever I ask a player how to spell rich,\pau=200\ I will use the spelling: R,I,C,H,\pau=200\ to check if the player has spelled the word correctly,\pau=200\ but I will use the spelling: R,I,T,S,H,\pau=200\ for my own pronunciation.)"),
        play("idle1_1"),
        moveBeside("txtSentence"),
        play("gestureRight"),
        say(R"(I'll add a sentence again, just to make sure the player knows what the word is.)"),
        leaving,
        type("txtSentence", QStringLiteral("Tam Corvel is very rich.")),
        play("Idle1_1"),
        moveBeside("Command1"),
        pointAtEdge("Command1"),
        say(R"(and I'll add the word to the list by clicking the Add to List button.)"),
        leaving,
        click,
        addRow({QStringLiteral("rich"), QStringLiteral("ritsh"),
                QStringLiteral("Tam Corvel is very rich.")}),
        type("txtNew", {}),
        type("txtPronounce", {}),
        type("txtSentence", {}),
        pointAtCorner("List1"),
        say(R"(The word gets added to the list again.)"),
        play("Idle1_1"),

        // Saving: Genie stands at the sentence box's place inside the panel, taken as a
        // place on the screen.
        moveTo(inPanelX("txtSentence"), inPanelY("txtSentence")),
        play("GestureDown"),
        say(R"(Now we've finished adding words to the list, so we click on the 'Save List' button.)"),
        leaving,
        kind(Step::Save),

        // Closing
        play("Pleased"),
        say(R"(That's \emp\it! You've made a new spelling list. Congratulations!)"),
        play("Idle1_1"),
        moveAbove("cmdDemo"),
        pointAtCorner("cmdDemo"),
        say(R"(If you want to see this demo again at any time, just click the 'View Demo' button here.)"),
        moveAbove("cmdHelp"),
        pointAtCorner("cmdHelp"),
        say(R"(Or you can always click on the help button to see some written instructions on making new lists.)"),
        moveAbove("Command5"),
        play("GestureDown"),
        say(R"(The Tips on Pronunciation button is also useful.)"),
        play("RestPose"),
        say(R"(\emp\Thanks for viewing the demonstration. Bye for now.)"),
        play("Wave"),
        kind(Step::ClearList),
        type("txtName", {}),
        leaving,
        kind(Step::End),
    };
    return s;
}

} // namespace

const Script &SpellingDemo()
{
    static const Script script = spelling();
    return script;
}

QString describe(const Step &step)
{
    static const char *const who[] = {"Merlin", "Genie", "Peedy"};
    static const char *const acts[] = {"Show", "Hide", "Play", "Speak", "MoveTo", "GestureAt"};
    switch (step.kind) {
    case Step::Action:
        return QString::fromLatin1(who[qBound(0, step.character, 2)]) + QLatin1Char(':') +
               QString::fromLatin1(acts[int(step.act)]) + QLatin1Char(':') + step.text;
    case Step::Wait:
        return step.wait == WaitKind::Leaving ? QStringLiteral("wait leaving")
                                              : QStringLiteral("wait run-on");
    case Step::Type:
        return QStringLiteral("type ") + step.control + QLatin1Char('=') + step.text;
    case Step::AddRow:
        return QStringLiteral("row ") + step.row.join(QLatin1Char('|'));
    case Step::ClearList:
        return QStringLiteral("clear list");
    case Step::Click:
        return QStringLiteral("click");
    case Step::Save:
        return QStringLiteral("save");
    case Step::End:
        return QStringLiteral("end");
    }
    return {};
}

} // namespace Demo
