#include "SlicedLayout.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimerEvent>
#include <algorithm>

namespace {

const char *const kName = "slicedLayout";

bool isLaidOut(const QTextBlock &block)
{
    // Qt clears a block's lines when the block must be laid out again, and gives every block
    // it lays out at least one line, an empty one included. A hidden block is never laid out.
    return !block.isVisible() || (block.layout() && block.layout()->lineCount() > 0);
}

} // namespace

SlicedLayout::SlicedLayout(QTextDocument &doc)
    : QObject(doc.documentLayout())
    , m_doc(doc)
{
    setObjectName(QLatin1String(kName));
}

void SlicedLayout::attach(QTextDocument &doc)
{
    if (isAttached(doc))
        return;
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    layout->installEventFilter(new SlicedLayout(doc));
}

bool SlicedLayout::isAttached(const QTextDocument &doc)
{
    const QAbstractTextDocumentLayout *layout = doc.documentLayout();
    return layout &&
           layout->findChild<SlicedLayout *>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
}

int SlicedLayout::laidOutBlocks(const QTextDocument &doc)
{
    // Laid out from the top: the first block that is not is found by halving.
    int low = 0, high = doc.blockCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (isLaidOut(doc.findBlockByNumber(middle)))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

bool SlicedLayout::isLayoutStep(QObject *layout, int timerId) const
{
    // The layout keeps two timers: the step of its layout, which repeats every few
    // milliseconds until the document is laid out, and a notice of its new size, which runs
    // once at the next turn of the event loop (an interval of 0) and is let through.
    const QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread());
    if (!dispatcher)
        return false;
    const QList<QAbstractEventDispatcher::TimerInfo> timers = dispatcher->registeredTimers(layout);
    return std::any_of(timers.cbegin(), timers.cend(), [timerId](const auto &timer) {
        return timer.timerId == timerId && timer.interval > 0;
    });
}

bool SlicedLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Timer || watched != m_doc.documentLayout() ||
        !isLayoutStep(watched, static_cast<QTimerEvent *>(event)->timerId()))
        return false;
    // Our slice in place of Qt's step; where nothing is left for a slice, Qt's own step ends
    // the layout (and stops its timer).
    return layOutSlice();
}

bool SlicedLayout::layOutSlice()
{
    const int blocks = m_doc.blockCount();
    int reached = laidOutBlocks(m_doc);
    if (reached >= blocks)
        return false;
    QAbstractTextDocumentLayout *layout = m_doc.documentLayout();
    QElapsedTimer slice;
    slice.start();
    // Piece by piece: asking where a block is has Qt lay the document out down to it, from
    // where it stopped. A piece takes at least the table it ends in, and the reach of the next
    // one follows how long this one took.
    while (reached < blocks && slice.elapsed() < kSliceMs) {
        const int target = std::min(blocks - 1, reached + m_stride);
        QElapsedTimer piece;
        piece.start();
        layout->blockBoundingRect(m_doc.findBlockByNumber(target));
        const qint64 took = piece.elapsed();
        if (took < kSliceMs / 4)
            m_stride = std::min(m_stride * 2, 1 << 20);
        else if (took > kSliceMs)
            m_stride = std::max(m_stride / 2, 1);
        if (target == blocks - 1)
            break; // laid out to its end: Qt has stopped its step
        reached = std::max(reached, laidOutBlocks(m_doc));
    }
    return true;
}
