#pragma once

// The demonstrations of the creating screens, as data. A demonstration is a list of steps:
// calls on Merlin or Genie, waits for the request of the call just before, the typing,
// row adds, clicks and the save that Genie acts out on the screen, and the screen's end
// clean-up. DemoRunner performs them; the screen supplies where its controls are and what
// typing into them, adding a row and saving mean there.

#include <QList>
#include <QString>
#include <QStringList>

namespace Demo {

enum class Act { Show, Hide, Play, Speak, MoveTo, GestureAt };

// A call that only happens when the character is (or is not) on the screen.
enum class Only { Always, IfVisible, IfHidden };

enum class WaitKind {
    Leaving, // Exit Demo during the wait ends the whole demonstration there
    RunOn,   // Exit Demo only ends this wait: the rest runs through without pausing
};

// One coordinate of a MoveTo or GestureAt, in the screen's pixels, worked out when the step
// runs and rounded half to even.
struct Coord
{
    enum Kind {
        Pixels,    // offset alone
        X,         // the control's left + its width x fraction, + offset
        Y,         // the control's top + its height x fraction, + offset
        InPanelX,  // the control's left inside the entry panel (the panel's own place left
                   // out) + its width x fraction, + offset
        InPanelY,  // the control's top inside the entry panel + its height x fraction, + offset
        GenieLeft, // Genie's own Left and Top at the moment of the call
        GenieTop,
        MerlinLeft, // Merlin's, likewise
        MerlinTop,
    };
    Kind kind = Pixels;
    QString control;
    double fraction = 0;
    double offset = 0;
    // A second control whose left (for an x) or top (for a y), times plusScale, is added.
    QString plus = {};
    double plusScale = 1;
};

struct Step
{
    enum Kind {
        Action,    // a call on a character
        Wait,      // waits for the request of the call just before
        Type,      // sets the whole text of a box ("" empties it)
        AddRow,    // appends a row to the screen's list
        ClearList, // removes every row of the screen's list
        Click,     // the click sound of a button Genie presses
        Save,      // saves the sample list
        End,       // the screen's end clean-up
        Screen,    // another change of the screen, named by text (the host knows them)
    };
    Kind kind = Action;

    // Action
    int character = 1; // index into Common::objCharacters
    Act act = Act::Play;
    QString text; // animation name or words, exactly as spoken
    Coord x, y;
    Only only = Only::Always;

    // Wait
    WaitKind wait = WaitKind::Leaving;
    int timeoutMs = 0; // > 0: the wait gives up after this long and the run goes on

    // Type
    QString control;

    // AddRow: the row's columns in order; Screen: the change's arguments
    QStringList row;
};

struct Script
{
    QString name;
    QList<Step> steps;
};

namespace Build {

inline Coord px(double v)
{
    return {Coord::Pixels, {}, 0, v};
}
inline Coord x(const char *control, double fraction = 0, double offset = 0)
{
    return {Coord::X, QString::fromLatin1(control), fraction, offset};
}
inline Coord y(const char *control, double fraction = 0, double offset = 0)
{
    return {Coord::Y, QString::fromLatin1(control), fraction, offset};
}
inline Coord inPanelX(const char *control, double fraction = 0, double offset = 0)
{
    return {Coord::InPanelX, QString::fromLatin1(control), fraction, offset};
}
inline Coord inPanelY(const char *control, double fraction = 0, double offset = 0)
{
    return {Coord::InPanelY, QString::fromLatin1(control), fraction, offset};
}
inline Coord genieLeft()
{
    return {Coord::GenieLeft, {}, 0, 0};
}
inline Coord genieTop(double offset = 0)
{
    return {Coord::GenieTop, {}, 0, offset};
}

inline Step action(int character, Act act, const QString &text = {}, Only only = Only::Always)
{
    Step s;
    s.kind = Step::Action;
    s.character = character;
    s.act = act;
    s.text = text;
    s.only = only;
    return s;
}
inline Step at(int character, Act act, Coord x, Coord y)
{
    Step s = action(character, act);
    s.x = x;
    s.y = y;
    return s;
}
inline Step kind(Step::Kind k)
{
    Step s;
    s.kind = k;
    return s;
}
inline Step wait(WaitKind w)
{
    Step s = kind(Step::Wait);
    s.wait = w;
    return s;
}
inline Step type(const char *control, const QString &text)
{
    Step s = kind(Step::Type);
    s.control = QString::fromLatin1(control);
    s.text = text;
    return s;
}
// A change of the screen the host performs: op names it ("select", "showFrame" ...),
// control is the control it acts on, args its further values.
inline Step screen(const char *op, const char *control = "", const QStringList &args = {})
{
    Step s = kind(Step::Screen);
    s.text = QString::fromLatin1(op);
    s.control = QString::fromLatin1(control);
    s.row = args;
    return s;
}
inline Step addRow(const QStringList &row)
{
    Step s = kind(Step::AddRow);
    s.row = row;
    return s;
}

} // namespace Build

// Genie shows how a spelling list is made on "Create a Spelling List".
const Script &SpellingDemo();
// Genie shows how a multiple-choice quiz is made on "Create a Quiz".
const Script &QuizDemo();
// Genie shows how a math quiz is made on "Create a Test".
const Script &MathDemo();

// The text of a step for traces and tests: "Genie:Speak:..." and the like.
QString describe(const Step &step);

} // namespace Demo
