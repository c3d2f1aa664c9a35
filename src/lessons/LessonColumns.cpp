#include "LessonColumns.h"

#include "LessonFile.h"
#include "LessonRowList.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>

int LessonColumns::labelWidth(const LessonRowList *list)
{
    const QFontMetrics rows(list->font());
    int widest = list->header()->sectionSizeHint(0);
    for (const LessonFile::RowKind &kind : LessonFile::rowKinds()) {
        // Bookmarked rows are drawn in bold: measure that, the wider of the two.
        QFont bold = list->font();
        bold.setBold(true);
        widest = qMax(widest, QFontMetrics(bold).horizontalAdvance(kind.label));
        widest = qMax(widest, rows.horizontalAdvance(kind.label));
    }
    // The cell's margins on both sides.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    return widest + 2 * margin + 8;
}

void LessonColumns::fit(LessonRowList *list, int firstColumnWidth)
{
    // "Item" stretches over whatever the viewport leaves, so the two always fill the list
    // and no sideways scroll bar appears when the rows outgrow its height.
    list->header()->setStretchLastSection(true);
    const int available = list->viewport()->width();
    int first = qMax(firstColumnWidth, labelWidth(list));
    if (available > 0)
        first = qMin(first, available / 2);
    list->setColumnWidth(0, first);
}
