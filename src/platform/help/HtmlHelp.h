#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QTextBrowser;
class QPushButton;
class QUrl;
class QLabel;

// Opens one of the game's help pages ("Playing the Game.htm") in the help window, which
// is made on first use and brought to the front afterwards. A topic that is not there
// shows the contents with a short note instead.
void HtmlHelp(const QString &topic);
// Closes every help window (the game does this when a screen with a Help button goes
// away, and when the program ends).
void HtmlHelpCloseAll();

namespace HelpFiles {
// The folder that holds the help pages: "help" in the program folder unless set.
QString folder();
// Tests point the viewer at another folder; an empty text restores the program folder's.
void setFolder(const QString &folder);
// The help pages in reading order: the known topics first, then any others by name.
QStringList topics();
// The file of a topic in the help folder, found without regard to case; empty when none.
QString pathOf(const QString &topic);
} // namespace HelpFiles

// The help window: the contents on the left, the page on the right, Back and Forward.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    // The open help window, or nullptr.
    static HelpWindow *current();
    static HelpWindow *ensure();

    // Shows the topic; false (and the contents with a note) when it cannot be found.
    bool showTopic(const QString &topic);
    // The topic on show, empty when none is.
    QString currentTopic() const;

    QTextBrowser *browser() const { return m_browser; }
    QListWidget *contents() const { return m_contents; }
    QPushButton *backButton() const { return m_back; }
    QPushButton *forwardButton() const { return m_forward; }

    static QString notFoundText() { return QStringLiteral("This help topic could not be found."); }
    // Shown when the help folder is missing or holds no pages.
    static QString filesMissingText()
    {
        return QStringLiteral("The help files are missing. Please reinstall the program to "
                              "put them back.");
    }
    // Sizes and places the window wholly inside the game's stage (or the screen before the
    // stage is up): at most its usual size, smaller on a small screen, centred.
    void fitToStage();
    static QString windowTitleText() { return QStringLiteral("Quorbel Help"); }

private:
    HelpWindow();
    ~HelpWindow() override;
    void fillContents();
    void followLink(const QUrl &url);
    void showNotFound(const QString &topic);
    void sourceChanged(const QUrl &url);
    void selectInContents(const QString &topic);

    QListWidget *m_contents;
    QTextBrowser *m_browser;
    QPushButton *m_back;
    QPushButton *m_forward;
    bool m_syncing = false;
};
