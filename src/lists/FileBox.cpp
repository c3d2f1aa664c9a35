#include "FileBox.h"

#include "ListKinds.h"
#include "platform/files/PathResolver.h"
#include "platform/files/TextFile.h"
#include "platform/ui/RuntimeError.h"

namespace {
// The file's own name, as the folder holds it; the text shown may differ.
constexpr int kName = Qt::UserRole;
} // namespace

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
    // A line or paragraph separator would be drawn as an empty space, and a mark that
    // changes the text's direction would move the letters around it: each is shown as its
    // number, as the boxes that refuse such a name say it. The item keeps the file's own name.
    for (const QString &name : std::as_const(names)) {
        auto *item = new QListWidgetItem(TextFile::shownInOrder(name), this);
        item->setData(kName, name);
    }
}

void FileBox::refresh()
{
    const QString keep = selectedName();
    setPath(m_path);
    if (keep.isEmpty())
        return;
    for (int i = 0; i < count(); ++i) {
        if (item(i)->data(kName).toString() == keep) {
            setCurrentItem(item(i));
            return;
        }
    }
}

QString FileBox::selectedName() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(kName).toString();
}

QStringList FileBox::names() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << item(i)->data(kName).toString();
    return out;
}
