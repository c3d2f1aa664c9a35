/*
 * Keeps a single system information window and fills it from SystemInfo::gather. open creates the
 * window when none exists, refreshes it, centres it on the primary screen if it is hidden, and
 * then brings it forward. refresh rebuilds the stored items and the tree. While the sound output
 * is still unknown, a timer polls fillInSoundOutput, which updates both the stored item and its
 * row, so Copy puts the same text on the clipboard as the window shows.
 */
#include "SystemInfoWindow.h"

#include "core/Common.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/Stage.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// QPointer clears itself when the window is deleted, and with WA_DeleteOnClose that happens on
// close, so open builds a fresh window next time.
QPointer<SystemInfoWindow> g_window;
} // namespace

SystemInfoWindow *SystemInfoWindow::current()
{
    return g_window.data();
}

bool SystemInfoWindow::open()
{
    if (!g_window) {
        // A window of its own, kept above the full-screen stage that owns it.
        QWidget *owner = Stage::exists() ? &Stage::instance() : nullptr;
        g_window = new SystemInfoWindow(owner);
    }
    g_window->refresh();
    // Only a hidden window is placed, so a window already on screen keeps wherever the user moved
    // it.
    if (!g_window->isVisible()) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (screen) {
            const QRect s = screen->availableGeometry();
            // The size is 640 by 460 at most, and 40 pixels smaller than the available area on
            // small screens: a 600 by 400 area gives 560 by 360.
            const QSize size(qMin(640, s.width() - 40), qMin(460, s.height() - 40));
            g_window->setGeometry(
                QRect(s.center() - QPoint(size.width() / 2, size.height() / 2), size));
        }
    }
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    return g_window->isVisible();
}

SystemInfoWindow::SystemInfoWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::Dialog)
{
    // Closing deletes the window, and that is what empties g_window for open.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titleText());

    m_list = new QTreeWidget(this);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("Item"), QStringLiteral("Value")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setWordWrap(true);
    m_list->header()->setStretchLastSection(true);

    m_copy = new QPushButton(QStringLiteral("&Copy"), this);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_copy);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(m_copy, &QPushButton::clicked, this, [this] {
        if (QClipboard *clip = QGuiApplication::clipboard())
            clip->setText(SystemInfo::asText(m_items));
    });
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    // Escape closes the window, as it closes every other box a child meets.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // The sound output is never waited for: while the sound server has not answered, the
    // window says so and fills the name in once it is known.
    m_soundWatch = new QTimer(this);
    // The timer polls four times a second until the name is known.
    m_soundWatch->setInterval(250);
    connect(m_soundWatch, &QTimer::timeout, this, &SystemInfoWindow::fillInSoundOutput);
}

void SystemInfoWindow::fillInSoundOutput()
{
    bool known = false;
    // If the name is still unknown, the timer stays running and the next tick tries again.
    const QString text = SystemInfo::soundOutputText(&known);
    if (!known)
        return;
    m_soundWatch->stop();
    // The stored items change too, so the clipboard text from Copy matches the row.
    for (SystemInfoItem &item : m_items)
        if (item.name == SystemInfo::soundOutputName())
            item.value = text;
    if (m_soundRow)
        m_soundRow->setText(1, text);
}

void SystemInfoWindow::refresh()
{
    // The timer is stopped and m_soundRow dropped before clear() deletes the rows, so
    // fillInSoundOutput never writes into a deleted row.
    m_soundWatch->stop();
    m_soundRow = nullptr;
    m_items = SystemInfo::gather(AppPaths::programFolder(), Common::strDataPath.isEmpty()
                                                                ? AppPaths::programFolder()
                                                                : Common::strDataPath);
    m_list->clear();
    QTreeWidgetItem *group = nullptr;
    for (const SystemInfoItem &item : std::as_const(m_items)) {
        // A header starts whenever the group changes from the previous item, so the items must
        // arrive with each group together. A group that appears again later gets a second header.
        if (!group || group->text(0) != item.group) {
            group = new QTreeWidgetItem(m_list, {item.group});
            QFont f = group->font(0);
            f.setBold(true);
            group->setFont(0, f);
            group->setFirstColumnSpanned(true);
            // Headers are enabled but not selectable, so a selection, and anything copied from it,
            // holds only item rows.
            group->setFlags(Qt::ItemIsEnabled);
        }
        auto *row = new QTreeWidgetItem(m_list, {QStringLiteral("    ") + item.name, item.value});
        if (item.name == SystemInfo::soundOutputName())
            m_soundRow = row;
    }
    // Starting at true means the timer only starts when soundOutputText reports the name as
    // unknown.
    bool known = true;
    SystemInfo::soundOutputText(&known);
    if (!known)
        m_soundWatch->start();
    m_list->resizeColumnToContents(0);
    m_list->setCurrentItem(nullptr);
    m_list->clearSelection();
}
