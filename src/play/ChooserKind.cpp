/*
 * Describes how the list chooser behaves for each game-kind string. The namespace helpers fill the
 * folder, heading, message and tag shared by a kind. Then of() starts from defaults (Target::Game
 * and a sample offer for "game"), returns early for picker kinds with the tag taken from the
 * kind's last word, and adds the first-visit explanation and offer for the four known kinds.
 * introductionRuns decides separately whether that introduction is spoken.
 */
#include "ChooserKind.h"

namespace {

const QString kSpellingMsg =
    QStringLiteral("Please choose a spelling list by clicking on the name of the list.");
const QString kQuizMsg =
    QStringLiteral("Please choose a quiz by clicking on the name of the quiz.");
const QString kMathMsg =
    QStringLiteral("Please choose a Math Test by clicking on the name of the test.");
const QString kLessonMsg =
    QStringLiteral("Please choose a lesson by clicking on the name of the lesson.");

// %1 and %2 are filled by arg(). The backslash-delimited tags pass through unchanged inside the
// spoken text.
const QString kDemoOffer = QStringLiteral(
    "If you'd like me to show you how to do this, click the button called:\\pau=200\\ Demo of "
    "how to Make a List.\\pau=200\\ Otherwise, choose %1 by clicking on the name of the "
    "%2,\\pau=200\\ then click the \\emp\\Next button.");
const QString kSampleOffer =
    QStringLiteral("If you'd like me to show you how to do this, click the yes button. "
                   "Otherwise, click No, and I'll start the sample %1 for you.");

// Builds a Line whose action is "Speak" or "Play".
ChooserKind::Line speak(const char *text)
{
    return {QStringLiteral("Speak"), QString::fromUtf8(text)};
}
ChooserKind::Line playLine(const char *name)
{
    return {QStringLiteral("Play"), QString::fromUtf8(name)};
}

// Sets no heading, so the chooser's designed heading stays.
void spellingList(ChooserKind &k)
{
    k.folder = QStringLiteral("Lists");
    k.noSelection = kSpellingMsg;
    k.quizTag = QStringLiteral("Spelling");
}
void quiz(ChooserKind &k)
{
    k.folder = QStringLiteral("QList");
    k.heading = QStringLiteral("Select a Quiz");
    k.noSelection = kQuizMsg;
    k.quizTag = QStringLiteral("Quiz");
}
void mathQuiz(ChooserKind &k)
{
    k.folder = QStringLiteral("MathList");
    k.heading = QStringLiteral("Select a Math Test");
    k.noSelection = kMathMsg;
    k.quizTag = QStringLiteral("Math");
}

} // namespace

// A prefix test that is case-sensitive. A shorter string such as "Add" is returned whole by left()
// and so does not match.
bool ChooserKind::isPicker(const QString &gameKind)
{
    return gameKind.left(10) == QLatin1String("Add Lesson") ||
           gameKind.left(11) == QLatin1String("Edit Lesson");
}

ChooserKind ChooserKind::of(const QString &gameKind)
{
    ChooserKind k;
    k.gameKind = gameKind;
    // This default offer stays for Math and for any unknown kind.
    k.offer = kSampleOffer.arg(QStringLiteral("game"));
    k.sampleOffer = true;

    if (isPicker(gameKind)) {
        k.target = Target::Picker;
        k.editLesson = gameKind.left(11) == QLatin1String("Edit Lesson");
        // The tag is the kind's last word.
        const QString last = gameKind.section(QLatin1Char(' '), -1);
        if (last == QLatin1String("Spelling"))
            spellingList(k);
        else if (last == QLatin1String("Quiz"))
            quiz(k);
        else if (last == QLatin1String("Math"))
            mathQuiz(k);
        // Overrides the helper's tag, so an unrecognised last word still becomes the tag.
        k.quizTag = last;
        if (k.noSelection.isEmpty())
            k.noSelection = kSpellingMsg;
        return k;
    }

    if (gameKind == QLatin1String("Spelling")) {
        spellingList(k);
        k.demoButton = true;
        k.record = QStringLiteral("SpellingDemoPlayed");
        k.demoFlag = DemoFlag::Spell;
        k.explanation = {
            speak("You can see there are some spelling lists here already."), playLine("Explain"),
            speak("But you can also make your \\emp\\own spelling lists! It's very easy to "
                  "create a list containing all of the weeks spelling words from school.")};
        // The offer reads, for example, "choose a spelling list by clicking on the name of the
        // list".
        k.offer = kDemoOffer.arg(QStringLiteral("a spelling list"), QStringLiteral("list"));
        // Without a sample offer, the player chooses from the list after the introduction.
        k.sampleOffer = false;
    } else if (gameKind == QLatin1String("Quiz")) {
        quiz(k);
        k.demoButton = true;
        k.record = QStringLiteral("QuizDemoPlayed");
        k.demoFlag = DemoFlag::Quiz;
        k.explanation = {speak("You can see there are some quizzes here already."), playLine("Explain"),
                         speak("But you can also make your \\emp\\own quizzes!"),
                         speak("It's very easy to create a quiz containing math, history, or "
                               "geography questions, in fact questions on any subject at all.")};
        k.offer = kDemoOffer.arg(QStringLiteral("a quiz"), QStringLiteral("quiz"));
        k.sampleOffer = false;
    } else if (gameKind == QLatin1String("Math")) {
        mathQuiz(k);
        // Math has no demo button or record and keeps the "game" sample offer.
        k.demoFlag = DemoFlag::Math;
        k.explanation = {speak("You can see there is only one quiz here."), playLine("Explain"),
                         speak("That's because you get to make your own math quizzes!"),
                         speak("It's very easy to create a quiz containing math homework, "
                               "revision questions, times tables, or whatever math questions "
                               "you want!")};
    } else if (gameKind == QLatin1String("Lesson")) {
        k.folder = QStringLiteral("Lessons");
        k.heading = QStringLiteral("Select a Lesson");
        k.lessonLayout = true;
        k.target = Target::Lesson;
        k.noSelection = kLessonMsg;
        k.demoFlag = DemoFlag::Lesson;
        k.explanation = {speak("You can see there is only one lesson here."), playLine("Explain"),
                         speak("That's because you get to make your own lessons!"),
                         speak("You can create animated lessons containing speech, pictures, "
                               "videos, facts, references and more!")};
        k.offer = kSampleOffer.arg(QStringLiteral("lesson"));
    }
    // Any other kind lists nothing and, without a list, has nothing to hand on; its message
    // is the spelling list's, as the chooser's design heading is.
    if (k.noSelection.isEmpty())
        k.noSelection = kSpellingMsg;
    return k;
}

// A picker never gets an introduction, and a first visit of Spelling or Quiz always does.
// Otherwise the list must hold exactly one file with one of the two sample names; an empty list
// gives false.
bool ChooserKind::introductionRuns(bool picker, bool spellFirst, bool quizFirst,
                                   const QStringList &files)
{
    if (picker)
        return false;
    if (spellFirst || quizFirst)
        return true;
    return files.size() == 1 && (files.first() == QLatin1String("Sample Math Quiz") ||
                                 files.first() == QLatin1String("Sample Lesson"));
}
