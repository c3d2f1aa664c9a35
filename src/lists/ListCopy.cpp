/*
 * Holds the checks and copies behind the import and export screens. A typed name is checked with
 * checkName, and a chosen file with whyNotOfKind, before either copy runs. copyList and copyLesson
 * hand the bytes to FileOps, and copyLesson undoes its own half-done work when the lesson's folder
 * fails to copy. Hourglass keeps the wait cursor up while a copy runs and puts it back exactly
 * once.
 */
#include "ListCopy.h"

#include "ListFile.h"
#include "SpellingListFile.h"
#include "lessons/LessonFile.h"
#include "platform/files/FileErrors.h"
#include "platform/files/FileOps.h"
#include "platform/files/PathResolver.h"
#include "platform/files/TextFile.h"
#include "platform/ui/RuntimeError.h"
#include "quizzes/MathQuizFile.h"
#include "quizzes/QuizFile.h"

#include <QApplication>
#include <QFileInfo>
#include <algorithm>

namespace ListCopy {

// For example, "C:\" with "a" gives "C:\a", and "data" with "a" gives "data/a".
QString join(const QString &folder, const QString &name)
{
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder + name;
    return folder + u'/' + name;
}

namespace {

// Whether a typed name holds one of / \ : * ? " < > |, which the bad-name box names.
bool holdsForbiddenCharacter(const QString &typedName)
{
    // Built once and shared by every call.
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    return std::any_of(typedName.cbegin(), typedName.cend(),
                       [](QChar c) { return forbidden.contains(c); });
}

} // namespace

QString whyNotAName(const QString &typedName)
{
    // Empty here on purpose: the caller's box already names these characters, so nothing more is
    // added.
    if (holdsForbiddenCharacter(typedName))
        return {};
    if (typedName == QLatin1String(".") || typedName == QLatin1String(".."))
        return PathResolver::dotsNameText(typedName);
    if (const QString c = PathResolver::refusedInNewName(typedName); !c.isEmpty())
        return TextFile::controlDescription(QStringLiteral("name of the list"), c);
    return {};
}

void checkName(const QString &typedName, int extraBytes)
{
    // Any one of the three tests sends the name here. For "a/b" the reason is empty and the bare
    // description is thrown; for ".." the dots text is added after ": ".
    if (holdsForbiddenCharacter(typedName) || !PathResolver::isBareFileName(typedName) ||
        !PathResolver::refusedInNewName(typedName).isEmpty()) {
        // A name that holds none of the characters above is refused for what it does hold.
        const QString why = whyNotAName(typedName);
        throw RuntimeError(FileErrors::BadFileName,
                           FileErrors::description(FileErrors::BadFileName) +
                               (why.isEmpty() ? QString() : QStringLiteral(": ") + why));
    }
    // Length is tested only once the name is known to be bare. A lesson passes an extraBytes of 1
    // so that its "L" folder fits as well.
    if (!PathResolver::fitsFileName(typedName, extraBytes))
        throw RuntimeError(FileErrors::BadFileName,
                           FileErrors::description(FileErrors::BadFileName) + QStringLiteral(": ") +
                               PathResolver::nameTooLongText());
}

namespace {

// Tab is the only control character a text line may hold here; any other marks the file as binary.
bool isBinaryLine(const QString &line)
{
    for (const QChar c : line) {
        if (c.category() == QChar::Other_Control && c != u'\t')
            return true;
    }
    return false;
}

// Only a RuntimeError counts as "not a lesson"; any other exception passes through.
bool readsAsLesson(const QString &path)
{
    try {
        LessonFile::read(path);
        return true;
    } catch (const RuntimeError &) {
        return false;
    }
}

} // namespace

QString whyNotOfKind(const QString &word, const QString &path, const QString &shownName)
{
    QString what;
    // Any word other than these three is described as a lesson.
    if (word == QLatin1String("Spell"))
        what = QStringLiteral("a spelling list");
    else if (word == QLatin1String("Quiz"))
        what = QStringLiteral("a quiz");
    else if (word == QLatin1String("Math"))
        what = QStringLiteral("a math quiz");
    else
        what = QStringLiteral("a lesson");
    const QString head = QStringLiteral("The file \"%1\" cannot be imported: it is not %2")
                             .arg(TextFile::shownInOrder(shownName), what);
    try {
        // For a lesson, the reader alone decides. Its error falls to the default case below and is
        // quoted after the head.
        if (word == QLatin1String("Lesson")) {
            LessonFile::read(path);
            return {};
        }
        // Read first, so a file this reader refuses (too large, NUL bytes, damaged Unicode) is
        // reported with the reader's own description.
        const QStringList lines = ListFile::readLines(path);
        // A file the lesson reader accepts is refused as a list, whatever its lines hold.
        if (readsAsLesson(path))
            return head + QStringLiteral(" (it is a lesson).");
        // A list without a word or a question is a file of no bytes (or of blank lines, as
        // the readers take it): the creators and editors save such lists themselves, so they
        // import as they are. A file with text in it needs a line its kind can use.
        bool blank = true;
        bool usable = false;
        // The loop keeps going after a usable line has been found, so that a binary line anywhere
        // still refuses the file.
        for (const QString &line : lines) {
            if (isBinaryLine(line))
                return head + QStringLiteral(" (it is not a text file).");
            blank = blank && line.trimmed().isEmpty();
            if (word == QLatin1String("Spell")) {
                usable =
                    usable || !SpellingListFile::splitRecord(line).spelling.trimmed().isEmpty();
            } else if (word == QLatin1String("Quiz")) {
                QuizFile::Entry e;
                usable = usable || QuizFile::splitRecord(line, e);
            } else {
                MathQuizFile::Entry e;
                usable = usable || MathQuizFile::splitRecord(line, e);
            }
        }
        // Lines "" and "  " are blank and pass, while "abc" with no line the kind can split is
        // refused.
        if (!blank && !usable)
            return head + QStringLiteral(" (it holds no line %1 can use).").arg(what);
    } catch (const RuntimeError &e) {
        // A file that cannot be reached at all (gone, refused) is no question of its kind:
        // the copy meets the same failure and reports it as every copy does.
        switch (e.number()) {
        // Each of these four errors gives an empty answer.
        case FileErrors::FileNotFound:
        case FileErrors::PathNotFound:
        case FileErrors::PermissionDenied:
        case FileErrors::DeviceIO:
            return {};
        default:
            return head + QStringLiteral(" (%1).").arg(e.description());
        }
    }
    return {};
}

bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo fa(PathResolver::resolve(a));
    const QFileInfo fb(PathResolver::resolve(b));
    // Both paths must exist, so two missing paths, whose canonical paths are both empty, never
    // count as one file.
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

void copyList(const QString &src, const QString &dst)
{
    // The true here, unlike copyLesson's false, lets a list replace a file already there.
    FileOps::copyFile(src, dst, true);
}

void copyLesson(const QString &srcFolder, const QString &srcName, const QString &dstFolder,
                const QString &dstName)
{
    const QString dstFile = join(dstFolder, dstName);
    const QString dstLessonFolder = join(dstFolder, QLatin1Char('L') + dstName);
    // Taken before anything is written, so the clean-up below removes the folder only when this
    // call made it.
    const bool folderWasThere = PathResolver::exists(dstLessonFolder);
    // The file is copied first. If it fails, nothing has been made yet and the error simply
    // propagates.
    FileOps::copyFile(join(srcFolder, srcName), dstFile, false);
    try {
        FileOps::copyFolder(join(srcFolder, QLatin1Char('L') + srcName), dstLessonFolder);
    } catch (const RuntimeError &) {
        // Clean-up failures are swallowed so that the folder's copy error is the one rethrown.
        try {
            FileOps::deleteFile(dstFile);
        } catch (const RuntimeError &) {
        }
        if (!folderWasThere && PathResolver::isDir(dstLessonFolder)) {
            try {
                FileOps::deleteFolder(dstLessonFolder);
            } catch (const RuntimeError &) {
            }
        }
        throw;
    }
}

Hourglass::Hourglass()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Set only after the cursor is pushed, so restore pops it exactly once.
    m_on = true;
}

Hourglass::~Hourglass()
{
    restore();
}

void Hourglass::restore()
{
    if (!m_on)
        return;
    // Cleared first, so the destructor after an explicit restore() does nothing.
    m_on = false;
    QApplication::restoreOverrideCursor();
}

} // namespace ListCopy
