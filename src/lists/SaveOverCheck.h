#pragma once

// A list or lesson in a data folder that several classroom computers share: what its file held
// when this screen read it or last wrote it, and the question asked before a save replaces a
// file that someone else has changed or deleted since. Without it, of two teachers editing one
// quiz, the one who saves last would wipe out the other's work without a word.
//
// A screen notes the file when it reads it and again after each of its own saves, and asks
// mayWrite just before it writes (nothing may wait between that and the write: a box or a
// character's speech lets the other computer in again).

#include "platform/files/FileStamp.h"

#include <QString>

class SaveOverCheck
{
public:
    // noun names the kind in the question: "spelling list", "quiz", "math quiz", "lesson".
    explicit SaveOverCheck(const QString &noun);

    // How the question says when the file was noted.
    static QString sinceOpened() { return QStringLiteral("since you opened it"); }
    static QString sinceSaved() { return QStringLiteral("since you saved it"); }
    static QString sinceAsked()
    {
        return QStringLiteral("while you were being asked whether to overwrite it");
    }
    // The noun of a list kind's word: "Spell" gives "spelling list", "Quiz" "quiz", "Math"
    // "math quiz", "Lesson" "lesson".
    static QString nounOf(const QString &kindWord);

    // What the file holds now.
    void note(const QString &path, const QString &since = sinceOpened());
    // Nothing is noted: the next write asks nothing.
    void forget();
    // The file noted (empty when nothing is).
    QString path() const { return m_noted ? m_path : QString(); }

    // Before a write over the noted file: true when the file is still as noted, or when the
    // user lets the save replace the other's change ("Yes"), or make the file again when it was
    // deleted. False after No: nothing may be written, and the screen keeps its changes.
    // changed (when given) tells whether the file is not as noted, so that a save that would
    // only add to the file writes the screen's whole list instead.
    bool mayWrite(const QString &name, bool *changed = nullptr) const;

    // The question, as the user reads it (for the tests and the box alike).
    QString question(const QString &name, bool deleted) const;
    static QString title(bool deleted)
    {
        return deleted ? QStringLiteral("Deleted by Someone Else")
                       : QStringLiteral("Changed by Someone Else");
    }

private:
    QString m_noun;
    QString m_path;
    QString m_since;
    FileStamp m_stamp;
    bool m_noted = false;
};
