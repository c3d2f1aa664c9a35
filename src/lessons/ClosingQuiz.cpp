/*
 * Checks a chosen quiz name against what a lesson file can store, and on success records it on the
 * loaded lesson screen. Take shows the refusal text from refusal and stops. Otherwise it writes
 * the name, the kind word and the dirty flag through one template shared by both screen types.
 */
#include "ClosingQuiz.h"

#include "LessonCreator.h"
#include "LessonEditor.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"

#include <QLabel>

namespace ClosingQuiz {

QString refusal(const QString &name)
{
    // The "~" test comes first, so a name that also has characters the file cannot encode reports
    // only the "~" problem.
    if (name.contains(QLatin1Char('~')))
        return QStringLiteral("The quiz \"") + name +
               QStringLiteral("\" cannot be played at the end of a lesson because its name "
                              "contains the ~ character, which the lesson file uses to separate "
                              "its rows. Please rename the quiz or choose another one.");
    QString bad;
    // canEncode puts the offending character into bad, which is quoted back in the message.
    if (!TextFile::canEncode(name, &bad))
        return QStringLiteral("The quiz \"") + name +
               QStringLiteral("\" cannot be played at the end of a lesson because the lesson "
                              "file cannot hold the character \"") +
               bad +
               QStringLiteral("\" of its name. Please rename the quiz or choose another one.");
    return {};
}

namespace {
template <class Screen> void write(Screen *screen, const QString &name, const QString &kindWord)
{
    // A screen that is not loaded leaves nothing to write, yet Take still returns true.
    if (!screen)
        return;
    screen->lblQuiz->setText(name);
    // The kind word is kept on the label itself, where LessonAuthoring::quiz reads it back when
    // the lesson is saved.
    screen->lblQuiz->setProperty("Tag", kindWord);
    // The quiz is part of the lesson: a choice not yet saved is asked about on leaving.
    screen->boolDirty = true;
}
} // namespace

bool Take(bool editLesson, const QString &name, const QString &kindWord)
{
    // The refusal is worked out once and serves both as the test and as the message.
    if (const QString why = refusal(name); !why.isEmpty()) {
        Dialogs::instance().MsgBox(why);
        return false;
    }
    if (editLesson)
        write(LessonEditor::loaded(), name, kindWord);
    else
        write(LessonCreator::loaded(), name, kindWord);
    return true;
}

} // namespace ClosingQuiz
