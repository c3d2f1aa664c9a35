#pragma once

#include <QString>
#include <QStringList>

// What the three list files (spelling lists, quizzes, math quizzes) have in common: one
// record per line, CR LF line ends (CR alone and LF alone are read as line ends too), 8-bit
// Windows-1252 text, at most 32,767 records. The kinds' own classes (SpellingListFile, QuizFile,
// MathQuizFile) build and split the records; reading, size checks and atomic writing happen here
// once for all three.
//
// Every failure is a RuntimeError whose description names the file:
//   53 the file is missing, 76 its folder is missing, 70 it may not be read or written,
//   75 it is a folder, cannot be read, or is not text (it holds NUL bytes: UTF-16, binary),
//    7 it is larger than 16 MB, 6 it holds more than 32,767 lines,
//    5 a record the format cannot hold (refused before anything is written).
namespace ListFile {

// The most records (lines) a list file holds.
constexpr int kMaxRecords = 32767;
// The largest file read: far beyond any list a person writes (32,767 lines of 500 characters).
constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

// The whole file as text. A file that starts with a UTF-16 byte-order mark (little or big
// endian) is read as UTF-16. A file that starts with the UTF-8 byte-order mark, or whose bytes
// are valid UTF-8 holding at least one character beyond ASCII, is read as UTF-8 (a list
// typed in another editor); any other file as Windows-1252.
QString readText(const QString &path);

// Every line of the file, unparsed, blank lines included; a line end after the last line
// adds no empty line, and an empty file gives no lines. CR LF, LF and CR alone each end a line.
QStringList readLines(const QString &path);

// Writes the records whole, each followed by CR LF (no records: an empty file). Atomic: a
// refusal or failure leaves the old file as it was. Refuses more than kMaxRecords records
// and any record holding CR or LF (it would become two records).
void writeRecords(const QString &path, const QStringList &records);

// Adds one record at the end of the file (created when missing). A last line without its
// line end is ended first, so the new record never joins it. Atomic as writeRecords; refuses
// a record that would make the file hold more than kMaxRecords records.
void appendRecord(const QString &path, const QString &record);

// Turns a stored path into the existing file's spelling, so that a save replaces the file
// the game found ("week1" saved over "Week1" keeps "Week1") instead of adding a twin.
QString existingSpelling(const QString &path);

// The RuntimeError for a record that may not be written; the description names the file.
[[noreturn]] void refuse(const QString &path, const QString &why);

} // namespace ListFile
