/*
 * Builds and reads the quiz list's rows. Each row holds an Entry's six fields as column text. A
 * row made from a file line also keeps that line under kLineRole, so recordOf gives it back
 * unchanged until setEntry changes the row's values. setColumnWidths gives the first column a
 * fixed width and shares the rest evenly among the others.
 */
#include "QuizRows.h"

#include "lists/ListScreenLook.h"

#include <QHeaderView>
#include <QPainter>
#include <QTreeWidget>
#include <cmath>

namespace {

// The role holds the file line a row was read from, and is empty for a row added on this screen.
constexpr int kLineRole = Qt::UserRole + 1;

// The quiz row's small icon: a question mark on a blue disc.
const QIcon &rowIcon()
{
    // The icon is painted once, on the first call, and shared by every row.
    static const QIcon icon = [] {
        QPixmap pm(32, 32);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x10, 0x20, 0x60), 2));
        p.setBrush(QColor(0x30, 0x60, 0xD0));
        p.drawEllipse(QRectF(2, 2, 28, 28));
        QFont f(QStringLiteral("Times New Roman"));
        f.setPixelSize(24);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(0xFF, 0xF0, 0x60));
        p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, QStringLiteral("?"));
        p.end();
        return QIcon(pm);
    }();
    return icon;
}

void putFields(QTreeWidgetItem *row, const QuizFile::Entry &e)
{
    const QString *const f[] = {&e.question, &e.answer1, &e.answer2,
                                &e.answer3,  &e.answer4, &e.correct};
    for (int i = 0; i < 6; ++i)
        row->setText(i, *f[i]);
}

} // namespace

QTreeWidget *QuizRows::createList(QWidget *parent)
{
    return ListScreenLook::newList(parent, {QStringLiteral("Question"), QStringLiteral("Answer 1"),
                                            QStringLiteral("Answer 2"), QStringLiteral("Answer 3"),
                                            QStringLiteral("Answer 4"), QStringLiteral("Correct")});
}

QTreeWidgetItem *QuizRows::makeRow(const QuizFile::Entry &entry)
{
    auto *row = new QTreeWidgetItem;
    putFields(row, entry);
    row->setIcon(0, rowIcon());
    return row;
}

QTreeWidgetItem *QuizRows::makeRowFromLine(const QString &line, const QuizFile::Entry &entry)
{
    QTreeWidgetItem *row = makeRow(entry);
    row->setData(0, kLineRole, line);
    return row;
}

QuizFile::Entry QuizRows::entryOf(const QTreeWidgetItem *row)
{
    // The entry is read back from the column text, the same six columns putFields writes.
    return {row->text(0), row->text(1), row->text(2), row->text(3), row->text(4), row->text(5)};
}

void QuizRows::setEntry(QTreeWidgetItem *row, const QuizFile::Entry &entry)
{
    // Setting equal values keeps the stored line, so an unchanged row is still written back byte
    // for byte.
    if (entryOf(row) == entry)
        return;
    putFields(row, entry);
    row->setData(0, kLineRole, QVariant());
}

QString QuizRows::recordOf(const QTreeWidgetItem *row)
{
    const QVariant line = row->data(0, kLineRole);
    // A row with a stored line gives that line back, even a damaged one.
    if (line.isValid())
        return line.toString();
    return QuizFile::buildRecord(entryOf(row));
}

void QuizRows::setColumnWidths(QTreeWidget *list, int firstColumnWidth)
{
    // What the first column leaves, to the nearest whole pixel, shared by the other five
    // with the remainder dropped.
    const int rest = int(std::nearbyint(double(list->viewport()->width() - firstColumnWidth)));
    list->setColumnWidth(0, firstColumnWidth);
    for (int c = 1; c < 6; ++c)
        list->setColumnWidth(c, std::max(0, rest) / 5);
}
