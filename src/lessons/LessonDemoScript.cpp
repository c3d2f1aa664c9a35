/*
 * Builds, once, the script of Genie's lesson demonstration as one ordered list of steps, and hands
 * it out by reference. Three builders append to that list in turn: firstLesson, then
 * mediaAndPauses, then editingAndEnd, so the order of calls in build is the order of the run.
 * Small helpers wrap the Demo::Build calls so that each step names Genie or Merlin by index,
 * places a point by control name, or acts on the list control lvw by position. Each kWait ends one
 * numbered stretch, and the list closes with a half-minute wait and an End step.
 */
#include "LessonDemoScript.h"

namespace LessonDemoScript {

using namespace Demo;
using namespace Demo::Build;

namespace {

// Index of Merlin, the first argument of action and at. Merlin's steps in the script go through
// merlin() or through an explicit at(kMerlin, ...).
constexpr int kMerlin = 0;
// Index of Genie, who makes every step built by play, say, moveTo and pointAt.
constexpr int kGenie = 1;

// An animation step for Genie. Names are converted as Latin-1 and passed on exactly as spelled, so
// the script's mixed spellings, such as GestureRight, Gestureright and gestureRight, reach
// Act::Play unchanged.
Step play(const char *animation)
{
    return action(kGenie, Act::Play, QString::fromLatin1(animation));
}
// A speech step for Genie. Speech goes through fromUtf8 rather than Latin-1, so any non-ASCII
// character in a line survives the conversion.
Step say(const char *words)
{
    return action(kGenie, Act::Speak, QString::fromUtf8(words));
}
// Genie walks to a point. x and y are Coord values built from control names by the helpers below,
// or by x(), y() and px(); they are not pixels fixed here.
Step moveTo(Coord x, Coord y)
{
    return at(kGenie, Act::MoveTo, x, y);
}
// Genie points at a place instead of walking there. Its only use points at cmdDemo, just after
// Genie has walked to cmdDemo's top with an offset of -300.
Step pointAt(Coord x, Coord y)
{
    return at(kGenie, Act::GestureAt, x, y);
}
// A Merlin step. Show and Hide take the empty default animation, while Play passes a name such as
// wave, Explain, pleased or think.
Step merlin(Act act, const char *animation = "")
{
    // The default "" converts to an empty QString, so a Show or Hide step carries no animation
    // name.
    return action(kMerlin, act, QString::fromLatin1(animation));
}

// Controls of the entry panel report their place inside it; the panel's own left or top is
// added only where Genie goes to a point measured on the whole screen (x() and y()).
Coord panelLeft(const char *control, double widths = 0, double offset = 0)
{
    // widths and offset pass through unchanged. The script uses widths of 0, 1 and -1; for
    // example, panelLeft("cmdAddSpeech", -1) gives the place Merlin moves to while he is hidden.
    return inPanelX(control, widths, offset);
}
Coord panelTop(const char *control, double offset = 0)
{
    // Always passes 0 as the middle argument, so unlike panelLeft it takes no multiple, only an
    // offset. Every call in the script passes no offset either.
    return inPanelY(control, 0, offset);
}
// "+ Picture1's left / top": the control's place on the screen.
Coord screenLeft(const char *control, double offset = 0)
{
    // Fixes the middle argument at 0. Where the script needs one width along, as with txtName,
    // cmdQuiz or the cmdHelp offset, it calls x() directly instead.
    return x(control, 0, offset);
}
Coord screenTop(const char *control, double offset = 0)
{
    // Same shape as screenLeft. No screenTop call in the script passes an offset; vertical offsets
    // such as y("lvw", 0, 20) go through y() directly.
    return y(control, 0, offset);
}

// One wait step, copied into the list wherever kWait appears. Unlike lastWait, it keeps whatever
// timeout wait() gives.
const Step kWait = wait(WaitKind::Leaving);

// Genie's goodbye wave: nothing can stop the run any more, so a wave that never ends is
// given up on after half a minute and the end follows.
constexpr int kLastWaitMs = 30000;
// Builds a fresh wait each time rather than changing the shared kWait, so the other waits keep
// their own timeout.
Step lastWait()
{
    Step s = wait(WaitKind::Leaving);
    // 30000 ms is 30 s. It is set only on this step, which editingAndEnd places directly before
    // the End step.
    s.timeoutMs = kLastWaitMs;
    return s;
}

// The sample web row: a page of this program's site, written without a scheme.
const QString kWebAddress = QStringLiteral("quorbel.example.org/lessons.htm");
// Typed into txtSpeech and then added as the Speech row, so both steps show the same text. Change
// it here, not at either use.
const QString kWebsiteSpeech = QStringLiteral(
    "This is a great website. Have a look at it and then when you're ready, close the website "
    "and click the continue button to continue the lesson.");
// Typed into txtSpeech and then added as the Reference row. As with kWebsiteSpeech, one string
// serves both steps.
const QString kReference = QStringLiteral("Fireworks video made for Quorbel.");

// Naming the lesson, a speech, an action with Merlin's preview of the wave, Merlin's sample
// actions, a spoken fact and a clear fact.
void firstLesson(QList<Step> &s)
{
    // Appends in written order to the list that build passes in; because build calls this first,
    // these steps open the run. Rows reach lvw three ways here: rowFromBox copies txtSpeech into a
    // row labelled Speech or Spoken Fact, screen("actionRow") follows the Add to List click, and
    // addRow gives both columns outright. Each rowFromBox is followed by typing an empty string
    // into txtSpeech, so the box is blank for the next entry.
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

// Pictures, documents, a website with a speech and a pause, a video with a speech over it
// and a pause, and a reference.
void mediaAndPauses(QList<Step> &s)
{
    // One click step, reused by copy. Each click in the list stands for one press of whatever
    // Genie last pointed at.
    const Step click = kind(Step::Click);
    // scrollLast follows every addRow from the website row onward. The Picture row added before it
    // gets none.
    const Step scrollLast = screen("scrollLast", "lvw");
    // Continues the same list straight after firstLesson's last step, with no wait between them.
    // The file box steps pass front when it is shown for the picture and back when it is hidden
    // after the video; the other showFrame and hideFrame steps here pass nothing. In the Coord
    // that names Picture1, the last field, 1/15.0, means a panel left of 1500 adds only 100.
    s += {
        // 1
        say(R"(\emp\Now I'll add a picture.)"),
        moveTo(screenLeft("cmdAddPicture", 40), screenTop("cmdAddPicture")),
        play("Explain"),
        say("There are 2 different ways to add a picture."),
        play("gestureRight"),
        say("To add the picture as a standard picture, click the Add Picture or Document "
            "button."),
        play("GestureLeft"),
        say("To add the picture as a background, click the Add Background button."),
        play("restPose"),
        say(R"(If you add a background, the picture will be made as big as the \EMP\whole \EMP\screen, so that it acts as a background for the lesson.)"),
        play("Idle1_1"),
        play("GestureRight"),
        say("I want to add the picture as a standard picture, so I'll click the Add Picture or "
            "Document button."),
        kWait,
        // 2: the picture of a file box stands in for the real one.
        click,
        screen("showFrame", "fraFilebox", {QStringLiteral("front")}),
        play("GestureUp"),
        say("A file box opens."),
        play("idle1_1"),
        say("Select the picture that you want and then click the open button on the file box."),
        kWait,
        // 3
        click,
        screen("hideFrame", "fraFilebox"),
        addRow({QStringLiteral("Picture"), QStringLiteral("Picture1.bmp")}),
        play("GestureDown"),
        say("Again the picture is added to the list."),
        play("Idle1_1"),
        say("You can add a document in exactly the same way that you add a picture, by clicking "
            "the Add Picture or Document button."),
        play("Blink"),
        // Spoken as words, shown as the endings.
        say(R"(You can add \EMP\any document that ends in \Map=")"
            R"(dot text, dot TXT or dot RTF"=".text, .txt or .rtf."\)"),
        play("Idle1_1"),
        play("Think"),
        say("If you want to add a word document, you should first save it as a rich text file."),
        play("Idle1_1"),
        play("Explain"),
        say(R"(You can do this by opening the document in your word processor,\Pau=300\ selecting \EMP\File,\Pau=400\ Save \EMP\As,\Pau=300\ and choosing 'Rich Text Format', as the 'Save \EMP\as Type'.)"),
        play("Idle1_1"),
        say(R"(After you have saved the Word document as a rich text file,\Pau=200\ you can add the rich text file to the lesson,\Pau=200\ by clicking the Add Picture or Document button.)"),
        play("Idle1_1"),
        play("Idle1_1"),
        play("Pleased"),
        say(R"(Now let's add a \emp\website.)"),
        // The panel's left counts here in twips of its own, so it adds only a fraction.
        moveTo(Coord{Coord::InPanelX, QStringLiteral("txtName"), 1, 0, QStringLiteral("Picture1"),
                     1 / 15.0},
               screenTop("cmdAddWeb")),
        play("GestureRight"),
        say(R"(I'll type a \EMP\website address in the Add website box)"),
        kWait,
        // 4
        type("txtWeb", kWebAddress),
        play("Gestureleft"),
        say("and then I'll click the Add to List button."),
        kWait,
        // 5
        click,
        addRow({QStringLiteral("Web"), kWebAddress}),
        scrollLast,
        type("txtWeb", {}),
        play("GestureDown"),
        say("Again the website appears in the list."),
        play("Pleased"),
        say(R"(When the lesson is played, your web browser will be opened,\Pau=100\ and you will be taken \EMP\straight to the website.)"),
        play("sad"),
        say("Of course if you are not connected to the internet, this part won't work."),
        play("Idle1_1"),
        say(R"(I'd like Merlin to say something about the website when it opens,\Pau=100\ so I'll add some speech next.)"),
        moveTo(panelLeft("txtName", 1), screenTop("cmdAddSpeech")),
        play("GestureRight"),
        say("First I'll type in the speech"),
        kWait,
        // 6
        type("txtSpeech", kWebsiteSpeech),
        play("gestureLeft"),
        say("and then I'll click the Add as Speech button."),
        kWait,
        // 7
        click,
        addRow({QStringLiteral("Speech"), kWebsiteSpeech}),
        scrollLast,
        type("txtSpeech", {}),
        play("GestureDown"),
        say("Our speech is added to the list."),
        play("Idle1_1"),
        say("Next I want the lesson to pause while the player has a look at the website."),
        moveTo(screenLeft("cmdClear"), screenTop("cmdClear")),
        play("Gestureleft"),
        say("To do this, I click the Add Pause button."),
        kWait,
        // 8
        click,
        addRow({QStringLiteral("Pause"), QString()}),
        scrollLast,
        play("GestureDown"),
        say("The word, Pause, is added to the list."),
        play("Explain"),
        say(R"(This will make a \EMP\Continue button appear on the lesson page. The lesson will pause until the player clicks the Continue button.)"),
        play("Idle1_1"),
        play("Pleased"),
        say("Now when I play the lesson, the website will be opened."),
        play("Blink"),
        say("Then Merlin will say, 'This is a great website. Have a look at it and then when "
            "you're ready, close the website and click the continue button to continue the "
            "lesson.'"),
        play("Blink"),
        say("Then the lesson will pause until the player clicks the Continue button."),
        play("Idle1_1"),
        play("Idle1_1"),
        moveTo(screenLeft("cmdAddBackground"), screenTop("cmdAddVideo")),
        play("GestureLeft"),
        say("The Add Video or Audio button lets you add video and audio files to the lesson."),
        play("Restpose"),
        say("I'll click the button"),
        kWait,
        // 9
        click,
        screen("showFrame", "fraFilebox"),
        play("GestureUp"),
        say("and a file box opens up."),
        play("Idle1_1"),
        say("Select the video that you want and then click the open button on the file box."),
        kWait,
        // 10
        click,
        screen("hideFrame", "fraFilebox", {QStringLiteral("back")}),
        addRow({QStringLiteral("Video/Audio"), QStringLiteral("Fireworks.mpg")}),
        scrollLast,
        play("GestureDown"),
        say("The video is added to the list."),
        play("Idle1_1"),
        say("If you want the lesson to wait until a video has finished playing before it does "
            "anything else, you can click the Add Pause button."),
        play("Idle1_1"),
        say(R"(But I don't want to pause straight away. I'd like Merlin to \EMP\talk while the video is playing, so I'll add some speech.)"),
        moveTo(x("txtName", 1), screenTop("cmdAddSpeech")),
        play("GestureRight"),
        say("I'll type in the speech"),
        kWait,
        // 11
        type("txtSpeech", QStringLiteral("Here are some spectacular fireworks.")),
        play("gestureLeft"),
        say("and click the Add as Speech button."),
        kWait,
        // 12
        click,
        addRow({QStringLiteral("Speech"), QStringLiteral("Here are some spectacular fireworks.")}),
        scrollLast,
        type("txtSpeech", {}),
        play("GestureDown"),
        say("Our speech is added to the list."),
        play("Idle1_1"),
        moveTo(screenLeft("cmdClear"), screenTop("cmdClear")),
        play("Gestureleft"),
        say(R"(\EMP\Now I'll add a pause.)"),
        kWait,
        // 13
        click,
        addRow({QStringLiteral("Pause"), QString()}),
        scrollLast,
        play("GestureDown"),
        say("Our pause is added to the list."),
        play("Idle1_1"),
        say(R"(Now when the lesson is played,\Pau=200\ Merlin will say: 'Here are some spectacular fireworks.'\Pau=400\ while the video is playing.)"),
        say(R"(\EMP\Then the lesson will wait until the video has finished \EMP\playing, before it does anything else.)"),
        play("Idle1_1"),
        play("Think"),
        say("There are a few things I should point out about pauses."),
        play("Explain"),
        say(R"(Firstly, the lesson will automatically pause,\Pau=200\ if you add a video or audio file,\Pau=200\ then add a website,\Pau=100\ \EMP\picture,\Pau=200\ \EMP\document,\Pau=100\ background,\Pau=100\ fact \EMP\summary\Pau=100\ or a second audio or video file.\Pau=200\)"),
        play("blink"),
        say(R"(In any of these cases,\Pau=200\ the lesson will automatically wait until the video or audio file has finished,\Pau=200\ before it continues.)"),
        // What older systems could not play at once is not told here, as it is untrue on
        // this program's systems; Genie's idle moves around that talk stay.
        play("Idle1_1"),
        play("Idle1_1"),
        play("Idle1_1"),
        play("Pleased"),
        say(R"(\emp\Now I'd like to put in a reference telling people where I got the video from.)"),
        moveTo(x("txtName", 1), screenTop("cmdUnspokenFact")),
        play("GestureLeft"),
        say("References can be added using the Add as Reference button."),
        play("Idle1_1"),
        play("GestureRight"),
        say("First I'll type in my reference."),
        kWait,
        // 14
        type("txtSpeech", kReference),
        play("GestureLeft"),
        say("Then I'll click the Add as Reference button."),
        kWait,
        // 15: runs on without a wait.
        click,
        addRow({QStringLiteral("Reference"), kReference}),
        screen("deselect", "lvw", {QStringLiteral("1")}),
        scrollLast,
        type("txtSpeech", {}),
        play("GestureDown"),
        say("The reference is added to the list."),
        play("Idle1_1"),
        say("When I play the lesson, the reference will appear in small text at the bottom of "
            "the screen, when my video is played."),
        play("Idle1_1"),
        play("Idle1_1"),
        play("Explain"),
    };
}

// Runs one list operation on lvw at a position given as text. The script uses positions 1, 2, 3
// and last with the ops scrollTo, select, deselect and removeRow.
Step rows(const char *op, const char *position)
{
    // The position becomes the one extra argument, converted as Latin-1 like the animation names.
    return screen(op, "lvw", {QString::fromLatin1(position)});
}
// Inserts a row into lvw at a position, with both columns given. The script uses only position 3,
// each time after row 2 has been selected.
Step insertRow(const char *position, const QString &label, const QString &item)
{
    // Position, label and item go as three arguments in that order. The label and item match the
    // two columns that addRow fills elsewhere.
    return screen("insertRow", "lvw", {QString::fromLatin1(position), label, item});
}

// Inserting a row part way, the fact summary, the closing quiz, editing a row, cut and
// paste, Delete Row, a section preview, saving, and goodbye.
void editingAndEnd(QList<Step> &s)
{
    // As in mediaAndPauses, a copied click step. The pair in stretch 6 stands for the double click
    // on a row.
    const Step click = kind(Step::Click);
    // Typed into txtSpeech and inserted as row 3 from the same string, so the two agree.
    const QString welcome = QStringLiteral("Welcome to the lesson.");
    // Appends the last part, which ends with lastWait and the End step. Selection is kept by hand:
    // before each select, the rows picked earlier are deselected, and the shift click of stretch
    // 13 is drawn as selecting rows 2 and 3 after row 1. Trace of cut and paste: with rows Hi
    // there, Wave, Welcome, removeRow 2 drops Wave so that Welcome becomes row 2, then insertRow 3
    // puts Wave back after it, giving Hi there, Welcome, Wave.
    s += {
        // 1
        say(R"(\emp\So far, everything we've done has been added to the list one after another.)"),
        play("Think"),
        say(R"(But if you want to add something part way through the list,\Pau=200\ all you have to do is click on the row that you want the \emp\next row to be added after.)"),
        rows("scrollTo", "1"),
        moveTo(screenLeft("txtName"), y("lvw", 0, 20)),
        play("GestureRight"),
        say(R"(I want to add some more speech after Merlin waves,\Pau=300\ so I'll click on the \emp\second row in the list here.)"),
        kWait,
        // 2
        click,
        rows("deselect", "last"),
        rows("deselect", "1"),
        rows("select", "2"),
        play("Idle1_1"),
        say("You'll notice that the row is highlighted."),
        play("Idle1_1"),
        moveTo(x("txtName", 1), screenTop("cmdAddSpeech")),
        play("GestureRight"),
        say("I'll type in the speech that I want to add"),
        kWait,
        // 3
        type("txtSpeech", welcome),
        play("gestureLeft"),
        say("and click the Add as Speech button."),
        kWait,
        // 4
        click,
        insertRow("3", QStringLiteral("Speech"), welcome),
        rows("scrollTo", "1"),
        type("txtSpeech", {}),
        rows("deselect", "2"),
        rows("select", "3"),
        play("GestureDown"),
        say(R"(The speech is added to the list, \emp\immediately after the row that I clicked on.)"),
        play("Idle1_1"),
        play("Idle1_1"),
        say("I've added all of the information I wanted to add to the lesson."),
        play("Think"),
        say(R"(Now at the end of the lesson I'd like Merlin to go over the important \emp\facts from the lesson.)"),
        moveTo(screenLeft("cmdAddVideo"), screenTop("cmdAddVideo")),
        play("GestureLeft"),
        say("so I'll click the Add Fact Summary button."),
        kWait,
        // 5
        click,
        addRow({QStringLiteral("Fact Summary"), QString()}),
        rows("deselect", "3"),
        rows("scrollTo", "last"),
        play("Pleased"),
        say(R"(This means that Merlin will read out all of the facts from the lesson.\Pau=300\ The facts will also be displayed on a \emp\blackboard.)"),
        play("Idle1_1"),
        play("Idle1_1"),
        say(R"(After the summary, I'd like the player to be taken to a multiple choice \emp\quiz,\Pau=200\ to test how well they remember the \emp\lesson.)"),
        moveTo(x("cmdQuiz", 1), screenTop("lblQuiz")),
        play("GestureRight"),
        say("The Select Quiz button lets you select a quiz to link to at the end of the lesson."),
        play("RestPose"),
        say(R"(If you haven't yet made the quiz that you want to link to, you can always come back and edit the lesson \emp\later,\Pau=200\ after you've made the quiz.)"),
        play("Idle1_1"),
        play("Idle1_1"),
        play("Explain"),
        say(R"(If you make a mistake during the lesson, you can edit a row that you've already added to the \emp\list.)"),
        rows("scrollTo", "1"),
        moveTo(x("txtName", 1), y("lvw")),
        play("GestureRight"),
        say("Just double click on the row you want to edit."),
        kWait,
        // 6: a double click, and the picture of the row dialog.
        click,
        click,
        screen("showFrame", "fraEditForm", {QStringLiteral("front")}),
        play("gestureup"),
        say(R"(A page will open up,\Pau=200\ showing the \emp\full details of the row you double clicked on.)"),
        play("Idle1_1"),
        say(R"(You can make any changes you want,\Pau=200\ and then click the OK button.)"),
        kWait,
        // 7
        click,
        screen("hideFrame", "fraEditForm"),
        play("Idle1_1"),
        play("Idle1_1"),
        say(R"(You can also cut and paste rows if you decide you want to change the order of the \emp\rows.)"),
        play("Idle1_1"),
        say("To cut a row, I'll right click on the row I want to cut"),
        kWait,
        // 8: the picture of the pop-up menu.
        click,
        rows("deselect", "1"),
        rows("select", "2"),
        play("GestureRight"),
        screen("showFrame", "fraCutPaste"),
        say("and select Cut from the popup menu that appears."),
        kWait,
        // 9
        click,
        screen("hideFrame", "fraCutPaste", {QStringLiteral("front")}),
        rows("removeRow", "2"),
        play("Idle1_1"),
        say("The row I selected has disappeared."),
        play("Idle1_1"),
        say("Now I right click on the row I want to paste after."),
        kWait,
        // 10
        click,
        rows("select", "2"),
        screen("showFrame", "fraCutPaste"),
        play("GestureRight"),
        say("and select Paste from the popup menu that appears."),
        kWait,
        // 11
        click,
        screen("hideFrame", "fraCutPaste"),
        insertRow("3", QStringLiteral("Action"), QStringLiteral("Wave")),
        play("Idle1_1"),
        say(R"(My row has been pasted \emp\immediately after the row I clicked on.)"),
        play("Idle1_1"),
        play("Idle1_1"),
        moveTo(x("Command2"), y("lvw")),
        play("gesturedown"),
        say(R"(You can also delete rows by clicking on the row you want to delete then clicking the Delete Row\Pau=50\ button.)"),
        play("Idle1_1"),
        moveTo(x("cmdRun"), y("lvw")),
        play("Explain"),
        say("Before I save my lesson, there's one very useful button I should talk about."),
        play("Gesturedown"),
        say("The Preview Section button."),
        play("Blink"),
        say("The Preview Section button lets you preview all, or part of a lesson."),
        play("Pleased"),
        say(R"(This means that when you are making a lesson,\Pau=200\ you don't have to play the whole lesson, to find out if something at the \emp\end of the lesson looks OK.)"),
        play("Idle1_1"),
        say("To preview a section, you need to select the rows that you want to preview."),
        moveTo(panelLeft("txtName"), y("lvw")),
        play("GestureRight"),
        say("Click on the first row that you want to preview"),
        kWait,
        // 12
        click,
        rows("deselect", "last"),
        rows("select", "1"),
        rows("deselect", "2"),
        moveTo(panelLeft("txtName"), y("lvw", 0, 60)),
        play("GestureRight"),
        say(R"(then hold down the \emp\shift key, and click on the \emp\last row you want to preview.)"),
        kWait,
        // 13
        click,
        rows("select", "2"),
        rows("select", "3"),
        play("GestureRight"),
        say("The rows are now highlighted."),
        moveTo(x("cmdRun"), y("lvw")),
        play("GestureDown"),
        say("Click on the Preview Section button."),
        kWait,
        // 14: Preview Section is not pressed.
        play("Explain"),
        say(R"(You will be taken to the lesson page,\Pau=200\ and the part of the lesson that you have selected will be \emp\played.)"),
        play("RestPose"),
        say(R"(\EMP\Then you will be brought back here to the Add Lesson page.)"),
        play("Idle1_1"),
        play("Idle1_1"),
        moveTo(panelLeft("cmdSave", 0, -50), screenTop("cmdAddVoiceover")),
        play("gesturedown"),
        say("Now we've finished making the lesson. To save the lesson, I would click on the Save "
            "Lesson button."),
        kWait,
        // 15: Save Lesson is not pressed. From here on the demonstration cannot be stopped.
        play("Idle1_1"),
        play("Pleased"),
        say(R"(That's \EMP\it! Now you know how to make a new lesson. Congratulations!)"),
        play("Idle1_1"),
        moveTo(x("cmdDemo"), y("cmdDemo", 0, -300)),
        play("GestureDown"),
        screen("caption", "cmdDemo", {QStringLiteral("&View Demo")}),
        say("If you want to see this demo again at any time, just click the 'View Demo' button "
            "here."),
        moveTo(x("cmdHelp", 0, -50), y("cmdHelp", 0, -300)),
        play("GestureDown"),
        say("Or you can always click on the help button to see some written instructions on "
            "making new lessons."),
        play("RestPose"),
        say(R"(\emp\Thanks for viewing the demonstration. Bye for now.)"),
        play("Wave"),
        type("txtName", {}),
        lastWait(),
        kind(Step::End),
    };
}

// Fills a fresh Script in three calls whose order is the order of the run. Moving editingAndEnd
// earlier would take the goodbye, lastWait and End step off the end of the list.
Script build()
{
    // build runs only once, from RunLessonDemo's static, so this Script becomes the one kept for
    // the program's life.
    Script s;
    // The name is stored with the script; RunLessonDemo below carries the same name.
    s.name = QStringLiteral("RunLessonDemo");
    // Each builder takes the same list by reference and appends to it. None of them clears it, so
    // steps pile up in call order.
    firstLesson(s.steps);
    // Starts at the Add Picture stretch, right after firstLesson's Pleased step.
    mediaAndPauses(s.steps);
    // Adds the editing stretches and the only End step in the script.
    editingAndEnd(s.steps);
    return s;
}

} // namespace

// Returns the one shared script. Callers read it through a const reference and do not get a copy
// per run.
const Script &RunLessonDemo()
{
    // A function-local static, built by the first call and reused by every later call. C++11 makes
    // that first construction happen only once, even if two threads call at the same moment.
    static const Script script = build();
    return script;
}

} // namespace LessonDemoScript
