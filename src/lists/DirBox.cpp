/*
 * Shows the open folder as a column of rows: one row for each folder from the root down to it,
 * then its sub-folders below, indented one level deeper. Each row stores its folder's absolute
 * path, so activating a row only needs to read that path back and rebuild the list with setPath.
 * setPath rebuilds every row from scratch each time. It is also the only writer of m_path, which
 * the activation handler compares against so that reopening the current folder does nothing.
 */
#include "DirBox.h"

#include "platform/files/PathResolver.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <algorithm>

namespace {

// The shown text is indented and holds only the folder's last name, so the full path is kept here
// instead.
constexpr int kPathRole = Qt::UserRole;

QListWidgetItem *makeRow(const QString &label, const QString &path, int depth, bool open)
{
    // Three spaces per level: a row at depth 2 starts with six spaces.
    auto *row = new QListWidgetItem(QString(depth * 3, u' ') + label);
    row->setIcon(QApplication::style()->standardIcon(open ? QStyle::SP_DirOpenIcon
                                                          : QStyle::SP_DirClosedIcon));
    row->setData(kPathRole, path);
    return row;
}

QString joined(const QString &folder, const QString &name)
{
    // Keeps the root from doubling its slash: "/" with "usr" gives "/usr", not "//usr".
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

} // namespace

DirBox::DirBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem *row) {
        const QString target = rowPath(row);
        // An empty path or the folder already open changes nothing, so no pathChanged is emitted.
        if (target.isEmpty() || target == m_path)
            return;
        setPath(target);
        Q_EMIT pathChanged(m_path);
    });
}

bool DirBox::canOpen(const QString &path)
{
    const QFileInfo where(path);
    // A folder must also be executable to be entered and have its entries listed.
    return where.isDir() && where.isReadable() && where.isExecutable();
}

QString DirBox::rowPath(const QListWidgetItem *row)
{
    return row ? row->data(kPathRole).toString() : QString();
}

QStringList DirBox::subFolders(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    names.removeIf([](const QString &n) { return !PathResolver::isBareFileName(n); });
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // Ties under the case-blind compare fall back to the case-sensitive order, so "Docs"
        // always comes before "docs" and the order never shifts.
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

void DirBox::setPath(const QString &path)
{
    // Resolves a relative path against the current folder and removes "..", "." and any trailing
    // slash.
    m_path = QDir::cleanPath(QDir(path).absolutePath());
    clear();
    // The folders above, from the root down to the open one.
    const QStringList parts = m_path.split(u'/', Qt::SkipEmptyParts);
    QString at = QStringLiteral("/");
    addItem(makeRow(QStringLiteral("/"), at, 0, true));
    int depth = 1;
    for (const QString &part : parts) {
        at = joined(at, part);
        addItem(makeRow(part, at, depth++, true));
    }
    // Selects the open folder's own row, the last ancestor row, before the sub-folders are
    // appended under it.
    setCurrentRow(count() - 1);
    // For an unreadable folder entryList comes back empty, so only the ancestor rows remain.
    for (const QString &name : subFolders(m_path))
        addItem(makeRow(name, joined(m_path, name), depth, false));
}
