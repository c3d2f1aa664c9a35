#include "SaveOverCheck.h"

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

QString SaveOverCheck::question(const QString &name, bool deleted) const
{
    const QString what =
        QStringLiteral("The %1 \"%2\" has been %3 by someone else (perhaps on "
                       "another computer) %4.\n\n")
            .arg(m_noun, TextFile::shownInOrder(name),
                 deleted ? QStringLiteral("deleted") : QStringLiteral("changed"), m_since);
    const QString ask = deleted ? QStringLiteral("Do you want to save it again with your changes?")
                                : QStringLiteral("Do you want to save your changes over it? "
                                                 "What the other person saved will be lost.");
    return what + ask +
           QStringLiteral("\n\nIf you click No, nothing is saved and your changes stay here.");
}

bool SaveOverCheck::mayWrite(const QString &name, bool *changed) const
{
    if (changed)
        *changed = false;
    if (!m_noted)
        return true;
    const FileStamp now = FileStamp::of(m_path);
    if (now == m_stamp)
        return true;
    if (changed)
        *changed = true;
    const bool deleted = now.state() == FileStamp::State::Missing;
    // No is the button Enter presses: a child pressing keys never writes over a teacher's work.
    return Dialogs::instance().MsgBox(question(name, deleted),
                                      vbYesNo | vbExclamation | vbDefaultButton2,
                                      title(deleted)) == vbYes;
}
