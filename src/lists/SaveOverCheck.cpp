#include "SaveOverCheck.h"

#include "platform/files/PathResolver.h"
#include "platform/files/SaveLock.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"

SaveOverCheck::SaveOverCheck(const QString &noun)
    : m_noun(noun)
{
}

QString SaveOverCheck::nounOf(const QString &kindWord)
{
    if (kindWord == QLatin1String("Spell"))
        return QStringLiteral("spelling list");
    if (kindWord == QLatin1String("Math"))
        return QStringLiteral("math quiz");
    if (kindWord == QLatin1String("Lesson"))
        return QStringLiteral("lesson");
    return QStringLiteral("quiz");
}

void SaveOverCheck::note(const QString &path, const QString &since)
{
    m_path = path;
    m_since = since;
    m_stamp = FileStamp::of(path);
    m_noted = true;
}

void SaveOverCheck::forget()
{
    m_noted = false;
    m_path.clear();
}

QString SaveOverCheck::question(const QString &name, bool deleted, const QString &since,
                                const QString &lossNote) const
{
    const QString what =
        QStringLiteral("The %1 \"%2\" has been %3 by someone else (perhaps on "
                       "another computer) %4.\n\n")
            .arg(m_noun, TextFile::shownInOrder(name),
                 deleted ? QStringLiteral("deleted") : QStringLiteral("changed"), since);
    const QString ask = deleted ? QStringLiteral("Do you want to save it again with your changes?")
                                : QStringLiteral("Do you want to save your changes over it? "
                                                 "What the other person saved will be lost.");
    const QString loss = lossNote.isEmpty() ? QString() : lossNote + QStringLiteral("\n\n");
    return what + loss + ask +
           QStringLiteral("\n\nIf you click No, nothing is saved and your changes stay here.");
}

namespace {

QString whereSaved(const QString &computer, bool thisComputer)
{
    return thisComputer ? QStringLiteral("by another copy of Quorbel on this computer")
           : computer.isEmpty()
               ? QStringLiteral("on another computer")
               : QStringLiteral("on the computer \"%1\"").arg(TextFile::shownInOrder(computer));
}

} // namespace

QString SaveOverCheck::busyText(const QString &name, const QString &computer,
                                bool thisComputer) const
{
    return QStringLiteral("The %1 \"%2\" is being saved %3 at this moment.\n\nClick Retry to "
                          "save yours once that save is done (if it changes the %1, you will be "
                          "asked before yours replaces it), or Cancel to save later. Your "
                          "changes stay here.")
        .arg(m_noun, TextFile::shownInOrder(name), whereSaved(computer, thisComputer));
}

QString SaveOverCheck::busyDeleteText(const QString &name, const QString &computer,
                                      bool thisComputer) const
{
    return QStringLiteral("The %1 \"%2\" is being saved %3 at this moment.\n\nClick Retry to "
                          "delete it once that save is done, or Cancel to keep it.")
        .arg(m_noun, TextFile::shownInOrder(name), whereSaved(computer, thisComputer));
}

bool SaveOverCheck::save(const QString &path, const QString &name,
                         const std::function<void(bool)> &write)
{
    // With nothing noted for this file, a new one is expected: any file there now was made
    // by someone else while this save went on.
    const bool noted = m_noted && m_path == path;
    FileStamp expected = noted ? m_stamp : FileStamp();
    QString since = noted ? m_since : sinceSaving();
    bool changed = false;
    for (;;) {
        SaveLock lock(path);
        if (!lock.mayWrite()) {
            const int answer = Dialogs::instance().MsgBox(
                busyText(name, lock.holderComputer(), lock.holderIsThisComputer()),
                vbRetryCancel | vbExclamation, busyTitle());
            if (answer == vbRetry)
                continue;
            return false;
        }
        const FileStamp now = FileStamp::of(path);
        if (!(now == expected)) {
            changed = true;
            const bool deleted = now.state() == FileStamp::State::Missing;
            if (!(deleted && m_remakesDeleted)) {
                // Never a box while the lock is held: the other computer would wait on it.
                lock.release();
                const QString loss = m_lossNote ? m_lossNote(deleted) : QString();
                // No is the button Enter presses: a child pressing keys never writes over a
                // teacher's work.
                if (Dialogs::instance().MsgBox(question(name, deleted, since, loss),
                                               vbYesNo | vbExclamation | vbDefaultButton2,
                                               title(deleted)) != vbYes)
                    return false;
                // Yes is to what the box told: a change made while it was open is asked about.
                expected = now;
                since = sinceAsked();
                continue;
            }
        }
        // What the next save expects to find: this screen's bytes.
        const auto noteSaved = [&](const FileStamp &stamp) {
            m_path = path;
            m_since = sinceSaved();
            m_stamp = stamp;
            m_noted = true;
        };
        try {
            write(changed);
        } catch (...) {
            // A write that failed once its file was in place (a lesson whose file is written
            // but one of its pictures could not be put in its folder) leaves this screen's
            // bytes there: they are not someone else's change.
            if (lock.wrote())
                noteSaved(lock.written());
            throw;
        }
        // The bytes this save wrote; the file as checked when the writer wrote nothing.
        noteSaved(lock.wrote() ? lock.written() : now);
        return true;
    }
}
