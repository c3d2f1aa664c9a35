#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A spelling list: the file "Lists\<name>" of the data folder, one word per line:
//   spelling "_" pronunciation "_" sentence CR LF
// The pronunciation is what the characters say in place of the spelling (empty: the spelling
// itself); the sentence may be empty. A word with neither is stored as "word__".
//
// Writing is atomic (a refusal or a failure leaves the old file whole) and goes to the file
// the game finds, whatever the case of the name it was given. Errors are RuntimeErrors whose
// description names the file (see ListFile.h for the numbers).
class SpellingListFile
{
public:
    struct Entry
    {
        QString spelling;
        QString pronunciation;
        QString sentence;

        bool operator==(const Entry &o) const = default;
    };

    // The record of one word, without its line end: spelling "_" pronunciation "_" sentence.
    static QString buildRecord(const Entry &entry);

    // The editor's split of one line: the spelling ends at the first "_", the pronunciation
    // at the next "_"; the sentence is all the rest, further "_" included. A line without
    // "_" is a spelling alone; nothing is trimmed; an empty line is a word with no spelling.
    static Entry splitRecord(const QString &line);

    // A new list, written whole (no words: an empty file). New words from the author's
    // boxes: a field holding "_", CR or LF is refused, as is a list of more than 32,767 words.
    static void save(const QString &path, const QList<Entry> &entries);

    // One new word at the end of the list (the file is created when missing). Refused as
    // save refuses; a last line without its line end is ended first.
    static void append(const QString &path, const Entry &entry);

    // The editor's list written back after a change or a deletion. Words read from the file
    // go back exactly as they were read (a sentence may hold "_": it stays the sentence), so
    // a list read and rewritten is byte for byte the same. Refused: a word that would not
    // read back as itself (a "_" in the spelling or the pronunciation), CR or LF anywhere,
    // more than 32,767 words.
    static void rewrite(const QString &path, const QList<Entry> &entries);

    // The editor's reader: one entry per line (splitRecord), blank lines included.
    static QList<Entry> readForEdit(const QString &path);

    // Every line of the file for the game, unparsed: blank lines included, a line end after
    // the last line adds no empty item, an empty file gives no lines. Throws RuntimeError on
    // any failure (53 missing, 75 a folder or not text, 6 over 32,767 lines, 7 over 16 MB ...)
    // with a description that names the file.
    static QStringList readForPlay(const QString &path);
};
