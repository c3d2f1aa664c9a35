#pragma once

// The checks and rules the list screens share: the field checks of one add or save, the
// case rule for a typed spelling, and the two questions asked on leaving a screen with
// unsaved work (a creating screen's "Save list?", an editor's "Save Changes?").

#include <QString>
#include <functional>

class SpellingWordChecks
{
public:
    // The gathered messages of one add or save, in field order, each ending with a blank;
    // empty when the word may be stored. An empty spelling is reported without its underscore
    // test; a box of blanks is not empty. A character the list file cannot hold is refused,
    // naming it.
    static QString fieldMessages(const QString &spelling, const QString &pronunciation,
                                 const QString &sentence, const QString &emptySpellingMessage);

    // A spelling keeps its capitals only when it begins with a capital A-Z and every further
    // capital follows a blank ("New York"); otherwise it is lower-cased whole.
    static QString caseRule(const QString &spelling);

    // A sentence is one record: line breaks, typed or pasted, become one blank each.
    static QString oneLine(const QString &sentence);

    // Leading and trailing blanks taken off (blanks only), as the list file trims its fields.
    static QString trimBlanks(QString text);

    // A creating screen leaving with unsaved words: "Save list?". True when the screen may go
    // (Yes and a save that worked, or No); Cancel and a failed save keep it.
    static bool mayLeaveCreator(bool dirty, const std::function<bool()> &save);

    // An editor leaving: "Save Changes?" when either area is pending. On Yes both areas are
    // saved in turn (the edit first), and the screen goes only when both worked.
    static bool mayLeaveEditor(const std::function<bool()> &editPending,
                               const std::function<bool()> &saveEdit,
                               const std::function<bool()> &addPending,
                               const std::function<bool()> &add);
};
