#pragma once

// The two scripted introductions of the main menu, as data. A script is a list of steps:
// calls on one of the three characters, wait points, and the release of the request slots
// at the end. IntroRunner performs them.

#include <QList>
#include <QString>

namespace Intro {

// Where a step keeps the request its call returns, and which request a wait looks at.
enum class Slot {
    None,
    IntroRequest,  // the menu's objIntroRequest
    IntroRequest2, // the menu's objIntroRequest2
    Request,       // Common::objRequest
    Request2,      // Common::objRequest2
};

enum class Act { Show, Hide, Play, Speak, MoveTo, Stop };

enum class WaitKind {
    First,         // after the first speech: a failed speech ends the introduction
    Plain,         // until the request is finished, whatever the user does
    Interruptible, // also ends, stopping the characters, once a menu button was used
};

// What an interruptible wait does to the characters after a menu button was used.
enum class StopBlock {
    Standard,
    Farewell, // Merlin says good-bye between the Stops and the StopAlls
};

// A coordinate of a MoveTo: whole screen pixels, or a value known only when the step runs.
struct Coord
{
    enum Kind {
        Pixels,
        IntroY, // the menu's intIntroY (just above its hidden title label)
        WammyX, // Genie's spot before the triple wammy, which depends on the screen
        WammyY,
    };
    Kind kind = Pixels;
    int px = 0;
};

struct Step
{
    enum Kind { Action, Wait, Release };
    Kind kind = Action;

    // Action
    int character = 0; // index into Common::objCharacters
    Act act = Act::Show;
    QString text;          // animation name or words to speak, exactly as scripted
    bool greeting = false; // Speak "Welcome to the " + the product name + "!"
    Coord x, y;
    Slot store = Slot::None;

    // Wait
    WaitKind wait = WaitKind::Plain;
    Slot on = Slot::None;
    Slot on2 = Slot::None; // a second request that must also finish
    StopBlock stop = StopBlock::Standard;
};

struct Script
{
    QString name; // "IntroOne" or "IntroTwo"
    QList<Step> steps;
    // The box shown when the first speech fails.
    QString speechFailureText;
};

// Builders for the script tables (and for tests that need a script of their own).
namespace Build {

inline Coord px(int v)
{
    return {Coord::Pixels, v};
}
inline Coord introY()
{
    return {Coord::IntroY, 0};
}
inline Coord wammyX()
{
    return {Coord::WammyX, 0};
}
inline Coord wammyY()
{
    return {Coord::WammyY, 0};
}

inline Step action(int character, Act act, const QString &text, Slot store)
{
    Step s;
    s.kind = Step::Action;
    s.character = character;
    s.act = act;
    s.text = text;
    s.store = store;
    return s;
}

inline Step show(int c, Slot store = Slot::None)
{
    return action(c, Act::Show, {}, store);
}
inline Step hide(int c, Slot store = Slot::None)
{
    return action(c, Act::Hide, {}, store);
}
inline Step stop(int c, Slot store = Slot::None)
{
    return action(c, Act::Stop, {}, store);
}
inline Step play(int c, const char *animation, Slot store = Slot::None)
{
    return action(c, Act::Play, QString::fromLatin1(animation), store);
}
inline Step speak(int c, const char *words, Slot store = Slot::None)
{
    return action(c, Act::Speak, QString::fromLatin1(words), store);
}
inline Step greeting(int c, Slot store = Slot::None)
{
    Step s = action(c, Act::Speak, {}, store);
    s.greeting = true;
    return s;
}
inline Step moveTo(int c, Coord x, Coord y, Slot store = Slot::None)
{
    Step s = action(c, Act::MoveTo, {}, store);
    s.x = x;
    s.y = y;
    return s;
}

inline Step waitStep(WaitKind kind, Slot on, Slot on2, StopBlock stop)
{
    Step s;
    s.kind = Step::Wait;
    s.wait = kind;
    s.on = on;
    s.on2 = on2;
    s.stop = stop;
    return s;
}
inline Step firstWait(Slot on)
{
    return waitStep(WaitKind::First, on, Slot::None, StopBlock::Standard);
}
inline Step plainWait(Slot on)
{
    return waitStep(WaitKind::Plain, on, Slot::None, StopBlock::Standard);
}
inline Step interruptibleWait(Slot on, StopBlock stop = StopBlock::Standard)
{
    return waitStep(WaitKind::Interruptible, on, Slot::None, stop);
}
inline Step interruptibleWait(Slot on, Slot on2)
{
    return waitStep(WaitKind::Interruptible, on, on2, StopBlock::Standard);
}
inline Step release()
{
    Step s;
    s.kind = Step::Release;
    return s;
}

} // namespace Build

const Script &IntroOne();
const Script &IntroTwo();

QString slotName(Slot slot);

} // namespace Intro
