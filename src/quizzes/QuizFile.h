#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A multiple-choice quiz: the file "QList\<name>" of the data folder, one question per line,
// each of its six fields followed by "_":
//   question "_" answer1 "_" answer2 "_" answer3 "_" answer4 "_" correct "_" CR LF
// where correct is "1" to "4", the number of the right answer.
//
// Writing is atomic (a refusal or a failure leaves the old file whole) and goes to the file
// the game finds, whatever the case of the name it was given. Errors are RuntimeErrors whose
// description names the file (see lists/ListFile.h for the numbers).
class QuizFile
{
public:
    struct Entry
    {
        QString question;
        QString answer1;
        QString answer2;
        QString answer3;
        QString answer4;
        QString correct; // "1" to "4" as the author chose it

        bool operator==(const Entry &o) const = default;
    };

    // The record of one question without its line end: every field followed by "_".
    static QString buildRecord(const Entry &entry);

    // The editor's split of one line: each field ends at the next "_"; the correct number at
    // the next "_" or at the end of the line, so a line that lacks its last "_" (which the
    // game still plays) keeps its number. Text after the sixth "_" is dropped; nothing is
    // trimmed or checked. Returns false, with the fields that could be found, when the line
    // has fewer than five "_"; a line with no "_" at all (an empty line, for one) gives no
    // question and readForEdit leaves it out.
    static bool splitRecord(const QString &line, Entry &entry);

    // Why a question from the author's boxes cannot be stored, or an empty text when it can:
    // an empty field, a field holding "_", CR or LF, a correct number other than "1".."4".
    static QString checkNew(const Entry &entry);

    // A new quiz, written whole (no questions: an empty file). Every question must pass
    // checkNew; more than 32,767 questions are refused.
    static void save(const QString &path, const QList<Entry> &entries);

    // One new question at the end of the quiz (the file is created when missing). Refused as
    // save refuses; a last line without its line end is ended first.
    static void append(const QString &path, const Entry &entry);

    // The editor's list written back after a change or a deletion. Questions read from the
    // file go back as they were read, so a quiz of whole records read and rewritten is byte
    // for byte the same, and a damaged question the author did not touch does not stop the
    // others being saved. Refused: a field holding "_", CR or LF (it would shift every field
    // after it), more than 32,767 questions.
    static void rewrite(const QString &path, const QList<Entry> &entries);

    // The editor's reader. Each line that splitRecord cannot read whole adds a sentence to
    // problems (when given) naming the line by its number; a line without "_" gives no entry.
    static QList<Entry> readForEdit(const QString &path, QStringList *problems = nullptr);

    // Every line of the file for the game, unparsed: blank lines included, a line end after
    // the last line adds no empty item, an empty file gives no lines. Throws RuntimeError on
    // any failure (53 missing, 75 a folder or not text, 6 over 32,767 lines, 7 over 16 MB ...)
    // with a description that names the file.
    static QStringList readForPlay(const QString &path);
};
