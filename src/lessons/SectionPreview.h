#pragma once

// The section preview of the lesson screens: the lesson is checked and saved, and the first
// run of selected rows is played in the lesson player over the screen, which comes back, as
// it was, when the player closes. It plays only what it has just saved: when the lesson was
// not written (the author kept another lesson of that name, or the save failed) no player
// opens.

#include <QList>
#include <QString>
#include <functional>

class LessonRowList;

class SectionPreview
{
public:
    // The rows to play, as list positions (1-based); 0 means none.
    struct Range
    {
        int startLine = 0;
        int endLine = 0;
        // The selection had a second block after the first, which is left out.
        bool secondBlock = false;
    };
    // The first run of consecutive selected rows (selected: positions, lowest first) in a
    // list of rowCount rows; a run that reaches the last row ends at rowCount.
    static Range scan(const QList<int> &selected, int rowCount);

    struct Screen
    {
        LessonRowList *lvw = nullptr;
        bool click = false;          // plays the click sound first (the creation screen)
        std::function<bool()> check; // the screen's check; false: its message was shown
        std::function<bool()> save;  // the screen's save; false: nothing written (and said)
        std::function<QString()> lessonName;
    };
    static void Run(const Screen &screen);

    static QString secondBlockMessage(int startLine, int endLine);
    static QString noSelectionMessage();
};
