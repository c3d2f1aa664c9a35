#pragma once

class LessonRowList;

// The two columns of a lesson screen's row list: "Item Type" gets the width a screen asks
// for, but never less than its longest row kind label needs ("Clear Picture/Doc" stays
// whole on a small screen), and "Item" takes the rest of the list's width.
class LessonColumns
{
public:
    // The width in pixels that shows every row kind label and the heading whole.
    static int labelWidth(const LessonRowList *list);
    static void fit(LessonRowList *list, int firstColumnWidth);
};
