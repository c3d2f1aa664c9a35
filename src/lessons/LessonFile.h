#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

// A lesson: the file "Lessons\<name>" of the data folder and, beside it, the lesson folder
// "Lessons\L<name>" holding copies of its pictures, documents, backgrounds and clips.
//
// The file is one enciphered text (LessonCipherKey) with no line structure. Its plain form
// is the rows in order, each a four-character row code, its payload and "~", optionally
// followed by one closing quiz row "<QU><Spelling>", "<QU><Quiz>" or "<QU><Math>" and the
// quiz name with no "~" after it. "~" has no escape, so no payload or name may hold one.
//
// Text is Windows-1252 (TextFile::encode/decode); the cipher sees the bytes only. Errors are
// RuntimeErrors whose description names the lesson.
class LessonFile
{
public:
    // One kind of row: its code in the file and its label in the authoring screens' row list.
    struct RowKind
    {
        QString code;
        QString label;
        bool marker; // written as its code and "~" alone, whatever the row holds
        bool media;  // the payload is a bare file name in the lesson folder
    };
    // The sixteen kinds, in the order of the table authors know.
    static const QList<RowKind> &rowKinds();
    // Exact (case-sensitive) look-ups; nullptr for anything that is not one of the sixteen.
    static const RowKind *kindByCode(const QString &code);
    static const RowKind *kindByLabel(const QString &label);

    struct Row
    {
        QString label; // one of the sixteen labels; any other row is neither written nor played
        QString item;  // text, animation name, web address, or a media file's name or full path
        // For a media row the author picked in the file dialog in this visit: the file to copy
        // into the lesson folder. Rows read from a lesson file have none (their file is already
        // there, or, when the item holds a path, the row is kept as read and copies nothing).
        QString source;

        bool operator==(const Row &o) const
        {
            return label == o.label && item == o.item && source == o.source;
        }
    };

    struct Quiz
    {
        bool present = false; // the text ends with a closing quiz row
        QString kind;         // "Spelling", "Quiz" or "Math"; empty for a kind the game has not
        QString name;         // the quiz's bare file name
        bool operator==(const Quiz &o) const = default;
    };

    struct Contents
    {
        QList<Row> rows;
        Quiz quiz;
        // Elements that were skipped because they begin with no row code (a file damaged in
        // the middle): their count, so a reader can report the damage once.
        int skipped = 0;
        // The last element is neither empty nor the closing quiz: the file was cut short.
        bool truncated = false;
        // At least one element begins with a row code or "<QU>": the text is a lesson at all.
        bool recognised = false;
    };

    enum class CopyPolicy {
        Replace,       // a newly made lesson: the picked file replaces one of the same name
        OnlyWhenAbsent // an edited lesson: a file already in the lesson folder is kept
    };

    // The part of a media row's item after its last "\" or "/"; the whole item without one.
    static QString bareFileName(const QString &item);

    // Paths of a lesson by name (dataPath without a trailing separator).
    static QString lessonFilePath(const QString &dataPath, const QString &lessonName);
    static QString lessonFolderPath(const QString &dataPath, const QString &lessonName);
    // The lesson folder beside a lesson file: up to its last separator, "L" and the file name.
    static QString lessonFolderOf(const QString &lessonFilePath);

    // The plain text of rows and a closing quiz (added when its name is not empty). Rows
    // whose label is none of the sixteen are left out; a media row with a source (a picked
    // file) keeps its bare name, any other row its item as it is.
    static QString compose(const QList<Row> &rows, const Quiz &quiz);
    // Why compose's text cannot be stored, or an empty text when it can: a "~" in a payload
    // or in the quiz name, a quiz kind the game cannot play, a character Windows-1252 cannot
    // hold, or a text longer than the cipher takes.
    static QString checkComposed(const QList<Row> &rows, const Quiz &quiz);

    // The reader's split: at every "~", empty elements kept; each element's first four
    // characters are its row code.
    static Contents parse(const QString &plain);

    // Reads and deciphers a lesson for play or editing. A lesson that cannot be trusted
    // throws: missing (53), unreadable (70, 75), empty (62), too long for the cipher (6),
    // holding a NUL byte (5), enciphered with another key or not a lesson at all (13),
    // cut short (62). A file damaged in the middle is read without the elements that have
    // no row code; damage (when given) receives one sentence naming the lesson.
    static Contents read(const QString &path, QString *damage = nullptr);
    // The same checks as read, giving the plain text's elements (split at every "~", empty
    // ones kept) for a reader that walks them itself, as the lesson player does.
    static QStringList readElements(const QString &path, QString *damage = nullptr);

    // Writes a lesson: the text is built and checked in memory first (a refusal writes
    // nothing), then the lesson folder is made and the picked media copied by the policy
    // under temporary names, then the file is replaced atomically, and only then are the
    // copies put in place. A failure at any step (or a kill) leaves the old lesson whole: its
    // file byte for byte and the files of its folder as they were. keptOver (when given)
    // receives the bare names of picked files that OnlyWhenAbsent did not copy because the
    // lesson folder holds a different file of that name (or an earlier row of this save
    // picked one), which the lesson keeps. With Replace, a picked file whose name an earlier
    // row's different file has (the same name in two folders) is kept as well, under a name
    // of its own (ownNames); renamed (when given) receives each such row's position in rows
    // and the name it was saved under.
    static void save(const QString &path, const QList<Row> &rows, const Quiz &quiz,
                     CopyPolicy policy, QStringList *keptOver = nullptr,
                     QList<QPair<int, QString>> *renamed = nullptr);
    // The rows as Replace stores them: a picked row whose bare name (in any letter case) an
    // earlier picked row of a different file has is given "<name> (2).<ext>" (or the next
    // free number) as its item; renamed receives those rows' positions and names.
    static QList<Row> withOwnNames(const QList<Row> &rows,
                                   QList<QPair<int, QString>> *renamed = nullptr);

    // Tests: called by save once every copy is made and before the lesson file is written.
    static void setAfterCopiesHookForTests(std::function<void()> hook);
};
