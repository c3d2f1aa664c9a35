#pragma once

// The "Test Pronunciation" buttons of the spelling list screens: Merlin says the typed
// spelling or pronunciation while his balloon shows the spelling. Six buttons share one
// procedure and differ only in the rows of the table below. A press that finds the
// character connection lost binds the screen's own Agent control and loads the characters
// again; a speech request that fails explains why and goes back to the main menu.

#include <QPoint>
#include <QString>
#include <functional>

class Agent;
class Form;

class PronunciationTest
{
public:
    enum class Move { None, Creator, Editor, EditorShort };
    enum class Hint { None, Long, Short };

    struct Button
    {
        QString name;         // the button's member name
        QString emptyMessage; // shown when the required box is empty
        bool fullStop;        // the tag is followed by a full stop
        bool showOnRebind;    // a lost connection: Merlin is shown after the rebinding
        Move moveOnRebind;    // ... and moved
        Hint hintOnRebind;    // ... and says how to drag him away
        bool showIfHidden;    // every press shows a hidden Merlin before speaking
    };
    // The six buttons: cmdTestit, cmdTest (creator); cmdATest, cmdATest2, cmdETest, cmdETest2.
    static const QList<Button> &buttons();
    static const Button &button(const QString &name);

    static QString longHint();
    static QString shortHint();

    // The text Merlin is asked to say: \Map="spoken"="shown"\ and, on most buttons, a full
    // stop. A typed double quote would end the tag early, so it goes in as a closing curly
    // quote; a backslash cannot end the tag and goes in unchanged.
    static QString speechText(const QString &spoken, const QString &shown, bool fullStop);

    struct Screen
    {
        Form *form = nullptr;
        std::function<Agent *()> ownAgent;     // the screen's Agent1
        std::function<QPoint(Move)> placement; // where Merlin goes, in stage pixels
        Move rebindPlacement = Move::Creator;  // the placement of the error-91 rebinding
        // Before a speech failure sends the user to the main menu: false keeps the screen
        // (the user cancelled the question about unsaved work).
        std::function<bool()> mayLeave;
    };

    // One press. required, spoken and shown are the boxes' texts at the press.
    static void press(const Button &button, const QString &required, const QString &spoken,
                      const QString &shown, const Screen &screen);
};
