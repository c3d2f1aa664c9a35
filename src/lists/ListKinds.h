#pragma once

// The four kinds of list the maintenance screens work on. The hub passes the kind's word
// ("Spell", "Quiz", "Math", "Lesson") to the screen it opens, and every maintenance screen
// finds the kind's data sub-folder, its creating screen and its editor here.

#include <QList>
#include <QString>
#include <functional>

class ListKinds
{
public:
    struct Kind
    {
        QString word;          // "Spell", "Quiz", "Math" or "Lesson", compared with case
        QString gameKind;      // the game kind of the same content: "Spelling" ...
        QString folder;        // the data sub-folder: "\Lists" ...
        QString rowLabel;      // the row's label on the hub
        QString selectMessage; // shown when Next is clicked with no name selected
    };

    // The four kinds, in the order the screens test them: Spell, Quiz, Math, Lesson.
    static const QList<Kind> &all();
    // The kind with this word (exact, with case), or null.
    static const Kind *byWord(const QString &word);
    // The kind whose game kind this is ("Spelling" gives Spell), or null.
    static const Kind *byGameKind(const QString &gameKind);

    // strDataPath + the kind's sub-folder.
    static QString folderPath(const Kind &kind);
    // A file of the kind: the sub-folder, "\" and the bare name.
    static QString filePath(const Kind &kind, const QString &name);
    // A lesson's folder of pictures and clips: strDataPath + "\Lessons\L" + the lesson name.
    static QString lessonFolderPath(const QString &lessonName);

    // The names a maintenance screen lists: the files of the kind's sub-folder. A name the
    // game's paths cannot hold (a "\", which they read as a separator, or a control
    // character) is left out, so that no deletion or editor can be led outside the folder
    // by it. Raises 76 when the sub-folder is missing.
    static QStringList listNames(const Kind &kind);
    // The files of any folder that a chooser or file box may offer, as listNames gives them.
    // The files left out because their names cannot be used (bytes that are not valid text,
    // a "\" or a control character) are named in one box, once per name in a run, so that
    // no file goes silently missing. Raises 76 when the folder is missing.
    static QStringList usableNames(const QString &folder);

    // Takes away what saves that never finished (a program killed while saving) left in the
    // four data sub-folders and in the lessons' own folders: their hidden temporary files and
    // locks that no live save holds.
    static void removeLeftovers();

    // The screens each kind leads to. A kind whose screen is not built yet has none, and
    // the button that would open it only clicks.
    // Shows the kind's creating screen (its activation runs a guided demo when one is on).
    static std::function<void()> creator(const QString &word);
    // Sets the kind's editor's strList to the bare name and shows the editor.
    static std::function<void(const QString &name)> editor(const QString &word);
    // The export and import screens: strList set to the kind's word, then shown.
    static std::function<void(const QString &word)> exporter();
    static std::function<void(const QString &word)> importer();

    // Tests stand screens in for those not built yet; an empty function takes one away.
    static void setCreator(const QString &word, std::function<void()> show);
    static void setEditor(const QString &word, std::function<void(const QString &)> open);
    static void setExporter(std::function<void(const QString &)> open);
    static void setImporter(std::function<void(const QString &)> open);
    // Puts back the screens the game has.
    static void resetScreens();
};
