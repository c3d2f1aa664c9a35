#pragma once

// What the list chooser does for each game kind: the data sub-folder it lists, its heading
// and layout, the first-visit record it keeps, what Genie says on a first visit, and where
// the chosen file goes. Plain data, so the rules can be checked without a screen.

#include <QList>
#include <QString>
#include <QStringList>

struct ChooserKind
{
    enum class Target {
        Game,   // the game screen plays the file
        Lesson, // the lesson player performs it
        Picker, // a lesson editor takes it as the lesson's closing quiz
    };
    enum class DemoFlag { None, Spell, Quiz, Math, Lesson };

    struct Line
    {
        QString action; // "Speak" or "Play"
        QString text;
    };

    QString gameKind;
    // The data folder's sub-folder ("Lists", "QList", "MathList", "Lessons"); empty for a
    // kind the chooser does not know, which lists nothing.
    QString folder;
    // Empty: the designed heading stays ("Choose a spelling list").
    QString heading;
    bool lessonLayout = false;
    bool demoButton = false;
    // The registry value that records the first-visit introduction; empty for none.
    QString record;
    Target target = Target::Game;
    // Picker kinds: the lesson editor ("Edit Lesson" rather than "Add Lesson") and the tag.
    bool editLesson = false;
    QString quizTag;
    QString noSelection;
    DemoFlag demoFlag = DemoFlag::None;
    // Genie's explanation on a first visit, queued after he points at the list.
    QList<Line> explanation;
    // Genie's last words of the introduction.
    QString offer;
    // After the offer: Yes shows how to make one, No plays the only file. Otherwise the
    // player chooses from the list.
    bool sampleOffer = false;

    static ChooserKind of(const QString &gameKind);
    static bool isPicker(const QString &gameKind);

    // Whether Genie introduces the kind. spellFirst / quizFirst: a first visit of that kind
    // (no record yet); files: the list as shown. The sample rule looks only at the names,
    // never at the kind. A picker serves a lesson editor and gives no introduction.
    static bool introductionRuns(bool picker, bool spellFirst, bool quizFirst,
                                 const QStringList &files);

    static QString registryKey() { return QStringLiteral("Software\\Tavrick\\Brackenloom"); }
    static QString sampleOfferTitle()
    {
        return QStringLiteral("Light my way to this new and fascinating knowledge");
    }
    static QString sampleOfferPrompt()
    {
        return QStringLiteral("Click YES to learn how to make lists or NO to play the sample game");
    }
};
