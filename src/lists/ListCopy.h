#pragma once

// The copy behind the import and export screens. Files travel byte for byte through FileOps,
// so any kind of list, and an enciphered lesson, arrives as it left; the import first reads
// the chosen file with its kind's reader (whyNotOfKind) and copies only a file of that kind. Paths
// are stored paths (names matched without regard to case). Failures are RuntimeErrors for the
// screen to report.

#include <QString>

namespace ListCopy {

// The folder and the name with one separator between them, also when the folder is a
// root whose path already ends in one.
QString join(const QString &folder, const QString &name);

// A typed name becomes a file of the target folder and nothing else: it must be a bare file
// name without any of / \ : * ? " < > | and without a control character or a mark that
// reorders text. Raises 52 (bad file name) otherwise, and when the name, with extraBytes more
// (the "L" of a lesson's folder), is too long for a file name.
void checkName(const QString &typedName, int extraBytes = 0);
// What is said of a typed name that holds none of / \ : * ? " < > | and still cannot be a
// file's name ("." or "..", a control character, a line separator or a mark that reorders
// text), or an empty text: the name then holds one of those characters, or is fine.
QString whyNotAName(const QString &typedName);

// Why the file at path is not of the kind being imported ("Spell", "Quiz", "Math",
// "Lesson"), or an empty text when it is one. The file is read with the kind's own reader: a
// lesson offered as a list, a picture or other binary, or a list with no line of the kind is
// refused, with a sentence naming the file and the kind. Nothing is copied by this.
QString whyNotOfKind(const QString &word, const QString &path, const QString &shownName);

// True when both paths name one existing file (a copy onto itself).
bool sameFile(const QString &a, const QString &b);

// Copies a list file. An existing dst (in any letter case) is replaced only once the copy
// is whole, so a failing copy leaves the old file as it was. A copy onto itself leaves the
// file as it is.
void copyList(const QString &src, const QString &dst);

// Copies the lesson srcName of srcFolder, with its folder "L" + srcName, to dstName of
// dstFolder, its folder becoming "L" + dstName there (created when missing; files already in
// it are replaced). The caller has refused an existing lesson file; if one appeared in the
// meantime it is not replaced (58). When the folder cannot be copied, the lesson file and the
// folder this copy created are removed again, so a retry is not blocked by half a lesson.
void copyLesson(const QString &srcFolder, const QString &srcName, const QString &dstFolder,
                const QString &dstName);

// The hourglass for as long as it lives, or until restore().
class Hourglass
{
public:
    Hourglass();
    ~Hourglass();
    void restore();
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;

private:
    bool m_on = false;
};

} // namespace ListCopy
