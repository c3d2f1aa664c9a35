#pragma once

#include "platform/sysinfo/SystemInfo.h"

#include <QWidget>

class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

// The window the about box's Sys Info button opens: what this computer is, how the game
// sees its screen, sound and voices, and where the game keeps its files. A Copy button puts
// it all on the clipboard, ready to paste into a message asking for help.
class SystemInfoWindow : public QWidget
{
    Q_OBJECT
public:
    // Shows the window (made on first use, brought to the front after). False when it
    // could not be shown.
    static bool open();
    static SystemInfoWindow *current();
    static QString titleText() { return QStringLiteral("System Information"); }

    QTreeWidget *list() const { return m_list; }
    QPushButton *copyButton() const { return m_copy; }
    QPushButton *closeButton() const { return m_close; }
    const QList<SystemInfoItem> &items() const { return m_items; }

    // Gathers the facts again and shows them. A sound output not known yet (the sound server
    // has not answered) is filled in once it is.
    void refresh();

private:
    explicit SystemInfoWindow(QWidget *parent);
    void fillInSoundOutput();

    QTreeWidget *m_list;
    QPushButton *m_copy;
    QPushButton *m_close;
    QList<SystemInfoItem> m_items;
    QTimer *m_soundWatch;
    QTreeWidgetItem *m_soundRow = nullptr; // the sound output's row
};
