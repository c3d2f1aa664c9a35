#pragma once

// What the two list pickers (choosing a list to edit, deleting lists) share: the list of
// names in a kind's data sub-folder and the look of their controls.

#include <QString>

class GraphicalButton;
class QFrame;
class QLabel;
class QListWidget;
class QWidget;

namespace ListPicker {

// The navy of the maintenance screens.
void paintNavy(QWidget *form);
// A list of names: plain text, navy letters, one click selects.
QListWidget *makeFileList(QWidget *parent, const QString &fontFamily);
// The frame drawn around the list.
QFrame *makeFrame(QWidget *parent);
QLabel *makeHeading(QWidget *parent, const QString &text);
// A label beside a box ("Save as:"): white Times New Roman 12 pt bold.
QLabel *makeCaption(QWidget *parent, const QString &text);
GraphicalButton *makeButton(QWidget *parent, const QString &caption);

// Lists the kind's sub-folder afresh. The list is emptied first, so a sub-folder that is
// missing (a run-time error for the caller's trap) leaves it empty; a word that names no
// kind leaves it empty too.
void fill(QListWidget *list, const QString &kindWord);
// The selected name, empty when none is.
QString selectedName(const QListWidget *list);

} // namespace ListPicker
