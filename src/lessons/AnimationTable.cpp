/*
 * Holds the fixed animation table and turns it into the forms the lesson screens use: the bare
 * name list, name lookups by index and back, and the "name - description" drop-down text. Each
 * lookup goes through entries(), so positions in the table are the indices stored and compared
 * everywhere. Inserting or reordering an entry shifts every later index, on both lesson screens
 * and in the row dialog.
 */
#include "AnimationTable.h"

#include <QComboBox>

const QList<AnimationTable::Entry> &AnimationTable::entries()
{
    // A function-local static is built once, on the first call, and the same list is returned by
    // reference to every caller. The language makes that first initialisation thread-safe. Notes
    // such as "should always be added after" are text for the author only; nothing in this file
    // checks that pairing.
    static const QList<Entry> table{
        {QStringLiteral("Acknowledge"), QStringLiteral("nods head")},
        {QStringLiteral("Alert"), QStringLiteral("straightens and raises eyebrows")},
        {QStringLiteral("Announce"), QStringLiteral("raises trumpet and plays")},
        {QStringLiteral("Blink"), QStringLiteral("blinks eyes")},
        {QStringLiteral("Confused"), QStringLiteral("scratched head")},
        {QStringLiteral("Congratulate"), QStringLiteral("displays trophy")},
        {QStringLiteral("Congratulate_2"), QStringLiteral("applauds")},
        {QStringLiteral("Decline"), QStringLiteral("raises hands and shakes head")},
        {QStringLiteral("DoMagic1"),
         QStringLiteral("raises magic wand. DoMagic2 should always be added after DoMagic1")},
        {QStringLiteral("DoMagic2"), QStringLiteral("lowers wand, clouds appear")},
        {QStringLiteral("DontRecognize"), QStringLiteral("hold hand to ear")},
        {QStringLiteral("Explain"), QStringLiteral("extends arms to side")},
        {QStringLiteral("GestureDown"), QStringLiteral("gestures down")},
        {QStringLiteral("GestureLeft"), QStringLiteral("gestures left")},
        {QStringLiteral("GestureRight"), QStringLiteral("gestures right")},
        {QStringLiteral("GestureUp"), QStringLiteral("gestures up")},
        {QStringLiteral("GetAttention"),
         QStringLiteral("leans forward and knocks. GetAttentionReturn should always be added after "
                        "GetAttention")},
        {QStringLiteral("GetAttentionReturn"),
         QStringLiteral("returns to neutral position after GetAttention")},
        {QStringLiteral("Greet"), QStringLiteral("bows")},
        {QStringLiteral("Hearing_1"), QStringLiteral("ears extend")},
        {QStringLiteral("Hearing_2"), QStringLiteral("tilts head left")},
        {QStringLiteral("Hearing_3"), QStringLiteral("turns head left")},
        {QStringLiteral("Hearing_4"), QStringLiteral("turns head right")},
        {QStringLiteral("Idle1_1"), QStringLiteral("takes breath")},
        {QStringLiteral("Idle1_2"), QStringLiteral("glances left and blinks")},
        {QStringLiteral("Idle1_3"), QStringLiteral("glances right")},
        {QStringLiteral("Idle1_4"), QStringLiteral("glances up to the right and blinks")},
        {QStringLiteral("Idle2_1"), QStringLiteral("looks at wand and blinks")},
        {QStringLiteral("Idle2_2"), QStringLiteral("holds hands and blinks")},
        {QStringLiteral("Idle3_1"), QStringLiteral("yawns")},
        {QStringLiteral("Idle3_2"), QStringLiteral("falls asleep")},
        {QStringLiteral("LookDown"),
         QStringLiteral("looks down. LookDownReturn should always be added after LookDown")},
        {QStringLiteral("LookDownBlink"),
         QStringLiteral(
             "blinks looking down. LookDownReturn should always be added after LookDownBlink")},
        {QStringLiteral("LookDownReturn"), QStringLiteral("returns to neutral position")},
        {QStringLiteral("LookLeft"),
         QStringLiteral("looks left. LookLeftReturn should always be added after LookLeft")},
        {QStringLiteral("LookLeftBlink"),
         QStringLiteral(
             "blinks looking left. LookLeftReturn should always be added after LookLeftBlink")},
        {QStringLiteral("LookLeftReturn"), QStringLiteral("returns to neutral position")},
        {QStringLiteral("LookRight"),
         QStringLiteral("looks right. LookRightReturn should always be added after LookRight")},
        {QStringLiteral("LookRightBlink"),
         QStringLiteral(
             "blinks looking right. LookRightReturn should always be added after LookRightBlink")},
        {QStringLiteral("LookRightReturn"), QStringLiteral("returns to neutral position")},
        {QStringLiteral("LookUp"),
         QStringLiteral("looks up. LookUpReturn should always be added after LookUp")},
        {QStringLiteral("LookUpBlink"),
         QStringLiteral(
             "blinks looking up. LookUpReturn should always be added after LookUpBlink")},
        {QStringLiteral("LookUpReturn"), QStringLiteral("returns to neutral position")},
        {QStringLiteral("Pleased"), QStringLiteral("smiles and holds hands together")},
        {QStringLiteral("Process"), QStringLiteral("stirs caldron")},
        {QStringLiteral("Read"),
         QStringLiteral(
             "opens book, reads and looks up. ReadReturn should always be added after Read")},
        {QStringLiteral("ReadReturn"), QStringLiteral("returns to neutral position")},
        {QStringLiteral("RestPose"), QStringLiteral("neutral position")},
        {QStringLiteral("Sad"), QStringLiteral("sad expression")},
        {QStringLiteral("Search"), QStringLiteral("looks into crystal ball")},
        {QStringLiteral("StartListening"), QStringLiteral("puts hand to ear")},
        {QStringLiteral("StopListening"), QStringLiteral("puts hands over ears")},
        {QStringLiteral("Suggest"), QStringLiteral("displays lightbulb")},
        {QStringLiteral("Surprised"), QStringLiteral("looks surprised")},
        {QStringLiteral("Think"), QStringLiteral("looks up with hand on chin")},
        {QStringLiteral("Uncertain"), QStringLiteral("leans forward and raises eyebrow")},
        {QStringLiteral("Wave"), QStringLiteral("waves")},
        {QStringLiteral("Write"),
         QStringLiteral(
             "opens book, writes and looks up. WriteReturn should always be added after Write.")},
        {QStringLiteral("WriteReturn"), QStringLiteral("returns to neutral position")},
    };
    return table;
}

QStringList AnimationTable::names()
{
    // The names are copied in table order, so position i here is entry i. This is the list the
    // preview reads by cboAction's index.
    QStringList out;
    for (const Entry &e : entries())
        out << e.name;
    return out;
}

QString AnimationTable::name(int index)
{
    // Any index outside 0 to count()-1 gives an empty string rather than failing. That includes
    // -1, the value for nothing chosen, and count() itself.
    if (index < 0 || index >= count())
        return {};
    return entries().at(index).name;
}

int AnimationTable::indexOf(const QString &name)
{
    const QList<Entry> &table = entries();
    // The search is a linear scan with exact, case-sensitive comparison: "Wave" finds its entry,
    // while "wave" or "Wave " returns -1. With duplicate names the first match would win.
    for (int i = 0; i < table.size(); ++i)
        if (table.at(i).name == name)
            return i;
    return -1;
}

QString AnimationTable::entryText(int index)
{
    // Bad indices get the same empty result as name().
    if (index < 0 || index >= count())
        return {};
    const Entry &e = entries().at(index);
    // For example, the Wave entry gives "Wave - waves". Only the part before " - " is the name
    // stored in an action row.
    return e.name + QStringLiteral(" - ") + e.description;
}

void AnimationTable::fill(QComboBox *box)
{
    // Making the box non-editable means a typed string can never appear that is not in the table.
    box->setEditable(false);
    box->clear();
    // Items are added in table order, so the box's index equals the table index.
    for (int i = 0; i < count(); ++i)
        box->addItem(entryText(i));
    // No entry is left chosen, so currentIndex() is -1 until the author picks one. The preview
    // treats -1 as nothing chosen.
    box->setCurrentIndex(-1);
}
