/*
 * Holds the fixed table of the four list kinds and finds a kind by its word or by its game kind,
 * building folder and file paths by joining Common::strDataPath and the kind's sub-folder. A
 * registry of screen openers, built once on first use, maps each kind's word to a creator and an
 * editor, and holds one exporter and one importer; the setters change it in place and resetScreens
 * rebuilds it. usableNames filters a folder's listing down to bare file names and reports the rest
 * in one message box, each name once per run. removeLeftovers clears stale temporaries from the
 * kinds' real folders and from lesson sub-folders.
 */
#include "ListKinds.h"

#include "ExportScreen.h"
#include "ImportScreen.h"
#include "SpellingListCreator.h"
#include "SpellingListEditor.h"
#include "core/Common.h"
#include "lessons/LessonCreator.h"
#include "lessons/LessonEditor.h"
#include "platform/files/FileOps.h"
#include "platform/files/PathResolver.h"
#include "platform/files/SafeWrite.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "quizzes/MathQuizCreator.h"
#include "quizzes/MathQuizEditor.h"
#include "quizzes/QuizCreator.h"
#include "quizzes/QuizEditor.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

// The openers keyed by the kind's word. A word with no entry gives an empty std::function from
// QHash::value, so callers test it before calling.
struct Screens
{
    QHash<QString, std::function<void()>> creators;
    QHash<QString, std::function<void(const QString &)>> editors;
    std::function<void(const QString &)> exporter;
    std::function<void(const QString &)> importer;
};

// The screens that are built. The creating screens, the editors and the export and import
// screens each add their line here as they arrive.
Screens builtScreens()
{
    Screens s;
    s.creators.insert(QStringLiteral("Spell"), [] { SpellingListCreator::instance().Show(); });
    s.editors.insert(QStringLiteral("Spell"), [](const QString &name) {
        SpellingListEditor &f = SpellingListEditor::instance();
        f.strList = name;
        f.Show();
    });
    s.creators.insert(QStringLiteral("Quiz"), [] { QuizCreator::instance().Show(); });
    s.editors.insert(QStringLiteral("Quiz"), [](const QString &name) {
        QuizEditor &f = QuizEditor::instance();
        f.strList = name;
        f.Show();
    });
    s.creators.insert(QStringLiteral("Math"), [] { MathQuizCreator::instance().Show(); });
    s.editors.insert(QStringLiteral("Math"), [](const QString &name) {
        MathQuizEditor &f = MathQuizEditor::instance();
        f.strList = name;
        f.Show();
    });
    s.creators.insert(QStringLiteral("Lesson"), [] { LessonCreator::instance().Show(); });
    s.editors.insert(QStringLiteral("Lesson"), [](const QString &name) {
        LessonEditor &f = LessonEditor::instance();
        f.strList = name;
        f.Show();
    });
    // The export and import screens get the kind's word, not a list name, in the same strList
    // member the editors use for the name.
    s.exporter = [](const QString &word) {
        ExportScreen &f = ExportScreen::instance();
        f.strList = word;
        f.Show();
    };
    s.importer = [](const QString &word) {
        ImportScreen &f = ImportScreen::instance();
        f.strList = word;
        f.Show();
    };
    return s;
}

Screens &screens()
{
    // A function-local static is built on the first call to any accessor or setter. Later setters
    // change this one instance, and resetScreens assigns over it.
    static Screens s = builtScreens();
    return s;
}

} // namespace

const QList<ListKinds::Kind> &ListKinds::all()
{
    // The order here is the order byWord and byGameKind search. The pointers they return point
    // into this static list, which lasts to the program's end, so they stay valid.
    static const QList<Kind> kinds = {
        {QStringLiteral("Spell"), QStringLiteral("Spelling"), QStringLiteral("\\Lists"),
         QStringLiteral("Spelling"),
         QStringLiteral("Select a spelling list by clicking on the name of the list.")},
        {QStringLiteral("Quiz"), QStringLiteral("Quiz"), QStringLiteral("\\QList"),
         QStringLiteral("Multiple Choice"),
         QStringLiteral("Select a quiz by clicking on the name of the list.")},
        {QStringLiteral("Math"), QStringLiteral("Math"), QStringLiteral("\\MathList"),
         QStringLiteral("Math"),
         QStringLiteral("Select a math list by clicking on the name of the list.")},
        {QStringLiteral("Lesson"), QStringLiteral("Lesson"), QStringLiteral("\\Lessons"),
         QStringLiteral("Lesson"),
         QStringLiteral("Select a lesson by clicking on the name of the lesson.")},
    };
    return kinds;
}

const ListKinds::Kind *ListKinds::byWord(const QString &word)
{
    // Exact QString comparison, case included: "spell" matches no kind and gives null.
    for (const Kind &k : all())
        if (k.word == word)
            return &k;
    return nullptr;
}

const ListKinds::Kind *ListKinds::byGameKind(const QString &gameKind)
{
    for (const Kind &k : all())
        if (k.gameKind == gameKind)
            return &k;
    return nullptr;
}

QString ListKinds::folderPath(const Kind &kind)
{
    // kind.folder already begins with a backslash: with strDataPath "D:\Game", Spell gives
    // "D:\Game\Lists".
    return Common::strDataPath + kind.folder;
}

QString ListKinds::filePath(const Kind &kind, const QString &name)
{
    // No check is made on name here: for Spell, "Week1" gives strDataPath + "\Lists\Week1".
    return folderPath(kind) + QLatin1Char('\\') + name;
}

QString ListKinds::lessonFolderPath(const QString &lessonName)
{
    // For "Birds" this gives strDataPath + "\Lessons\LBirds". removeLeftovers matches this "L"
    // prefix when it picks the lesson folders to clean.
    return Common::strDataPath + QStringLiteral("\\Lessons\\L") + lessonName;
}

QStringList ListKinds::listNames(const Kind &kind)
{
    return usableNames(folderPath(kind));
}

QStringList ListKinds::usableNames(const QString &folder)
{
    QStringList unusable;
    // listFiles puts the names it could not return into unusable. The filter below moves in every
    // name that is not a bare file name, so both kinds reach the same report.
    QStringList names = FileOps::listFiles(folder, &unusable);
    names.removeIf([&unusable](const QString &name) {
        if (PathResolver::isBareFileName(name))
            return false;
        unusable << name;
        return true;
    });
    // Lasts for the whole run. The key is the resolved folder, a NUL separator and the name, so
    // the same name in two folders is reported once for each folder.
    static QSet<QString> reported;
    QStringList fresh;
    const QString real = PathResolver::resolve(folder);
    for (const QString &name : std::as_const(unusable)) {
        if (!reported.contains(real + QChar(0) + name)) {
            reported.insert(real + QChar(0) + name);
            QString shown = name;
            // Control characters become U+FFFD, so the box shows a visible mark where the name
            // holds one.
            for (QChar &c : shown) {
                if (c.category() == QChar::Other_Control)
                    c = QChar(0xFFFD);
            }
            fresh << QStringLiteral("\"%1\"").arg(TextFile::shownInOrder(shown));
        }
    }
    // A box appears only when a name has not been reported before. Names reported earlier are
    // still left out of the returned list.
    if (!fresh.isEmpty())
        Dialogs::instance().MsgBox(
            QStringLiteral("These files in the folder \"%1\" have names this program cannot "
                           "use, so they are not listed: %2. Give them names of letters, digits "
                           "and spaces to use them here.")
                .arg(real, fresh.join(QStringLiteral(", "))));
    return names;
}

std::function<void()> ListKinds::creator(const QString &word)
{
    // For an unknown word, value() gives an empty function.
    return screens().creators.value(word);
}

std::function<void(const QString &)> ListKinds::editor(const QString &word)
{
    return screens().editors.value(word);
}

std::function<void(const QString &)> ListKinds::exporter()
{
    return screens().exporter;
}

std::function<void(const QString &)> ListKinds::importer()
{
    return screens().importer;
}

void ListKinds::setCreator(const QString &word, std::function<void()> show)
{
    // insert replaces any entry for the word. Storing an empty function makes creator() return
    // empty, the same as for a kind with no screen.
    screens().creators.insert(word, std::move(show));
}

void ListKinds::setEditor(const QString &word, std::function<void(const QString &)> open)
{
    screens().editors.insert(word, std::move(open));
}

void ListKinds::setExporter(std::function<void(const QString &)> open)
{
    screens().exporter = std::move(open);
}

void ListKinds::setImporter(std::function<void(const QString &)> open)
{
    screens().importer = std::move(open);
}

void ListKinds::resetScreens()
{
    screens() = builtScreens();
}

void ListKinds::removeLeftovers()
{
    for (const Kind &kind : all()) {
        // A missing folder, a path that is not a folder, or a link is skipped, so nothing is
        // removed through a link.
        const QString real = PathResolver::resolve(folderPath(kind));
        if (!PathResolver::isDir(real) || PathResolver::isLink(real))
            continue;
        SafeWrite::removeStaleTemporaries(real);
        // Only lessons have sub-folders of their own to clean.
        if (kind.word != QLatin1String("Lesson"))
            continue;
        // A lesson's pictures and clips are copied into its own folder under temporary names
        // first: what a killed save left there goes as well. Only real folders, never where a
        // link points.
        const QFileInfoList folders =
            QDir(real).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        // Hidden folders are included. Folders whose names start with L or l, as lessonFolderPath
        // makes them, are cleaned unless they are links.
        for (const QFileInfo &folder : folders) {
            if (!folder.isSymLink() && folder.fileName().startsWith(u'L', Qt::CaseInsensitive))
                SafeWrite::removeStaleTemporaries(folder.absoluteFilePath());
        }
    }
}
