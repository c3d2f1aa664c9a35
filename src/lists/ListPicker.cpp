/*
 * Builds the controls the list pickers share and fills their name list. Each make function creates
 * a widget with its parent, a fixed font and palette colours, and returns it for the caller to
 * place. fill empties the list, then asks ListKinds for the kind's usable names; selectedName
 * reads the one selection back.
 */
#include "ListPicker.h"

#include "ListKinds.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/GraphicalButton.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>

namespace ListPicker {

void paintNavy(QWidget *form)
{
    QPalette pal = form->palette();
    // The form's Window colour is RGB 0, 0, 128.
    pal.setColor(QPalette::Window, QColor(0, 0, 128)); // &H00800000&
    form->setPalette(pal);
}

QListWidget *makeFileList(QWidget *parent, const QString &fontFamily)
{
    auto *list = new QListWidget(parent);
    QFont f(fontFamily);
    f.setPointSizeF(9.75);
    list->setFont(f);
    // Single selection means selectedName's first selected item is the only one.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Thousands of names list at once when every row has the same height.
    list->setUniformItemSizes(true);
    QPalette p = list->palette();
    p.setColor(QPalette::Text, QColor(0, 0, 128));
    p.setColor(QPalette::Base, Qt::white);
    list->setPalette(p);
    return list;
}

QFrame *makeFrame(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(2);
    QPalette p = frame->palette();
    p.setColor(QPalette::WindowText, QColor(224, 224, 224));
    frame->setPalette(p);
    return frame;
}

QLabel *makeHeading(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(18);
    f.setBold(true);
    l->setFont(f);
    l->setTextFormat(Qt::PlainText);
    l->setAttribute(Qt::WA_TranslucentBackground);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    return l;
}

QLabel *makeCaption(QWidget *parent, const QString &text)
{
    // Takes the heading's white, bold, plain-text, see-through Times New Roman and only lowers the
    // size to 12 points.
    QLabel *l = makeHeading(parent, text);
    QFont f = l->font();
    f.setPointSizeF(12);
    l->setFont(f);
    return l;
}

GraphicalButton *makeButton(QWidget *parent, const QString &caption)
{
    auto *b = new GraphicalButton(caption, parent);
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(12);
    f.setBold(true);
    b->setFont(f);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

void fill(QListWidget *list, const QString &kindWord)
{
    // Emptied before the lookup, so an unknown word, or an error raised by listNames, leaves the
    // list empty rather than stale.
    list->clear();
    const ListKinds::Kind *kind = ListKinds::byWord(kindWord);
    if (!kind)
        return;
    list->addItems(ListKinds::listNames(*kind));
}

QString selectedName(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    // Gives an empty string when nothing is selected, which cmdOK-style callers treat as "no
    // choice".
    return selected.isEmpty() ? QString() : selected.first()->text();
}

} // namespace ListPicker
