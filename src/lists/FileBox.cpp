#include "FileBox.h"

#include "ListKinds.h"
#include "platform/files/PathResolver.h"
#include "platform/ui/RuntimeError.h"

FileBox::FileBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Thousands of names list at once when every row has the same height.
    setUniformItemSizes(true);
}

void FileBox::setPath(const QString &path)
{
    m_path = path;
    clear();
    QStringList names;
    try {
        names = ListKinds::usableNames(path);
    } catch (const RuntimeError &) {
        return; // missing or unreadable: nothing to list
    }
    addItems(names);
}

void FileBox::refresh()
{
    const QString keep = selectedName();
    setPath(m_path);
    if (keep.isEmpty())
        return;
    const QList<QListWidgetItem *> found = findItems(keep, Qt::MatchExactly);
    if (!found.isEmpty())
        setCurrentItem(found.first());
}

QString FileBox::selectedName() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

QStringList FileBox::names() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << item(i)->text();
    return out;
}
