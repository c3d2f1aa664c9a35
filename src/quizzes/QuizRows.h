#pragma once

// The list of questions both quiz screens show: six columns headed "Question", "Answer 1"
// to "Answer 4" and "Correct", one row per question with the quiz's small icon. A row read
// from a quiz file remembers its line, so that a question nobody changed is written back
// exactly as it was read, damaged or not.

#include "QuizFile.h"

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

class QuizRows
{
public:
    // The list view, in report form, one row selectable at a time.
    static QTreeWidget *createList(QWidget *parent);

    // A new row holding the question (not yet appended to any list).
    static QTreeWidgetItem *makeRow(const QuizFile::Entry &entry);
    // A row for a line of a quiz file: its fields as the editor splits them, and the line.
    static QTreeWidgetItem *makeRowFromLine(const QString &line, const QuizFile::Entry &entry);

    static QuizFile::Entry entryOf(const QTreeWidgetItem *row);
    // Puts new values into a row. Values equal to the row's own leave its line as read.
    static void setEntry(QTreeWidgetItem *row, const QuizFile::Entry &entry);

    // What the row is written as: its line as read while it is unchanged, else the record
    // built from its six fields.
    static QString recordOf(const QTreeWidgetItem *row);

    // The columns after the first share what the first leaves of the list's width.
    static void setColumnWidths(QTreeWidget *list, int firstColumnWidth);
};
