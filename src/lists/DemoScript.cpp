/*
 * Builds the three demonstration scripts (spelling list, math quiz and multiple-choice quiz) as
 * fixed lists of Steps made with the Build helpers, and turns any step into one line of trace
 * text. Each script is built once, on the first call of its public accessor, and that same const
 * object is returned on every later call. A script mixes character calls for Merlin and Genie with
 * waits, typing into named controls, rows added to the list, clicks, a save and an end. The runner
 * performs the steps in list order and stops only at waits, so where each wait sits decides which
 * calls are finished before the screen changes. Coordinates stay as Coord values naming a control,
 * which the runner resolves against the screen when the step runs.
 */
#include "DemoScript.h"

namespace Demo {

using namespace Build;

namespace {

// Character numbers for action and at. describe's who table reads 0 as "Merlin" and 1 as "Genie",
// so traces name the right character only while these keep their values.
constexpr int kMerlin = 0;
constexpr int kGenie = 1;

// Every helper below acts on Genie. The text defaults to empty for acts that take none.
Step genie(Act act, const QString &text = {})
{
    return action(kGenie, act, text);
}
// Animation names are plain ASCII and go through fromLatin1.
Step play(const char *animation)
{
    return genie(Act::Play, QString::fromLatin1(animation));
}
Step say(const char *words)
{
    return genie(Act::Speak, QString::fromUtf8(words));
}
// By the runner's Host rules, no move of the script leaves a character over the Exit Demo button,
// so a move's target may be changed by the runner to keep clear of it.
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
    // x comes from the panel Picture1 and y from the named control. Every row of the panel
    // therefore shares one column, and only the height follows the control.
    return moveTo(x("Picture1", 1, -100), y(control));
}
Step pointAtEdge(const char *control)
{
    // Points at Picture1's x with no extra arguments. Every row uses the same column, and only the
    // height changes with the control.
    return pointAt(x("Picture1"), y(control));
}
// A button on the screen itself: Genie stands 300 pixels above it and points at its corner.
Step moveAbove(const char *control)
{
    // Both coordinates come from the button itself. Only y carries the -300, which is the lift the
    // comment above describes.
    return moveTo(x(control), y(control, 0, -300));
}
Step pointAtCorner(const char *control)
{
    // Uses the same x and y calls as moveAbove but without the lift, so Genie points at the spot
    // it stood 300 pixels above.
    return pointAt(x(control), y(control));
}

// Spelling list demonstration: names the list Week1, adds cat, coarse and rich with their
// sentences, saves, then empties the list and the name box.
Script spelling()
{
    // Every wait in this script is a leaving wait. By the runner's rules, Exit Demo found at any
    // of them ends the whole demonstration, so the save is reached only when none of the waits
    // before it found Exit Demo.
    const Step leaving = wait(WaitKind::Leaving);
    // kind(Step::Click) names no control. Which button it stands for is shown only by Genie's
    // speech and pointing before it, and describe traces it as plain "click".
    const Step click = kind(Step::Click);
    Script s;
    s.name = QStringLiteral("SpellingDemo");
    // Each type, click and addRow comes right after a leaving wait, so the runner pauses there
    // before the screen changes. After a Test Pronunciation click, a second wait after RestPose
    // comes before Merlin appears. The first Show is IfHidden and moves Merlin to the middle of
    // List1. After "rich" Merlin is not hidden, so the "ritsh" test speaks with no new Show and
    // hides afterwards. Each addRow holds the word, the pronunciation and the sentence in that
    // order: cat's middle cell is empty and rich's is "ritsh".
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
    // The script ends with ClearList, an empty txtName and a leaving wait before End. The screen
    // is emptied before its end clean-up runs, and an Exit Demo at that last wait stops the run
    // before End. The save step follows a wait with no click before it, while the math and quiz
    // scripts put a click between the wait and the save.
    return s;
}

// Where Genie stands and points on Create a Test: the panel's controls by their row.
Coord panelAt(double fraction)
{
    // panelAt(0.5) is x("Picture1", 0.5), the same value the quiz script names middle.
    return x("Picture1", fraction);
}

// Math quiz demonstration: names the quiz Quiz1, enters four questions with their answers, saves,
// then empties the name and the list.
Script math()
{
    // Every wait here is run-on. By the runner's rules, Exit Demo only ends the waiting: the
    // remaining steps still type into the boxes and add rows without pauses, and only the save is
    // skipped.
    const Step runOn = wait(WaitKind::RunOn);
    const Step click = kind(Step::Click);
    // An empty row. Questions are added with no cells of their own, unlike spelling's three-cell
    // rows, and describe traces this step as "row " with nothing after it.
    const Step addQuestion = addRow({});
    const Coord panelLeft = x("Picture1");
    // Used with genieLeft() after each question is added, so Genie points down at this height of
    // lvwList, as the quiz script's pointAtList does.
    const Coord listBottom = y("lvwList", 1);
    // The keypad, level with the Save Quiz button.
    const Coord keypadX = x("Frame2", 0.5);
    const Coord keypadY = y("cmdSave");
    // panelAt(sixth) is x("Picture1", 0.1667). Genie stands at that x for the question, answer and
    // add steps of all four questions.
    const double sixth = 1.0 / 6.0;
    Script s;
    s.name = QStringLiteral("MathDemo");
    // Each question repeats one pattern: run-on wait, type the question, run-on wait, click Check
    // Answer, type the answer, run-on wait, click add, then an empty row. The answer text comes
    // from this script, not from the screen, so it must agree with the question. 5*6 gives "30",
    // 8/2 gives "4", 1|2+1|4 gives "3|4", and 5+3-4/2 gives "6", because 4/2 = 2 is taken first
    // and then 5+3-2. The first type, "5*6", stands in for the keypad presses Genie describes.
    s.steps = {
        // Start
        action(kMerlin, Act::Hide, {}, Only::IfVisible),
        runOn,

        // Introduction
        play("Explain"),
        say(R"(This is where you add new \emp\math quizzes.)"),
        moveAbove("cmdExitDemo"),
        pointAtCorner("cmdExitDemo"),
        say(R"(If you want to stop this demo at any time, just click the Exit Demo button.)"),
        play("Pleased"),
        say(R"(Apart from that, you don't need to click or type anything. I'll do it \emp\all.)"),
        play("Idle1_1"),

        // The name
        moveTo(panelAt(0.5), y("Picture1")),
        say(R"(The first thing to do when you add a new quiz is name it.)"),
        pointAt(panelLeft, y("txtName")),
        say(R"(Type the name of the quiz in here, where it says Enter quiz name. Lets call our quiz: Quiz 1.)"),
        runOn,
        type("txtName", QStringLiteral("Quiz1")),
        play("Idle1_1"),

        // Keyboard and keypad
        moveTo(panelAt(0.8), y("txtQuest")),
        pointAt(panelLeft, genieTop()),
        say(R"(Then enter the first question. \pau=300\You can either type the question using the keyboard)"),
        moveTo(panelAt(0.75), y("cmdSave", -1)),
        pointAt(keypadX, keypadY),
        say(R"(or you can use the calculator buttons here.)"),
        play("Explain"),
        say(R"(If you are using the keyboard there are a few things to remember:)"),
        play("Announce"),
        say(R"(For the multiplication symbol, use the * key.)"),
        play("Idle1_1"),
        say(R"(For the division symbol, use the / key.)"),
        play("Idle1_1"),
        play("Explain"),
        say(R"(To indicate a fraction, use the |)"),
        moveTo(panelAt(0.75), y("Picture1", 1)),
        pointAt(genieLeft(), genieTop(-500)),
        say(R"(It's written up here to help you remember)"),
        say(R"(but some people prefer just to use the calculator buttons.)"),
        play("Idle1_1"),
        say(R"(Let's make the first question a multiplication question: 5 times 6.)"),
        play("Idle1_1"),
        say(R"(If you wanted to use the keyboard, you would type 5; then the asterisk key; then 6. )"),
        play("Idle1_1"),
        pointAt(keypadX, keypadY),
        say(R"(If you wanted to use the calculator buttons, you would click the 5 button; then the multiply button; then the 6 button.)"),
        runOn,

        // First question
        type("txtQuest", QStringLiteral("5*6")),
        moveTo(panelAt(sixth), y("txtQuest")),
        pointAt(panelLeft, genieTop()),
        say(R"(and the question would appear, just like magic.)"),
        play("Pleased"),
        moveTo(panelAt(sixth), y("txtanswer")),
        pointAt(panelLeft, genieTop()),
        say(R"(If you want to make sure that I know the correct answer, just click the Check Answer Button here.)"),
        runOn,
        click,
        type("txtanswer", QStringLiteral("30")),
        pointAt(panelLeft, genieTop()),
        say(R"(and the answer will show up in the box.)"),
        play("Idle1_1"),
        moveTo(panelAt(sixth), y("cmdAdd")),
        pointAt(panelLeft, y("cmdAdd")),
        say(R"(Now we're ready to add this question to the quiz. We do this by clicking the add to quiz button.)"),
        runOn,
        click,
        addQuestion,
        pointAt(genieLeft(), listBottom),
        say(R"(The question appears in the list.)"),
        play("Idle1_1"),
        say(R"(We're ready to add our second question.)"),

        // Second question
        moveTo(panelAt(sixth), y("txtQuest")),
        pointAt(panelLeft, genieTop()),
        say(R"(This time we'll add a division question. What is 8 divided by 2?)"),
        runOn,
        type("txtQuest", QStringLiteral("8/2")),
        pointAt(panelLeft, genieTop()),
        say(R"(You'll notice that the forward slash doesn't look too much like a division sign, but don't worry about that. When you play the quiz you will see a proper division sign.)"),
        play("Idle1_1"),
        moveTo(panelAt(sixth), y("txtanswer")),
        pointAt(panelLeft, genieTop()),
        say(R"(Again we click the Check Answer button to check the answer.)"),
        runOn,
        click,
        type("txtanswer", QStringLiteral("4")),
        play("Idle1_1"),
        moveTo(panelAt(sixth), y("cmdAdd")),
        pointAt(panelLeft, genieTop()),
        say(R"(Then click the add to quiz button.)"),
        runOn,
        click,
        addQuestion,
        pointAt(genieLeft(), listBottom),
        say(R"(Again the question appears in the list.)"),
        play("Idle1_1"),

        // Third question
        moveTo(panelAt(sixth), y("txtQuest")),
        pointAt(panelLeft, y("txtQuest")),
        say(R"(Now we add our third question. What is one half plus one quarter?)"),
        runOn,
        type("txtQuest", QStringLiteral("1|2+1|4")),
        say(R"(Again it doesn't look too much like a fraction here, but it will look right when you play the quiz.)"),
        play("Idle1_1"),
        moveTo(panelAt(sixth), y("txtanswer")),
        pointAt(panelLeft, genieTop()),
        say(R"(We click the Check Answer button to check the answer.)"),
        runOn,
        click,
        type("txtanswer", QStringLiteral("3|4")),
        play("Idle1_1"),
        moveTo(panelAt(sixth), y("cmdAdd")),
        pointAt(panelLeft, genieTop()),
        say(R"(Then we click the add to quiz button.)"),
        runOn,
        click,
        addQuestion,
        pointAt(genieLeft(), listBottom),
        say(R"(Again the question appears in the list.)"),
        play("Idle1_1"),

        // Fourth question
        moveTo(panelAt(sixth), y("txtQuest")),
        pointAt(panelLeft, y("txtQuest")),
        say(R"(Now we'll add our last question, and we'll make this one a bit more complicated. 5 plus 3 minus 4 divided by 2)"),
        runOn,
        type("txtQuest", QStringLiteral("5+3-4/2")),
        play("Idle1_1"),
        say(R"(Whenever you have multiplications or divisions in the same question as additions or subtractions,\pau=400\ \emp\unless you use brackets,\pau=200\ the multiplications and divisions will be calculated first.)"),
        play("Idle1_1"),
        say(R"(With this question, the 4 divided by 2 will be calculated first.)"),
        moveTo(panelAt(sixth), y("txtanswer")),
        pointAt(panelLeft, genieTop()),
        say(R"(We'll click the Check Answer Button and see how this works.)"),
        runOn,
        click,
        type("txtanswer", QStringLiteral("6")),
        play("Idle1_1"),
        say(R"(First 4 is divided by 2, giving 2.)"),
        play("Idle1_1"),
        say(R"(Then 5 plus 3, \emp\minus 2, is \emp\6.)"),
        play("Idle1_1"),
        moveTo(panelAt(sixth), y("cmdAdd")),
        pointAt(panelLeft, genieTop()),
        say(R"(Again we click the add to quiz button)"),
        runOn,
        click,
        addQuestion,
        pointAt(genieLeft(), listBottom),
        say(R"(and the question appears in the list.)"),
        play("Idle1_1"),

        // Saving the sample quiz (nothing is deleted first: the save decides)
        say(R"(Now we've finished adding questions to the quiz; so we click the Save Quiz button.)"),
        runOn,
        click,
        kind(Step::Save),

        // What a math quiz may hold
        play("Pleased"),
        say(R"(That's \emp\it! You've made a new math quiz. Congratulations!)"),
        play("RestPose"),
        say(R"(Of course you can enter more complex questions than the ones we have used here. Anything up to 100 characters long is OK.)"),
        play("Idle1_1"),
        say(R"(You might want to know how to do math questions with \emp\words in them.)"),
        say(R"(Questions like: if I had 3 oranges and I took away 1, how many would be left?)"),
        play("Idle1_1"),
        say(R"(\emp\These kind of questions should be put into a multiple choice quiz \emp\instead of a math quiz.\pau=200\ ")"),
        // The pause tag is closed, so the balloon never shows it.
        say(R"(Math quizzes can only contain numbers and mathematical symbols: \pau=600\plus, minus, multiplication, division, fraction, percent and bracket signs.\pau=200\)"),
        say(R"(Multiple choice quizzes can contain anything you \emp\want.)"),
        play("Idle1_1"),

        // Farewell
        moveAbove("cmdDemo"),
        pointAtCorner("cmdDemo"),
        say(R"(If you want to see this demo again at any time, just click the 'View Demo' button here.)"),
        moveAbove("cmdHelp"),
        pointAtCorner("cmdHelp"),
        say(R"(Or you can always click on the help button to see some written instructions on making new lists.)"),
        play("RestPose"),
        say(R"(\emp\Thanks for viewing the demonstration. Bye for now.)"),
        play("Wave"),
        type("txtName", {}),
        kind(Step::ClearList),
        runOn,
        kind(Step::End),
    };
    return s;
}

// Multiple-choice quiz demonstration: names the quiz Quiz1, adds three questions, each with four
// answers and the number of the right one, saves, then empties the name and the list.
Script quiz()
{
    // Only one leaving wait is used, right before the name is typed, so an Exit Demo found there
    // ends the demonstration. Every later wait is run-on: the rest then runs unpaused and without
    // its save.
    const Step leaving = wait(WaitKind::Leaving);
    const Step runOn = wait(WaitKind::RunOn);
    const Step click = kind(Step::Click);
    // An empty row, as in the math script, so describe traces it as "row ".
    const Step addQuestion = addRow({});
    const Coord panelLeft = x("Picture1");
    const Coord middle = x("Picture1", 0.5);
    // 2.0 / 3.0 is about 0.667. Genie stands at twoThirds for the question, correct-number and add
    // steps, and at middle (0.5) for the name and the four answers.
    const Coord twoThirds = x("Picture1", 2.0 / 3.0);
    // Straight down at the list below Genie.
    const Step pointAtList = pointAt(genieLeft(), y("lvwList", 1));
    Script s;
    s.name = QStringLiteral("QuizDemo");
    // txtCorrect holds the 1-based position of the right answer among txtAnsw0 to txtAnsw3. Paris
    // is in txtAnsw3, so "4"; 12 is in txtAnsw1, so "2"; politeness is in txtAnsw0, so "1". In the
    // \Map tag of the third question, the second quoted text matches the typed answers ("bowing",
    // "bow"). The first respells them as "boughing" and "bough", so they are heard as bending, not
    // as a ribbon's bow. The four answers are typed one after another after a single run-on wait.
    s.steps = {
        // Start
        action(kMerlin, Act::Hide, {}, Only::IfVisible),
        runOn,

        // Introduction
        play("Explain"),
        say(R"(This is where you add new \emp\quizzes.)"),
        moveAbove("cmdExitDemo"),
        pointAtCorner("cmdExitDemo"),
        say(R"(If you want to stop this demo at any time, just click the Exit Demo button.)"),
        play("Pleased"),
        say(R"(Apart from that, you don't need to click or type anything. I'll do it \emp\all.)"),
        play("Idle1_1"),
        play("Explain"),
        say(R"(You can make math quizzes, geography quizzes, \emp\science quizzes\pau=200\ - in fact \emp\any kind of quiz you want.)"),
        play("Pleased"),
        say(R"(You can even make quizzes out of \emp\homework.)"),
        play("Idle1_1"),

        // The name
        moveTo(middle, y("txtName")),
        say(R"(The first thing to do when you add a new quiz is name it.)"),
        pointAt(panelLeft, y("txtName")),
        say(R"(Type the name of the quiz in here, where it says Enter quiz name. Lets call our quiz: Quiz 1.)"),
        leaving,
        type("txtName", QStringLiteral("Quiz1")),
        play("Idle1_1"),

        // First question
        moveTo(twoThirds, y("txtQuest")),
        pointAt(panelLeft, genieTop()),
        say(R"(Then type in the first question. Lets make the first question a geography question. In what city is the Eiffel tower?)"),
        runOn,
        type("txtQuest", QStringLiteral("In what city is the Eiffel tower?")),
        play("Idle1_1"),
        moveTo(middle, y("txtAnsw0")),
        pointAt(panelLeft, genieTop()),
        say(R"(Next type in four different answers, one of which is the correct answer. We'll make the answers: London,\pau=200\ Eiffel,\pau=200\ New York,\pau=200\ and Paris.)"),
        runOn,
        type("txtAnsw0", QStringLiteral("London")),
        type("txtAnsw1", QStringLiteral("Eiffel")),
        type("txtAnsw2", QStringLiteral("New York")),
        type("txtAnsw3", QStringLiteral("Paris")),
        play("Idle1_1"),
        moveTo(twoThirds, y("txtCorrect")),
        pointAt(panelLeft, genieTop()),
        say(R"(Now we type in the number of the correct answer.)"),
        say(R"(\pau=200\The correct answer is Paris. This is answer number 4, so we'll type in 4.)"),
        runOn,
        type("txtCorrect", QStringLiteral("4")),
        play("Idle1_1"),
        moveTo(twoThirds, y("cmdAdd")),
        pointAt(panelLeft, y("cmdAdd")),
        say(R"(Now we're ready to add this question to the quiz. We do this by clicking the add to quiz button.)"),
        runOn,
        click,
        addQuestion,
        pointAtList,
        say(R"(The question appears in the list.)"),
        play("Idle1_1"),
        say(R"(We're ready to add our second question.)"),

        // Second question
        moveTo(twoThirds, y("txtQuest")),
        pointAt(panelLeft, genieTop()),
        say(R"(This time we'll add a math question. What is 3 times 4?)"),
        runOn,
        type("txtQuest", QStringLiteral("What is 3 times 4?")),
        play("Idle1_1"),
        moveTo(middle, y("txtAnsw0")),
        pointAt(panelLeft, genieTop()),
        say(R"(Then type in 4 different answers:\pau=200\ 7,\pau=200\ 12,\pau=200\ 8,\pau=200\ and 16.)"),
        runOn,
        type("txtAnsw0", QStringLiteral("7")),
        type("txtAnsw1", QStringLiteral("12")),
        type("txtAnsw2", QStringLiteral("8")),
        type("txtAnsw3", QStringLiteral("16")),
        play("Idle1_1"),
        moveTo(twoThirds, y("txtCorrect")),
        pointAt(panelLeft, genieTop()),
        say(R"(The correct answer is 12. This is answer number 2, so we type 2 here.)"),
        runOn,
        type("txtCorrect", QStringLiteral("2")),
        play("Idle1_1"),
        moveTo(twoThirds, y("cmdAdd")),
        pointAt(panelLeft, genieTop()),
        say(R"(Then click the add to quiz button.)"),
        runOn,
        click,
        addQuestion,
        pointAtList,
        say(R"(Again the question appears in the list.)"),
        play("Idle1_1"),

        // Third question
        moveTo(twoThirds, y("txtQuest")),
        play("GestureRight"),
        say(R"(Now we add our third question. What is the meaning of courtesy?)"),
        runOn,
        type("txtQuest", QStringLiteral("What is the meaning of courtesy?")),
        play("Idle1_1"),
        moveTo(middle, y("txtAnsw0")),
        pointAt(panelLeft, genieTop()),
        // The words are spoken one way and shown another.
        say(R"(\Map="We'll make the answers: politeness. boughing at the waist. free parking. and a woman's bough, made by bending at the knees."="We'll make the answers: politeness; bowing at the waist; free parking; and a woman's bow made by bending at the knees."\.)"),
        runOn,
        type("txtAnsw0", QStringLiteral("politeness")),
        type("txtAnsw1", QStringLiteral("bowing at the waist")),
        type("txtAnsw2", QStringLiteral("free parking")),
        type("txtAnsw3", QStringLiteral("a woman's bow made by bending at the knees")),
        play("Idle1_1"),
        moveTo(twoThirds, y("txtCorrect")),
        pointAt(panelLeft, genieTop()),
        say(R"(The correct answer is answer number 1, politeness, so we type 1 here.)"),
        runOn,
        type("txtCorrect", QStringLiteral("1")),
        play("Idle1_1"),
        moveTo(twoThirds, y("cmdAdd")),
        pointAt(panelLeft, genieTop()),
        say(R"(Then click the add to quiz button.)"),
        runOn,
        click,
        addQuestion,
        // Down at the list's bottom edge, as after the other two questions.
        pointAtList,
        say(R"(Again the question appears in the list.)"),
        play("Idle1_1"),

        // Saving the sample quiz (nothing is deleted first: the save decides)
        say(R"(Now we've finished adding questions to the quiz; so we click on the 'Save Quiz' button.)"),
        runOn,
        click,
        kind(Step::Save),

        // Farewell
        play("Pleased"),
        say(R"(That's \emp\it! You've made a new quiz. Congratulations!)"),
        play("Idle1_1"),
        moveAbove("cmdDemo"),
        pointAtCorner("cmdDemo"),
        say(R"(If you want to see this demo again at any time, just click the 'View Demo' button here.)"),
        moveAbove("cmdHelp"),
        pointAtCorner("cmdHelp"),
        say(R"(Or you can always click on the help button to see some written instructions on making new lists.)"),
        play("RestPose"),
        say(R"(\emp\Thanks for viewing the demonstration. Bye for now.)"),
        play("Wave"),
        type("txtName", {}),
        kind(Step::ClearList),
        runOn,
        kind(Step::End),
    };
    return s;
}

} // namespace

// Function-local static: spelling() runs on the first call only, with initialization the language
// makes thread-safe. Every call returns the same object, which lives until the program ends.
const Script &SpellingDemo()
{
    static const Script script = spelling();
    return script;
}

// Same once-only construction as SpellingDemo, built from math().
const Script &MathDemo()
{
    static const Script script = math();
    return script;
}

// Same once-only construction as SpellingDemo, built from quiz().
const Script &QuizDemo()
{
    static const Script script = quiz();
    return script;
}

// Gives one trace line per step, in the form the runner's trace shows. For example, a Genie speech
// gives "Genie:Speak:" followed by its text, and typing Week1 gives "type txtName=Week1".
QString describe(const Step &step)
{
    // Names by character number: 0 and 1 match kMerlin and kGenie. No step in this file uses 2.
    static const char *const who[] = {"Merlin", "Genie", "Peedy"};
    // acts is read at int(step.act), so its order has to follow the order of Act's enumerators.
    static const char *const acts[] = {"Show", "Hide", "Play", "Speak", "MoveTo", "GestureAt"};
    switch (step.kind) {
    case Step::Action:
        // The character number is clamped to 0..2 before indexing, so -1 prints "Merlin" and 7
        // prints "Peedy".
        return QString::fromLatin1(who[qBound(0, step.character, 2)]) + QLatin1Char(':') +
               QString::fromLatin1(acts[int(step.act)]) + QLatin1Char(':') + step.text;
    case Step::Wait:
        // Only Leaving is named; any other WaitKind prints "wait run-on".
        return step.wait == WaitKind::Leaving ? QStringLiteral("wait leaving")
                                              : QStringLiteral("wait run-on");
    case Step::Type:
        return QStringLiteral("type ") + step.control + QLatin1Char('=') + step.text;
    case Step::AddRow:
        // Cells are joined by '|', empty ones included: cat's row prints "row cat||My cat has two
        // kittens.", and an empty row prints "row ".
        return QStringLiteral("row ") + step.row.join(QLatin1Char('|'));
    case Step::ClearList:
        return QStringLiteral("clear list");
    case Step::Click:
        return QStringLiteral("click");
    case Step::Save:
        return QStringLiteral("save");
    case Step::End:
        return QStringLiteral("end");
    case Step::Screen: {
        QString line = QStringLiteral("screen ") + step.text;
        // The control and the row are appended only when not empty. Op "A", control "B" and row
        // {"c","d"} give "screen A B=c|d"; the same step without a control gives "screen A=c|d".
        if (!step.control.isEmpty())
            line += QLatin1Char(' ') + step.control;
        if (!step.row.isEmpty())
            line += QLatin1Char('=') + step.row.join(QLatin1Char('|'));
        return line;
    }
    }
    // Reached only when step.kind matches none of the cases above, in which case the trace gets an
    // empty line.
    return {};
}

} // namespace Demo
