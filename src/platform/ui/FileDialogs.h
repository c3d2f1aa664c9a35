#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The file-open box of the authoring screens, so that tests can answer it and read what was
// asked. A filter is written as the screens give it: what the box shows, "|", then the file
// patterns separated by ";" ("Pictures(*.bmp;*.gif)|*.bmp;*.gif"). Patterns match file names
// in any letter case: "HOLIDAY.JPG" is a picture as much as "holiday.jpg".
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;

    // Opens the box with the filter and no file name; the chosen file's full path, or an
    // empty text when the user cancelled.
    virtual QString ShowOpen(const QString &filter) = 0;

    static FileDialogs &instance();
    static void install(FileDialogs *dialogs); // nullptr restores the real box

    // The patterns of a filter ("*.bmp", "*.gif" ...).
    static QStringList patterns(const QString &filter);
    // The filter as Qt's file box takes it: "Shown (patterns)", each pattern spelled so that it
    // matches in any letter case ("*.[bB][mM][pP]").
    static QString qtFilter(const QString &filter);
    // Whether a file name matches one of the filter's patterns, letter case aside.
    static bool matches(const QString &filter, const QString &fileName);
};

// Tests: answers file boxes from a script and records the filter of every box shown.
class ScriptedFileDialogs : public FileDialogs
{
public:
    QString ShowOpen(const QString &filter) override;

    // The next box returns this path; nullopt (or no answer left) cancels it.
    void answer(std::optional<QString> path) { m_answers.append(path); }
    const QStringList &filters() const { return m_filters; }
    void clear()
    {
        m_answers.clear();
        m_filters.clear();
    }

private:
    QList<std::optional<QString>> m_answers;
    QStringList m_filters;
};
