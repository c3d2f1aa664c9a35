#pragma once

// The file box of the import and export screens: the files of one folder, hidden ones left
// out, sorted without regard to case. A folder that cannot be read lists empty. Names the
// game's paths cannot hold (a "\", a control character) are left out, so no copy can be led
// to another file by them. A line or paragraph separator, or a mark that changes the text's
// direction, is shown as its number ("<U+2028>"); names() and selectedName() give the file's
// own name.

#include <QListWidget>
#include <QString>

class FileBox : public QListWidget
{
    Q_OBJECT
public:
    explicit FileBox(QWidget *parent = nullptr);

    QString path() const { return m_path; }
    // Lists the folder (a stored path, matched without regard to case).
    void setPath(const QString &path);
    // Lists the same folder again, keeping the selected name when it is still there.
    void refresh();
    // The selected name, empty when none is.
    QString selectedName() const;
    QStringList names() const;

private:
    QString m_path;
};
