#pragma once

// The animation preview of the lesson screens: the author picks an animation in cboAction
// and clicks Preview, and Merlin plays it where he stands. The creation screen, the editing
// screen and the row dialog share it; the row dialog previews on behalf of the lesson screen
// that opened it (its table, its Agent control), and never opens a screen of its own.
//
// The five animations that never end by themselves ("Hearing_1" to "Hearing_4" and
// "Idle3_2") are stopped once the clock has passed the whole second the preview began at
// plus two (so after 1.5 to 2.5 seconds); every other one runs to its end.

#include <QPointer>
#include <QStringList>

class Agent;
class QWidget;

class ActionPreview
{
public:
    // The box an unexpected error shows.
    enum class ErrorBox {
        Creation, // "An error has occurred. ", a line break, " Please go to ..."
        Editing,  // the same, first line "An error has occurred. Please email ..."
        Standard, // the row dialog's: the game's standard error box
    };

    // The lesson screen a preview works for.
    struct Screen
    {
        QPointer<QWidget> host; // holds the screen's Agent control
        QStringList table;      // its animation names, in cboAction's order
        ErrorBox box = ErrorBox::Standard;
    };

    // The screen the row dialog works for: the editing screen for exactly
    // FormNames::kLessonEditing, else the creation screen, with the standard error box. A screen
    // that is not loaded is not loaded for it; the dialog itself (fallback) then holds the Agent
    // control.
    static Screen forCallingForm(const QString &strCallingForm, QWidget *fallback);
    static Screen creationScreen(QWidget *LessonCreator);
    static Screen editingScreen(QWidget *LessonEditor, const QStringList &MerlinActions);

    // Preview of the entry at listIndex (-1: nothing chosen). Returns when the animation has
    // been asked for, or, for the five that loop, once it has been stopped.
    static void Run(const Screen &screen, int listIndex);

    // The screen's own Agent control ("Agent1"), made on first use.
    static Agent *Agent1(QWidget *host);

    static bool isLooping(const QString &name);
    static QString nothingChosenMessage()
    {
        return QStringLiteral("Please select an action to preview.");
    }
    static QString dragHint()
    {
        return QStringLiteral("If I'm in your way just click on me, hold the mouse button down "
                              "and drag me out of the way.");
    }

private:
    // objAgent bound to the screen's control, with the three characters on it.
    static void bind(QWidget *host);
    // True when the program is to end (Yes in the box).
    static bool errorBox(ErrorBox box, int number, const QString &description);
};
