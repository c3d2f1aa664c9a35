#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;

// The animations a lesson may ask Merlin to play: 59 names in a fixed order, each with a
// short description for the authors. An action row stores the bare name; the index of a name
// is also the position of its entry in every animation drop-down list ("Wave - waves" is
// entry 56, name "Wave"), so an index means the same animation on both lesson screens and in
// the row dialog.
class AnimationTable
{
public:
    struct Entry
    {
        QString name;
        QString description;
    };

    static const QList<Entry> &entries();
    static int count() { return int(entries().size()); }
    // The 59 names in order (the editing screen's MerlinActions, the creation screen's copy).
    static QStringList names();

    // The name at index 0..58; an empty text for any other index (-1: nothing chosen).
    static QString name(int index);
    // The first index whose name equals the text exactly, letter case included; -1 for none.
    static int indexOf(const QString &name);
    // The drop-down entry: the name, " - " and the description.
    static QString entryText(int index);

    // Fills a drop-down list with the 59 entries (choosing only, no typing) and leaves
    // nothing chosen.
    static void fill(QComboBox *box);
};
