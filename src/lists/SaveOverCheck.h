#pragma once

// A list or lesson in a data folder that several classroom computers share: what its file held
// when this screen read it or last wrote it, and the question asked before a save replaces a
// file that someone else has changed or deleted since. Without it, of two teachers editing one
// quiz, the one who saves last would wipe out the other's work without a word.
//
// A screen notes the file when it reads it (or asks whether to overwrite it), and saves through
// save: the check and the write are one step, under the lock beside the file (SaveLock) from
// the check to the rename, so that two computers saving at one moment save one after the
// other and the second is asked about the first one's file. What is noted after a save is the
// stamp of the bytes this screen wrote, never a second reading of the file, which might already
// be another computer's. No box is ever open while the lock is held.

#include "platform/files/FileStamp.h"

#include <QString>
#include <functional>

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
    static QString sinceSaving() { return QStringLiteral("while you were saving it"); }
    // The noun of a list kind's word: "Spell" gives "spelling list", "Quiz" "quiz", "Math"
    // "math quiz", "Lesson" "lesson".
    static QString nounOf(const QString &kindWord);

    // What the file holds now.
    void note(const QString &path, const QString &since = sinceOpened());
    // Nothing is noted: a save then expects no file at all.
    void forget();
    // The file noted (empty when nothing is).
    QString path() const { return m_noted ? m_path : QString(); }

    // A file deleted since it was noted is written again without a question: the list
    // creators hold the whole list, so nothing is lost either way.
    void setRemakesDeleted(bool remakes) { m_remakesDeleted = remakes; }
    // A paragraph the question adds, for whether the file was deleted or changed (the lesson
    // editor names the lesson's files that cannot come back); empty adds nothing.
    void setLossNote(std::function<QString(bool deleted)> note) { m_lossNote = std::move(note); }

    // Saves the file at path through write, which writes it with SafeWrite (changed: the file
    // is not as noted, so that a save that would only add to it writes the screen's whole list
    // instead). First, under the lock: when the file is not as noted (or, with nothing noted
    // for path, when there is a file), the user is asked, with the lock given up while the box
    // is open; Yes checks again against what the box told. While another computer holds the
    // lock, the user is told which and may try again. False when nothing was written (No,
    // Cancel); a failed write throws as write throws, and the file stays as it was.
    bool save(const QString &path, const QString &name, const std::function<void(bool)> &write);

    // The question, as the user reads it (for the tests and the box alike).
    QString question(const QString &name, bool deleted, const QString &since,
                     const QString &lossNote = QString()) const;
    static QString title(bool deleted)
    {
        return deleted ? QStringLiteral("Deleted by Someone Else")
                       : QStringLiteral("Changed by Someone Else");
    }
    // The box shown while another save holds the lock.
    QString busyText(const QString &name, const QString &computer, bool thisComputer) const;
    // The box shown when a delete finds a save holding the lock (a delete takes the same lock,
    // so that it comes before or after a save, never in the middle of one).
    QString busyDeleteText(const QString &name, const QString &computer, bool thisComputer) const;
    static QString busyTitle() { return QStringLiteral("Being Saved Elsewhere"); }

private:
    QString m_noun;
    QString m_path;
    QString m_since;
    FileStamp m_stamp;
    bool m_noted = false;
    bool m_remakesDeleted = false;
    std::function<QString(bool)> m_lossNote;
};
