#include "SlicedLayout.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>
#include <QTimerEvent>
#include <QUrl>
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

SlicedLayout *SlicedLayout::of(const QTextDocument &doc)
{
    const QAbstractTextDocumentLayout *layout = doc.documentLayout();
    return layout
               ? layout->findChild<SlicedLayout *>(QLatin1String(kName), Qt::FindDirectChildrenOnly)
               : nullptr;
}

void SlicedLayout::attach(QTextDocument &doc)
{
    SlicedLayout *sliced = of(doc);
    if (!sliced) {
        sliced = new SlicedLayout(doc);
        doc.documentLayout()->installEventFilter(sliced);
    }
    // The rest is appended from the thread the document is shown in, once it is there.
    if (sliced->m_rest && !sliced->m_appendTimer.isActive())
        sliced->m_appendTimer.start(0, sliced);
}

bool SlicedLayout::isAttached(const QTextDocument &doc)
{
    return of(doc);
}

bool SlicedLayout::isComplete(const QTextDocument &doc)
{
    const SlicedLayout *sliced = of(doc);
    return !(sliced && sliced->m_rest) && laidOutBlocks(doc) == doc.blockCount();
}

std::unique_ptr<QTextDocument> SlicedLayout::split(std::unique_ptr<QTextDocument> whole,
                                                   int headBlocks)
{
    // Cut where a paragraph of the root frame begins, after the document's last table or
    // frame: the rest holds none. After an insertion that holds one, Qt goes over the whole
    // document's text to find its frames, a pass as long as the one a pane makes as it takes
    // the document: a long table appended a piece at a time would cost one such pass a piece,
    // several times the time to lay it out, and no slice shorter than the pass the head
    // spares. The head ends headBlocks blocks in or after, each piece of the rest is
    // kPieceBlocks blocks long or more.
    QList<int> cuts;
    int from = 0, headEnd = 0;
    for (QTextFrame::iterator it = whole->rootFrame()->begin(); !it.atEnd(); ++it) {
        if (it.currentFrame()) {
            cuts.clear();
            continue;
        }
        const QTextBlock block = it.currentBlock();
        if (!block.isValid())
            continue;
        const int number = block.blockNumber();
        if (cuts.isEmpty() ? number >= headBlocks : number - from >= kPieceBlocks) {
            if (cuts.isEmpty())
                headEnd = number;
            cuts << block.position();
            from = number;
        }
    }
    // Worth it only where the head spares the pane most of the document.
    if (cuts.isEmpty() || headEnd > whole->blockCount() / 2)
        return whole;

    // Everything the document keeps beside its text, so that the head shows what whole does.
    auto head = std::make_unique<QTextDocument>();
    head->setUndoRedoEnabled(false);
    head->setDefaultFont(whole->defaultFont());
    head->setDefaultStyleSheet(whole->defaultStyleSheet());
    head->setDefaultTextOption(whole->defaultTextOption());
    head->setDefaultCursorMoveStyle(whole->defaultCursorMoveStyle());
    head->setDocumentMargin(whole->documentMargin());
    head->setIndentWidth(whole->indentWidth());
    head->setUseDesignMetrics(whole->useDesignMetrics());
    head->setBaseUrl(whole->baseUrl());
    for (const auto info : {QTextDocument::DocumentTitle, QTextDocument::DocumentUrl})
        head->setMetaInformation(info, whole->metaInformation(info));
    head->setPageSize(whole->pageSize());
    head->rootFrame()->setFrameFormat(whole->rootFrame()->frameFormat());
    // The pictures the reader added, those of the rest as well: a piece of text carries the
    // names of its pictures, not the pictures.
    const QList<QTextFormat> formats = whole->allFormats();
    for (const QTextFormat &format : formats) {
        const QString name = format.isImageFormat() ? format.toImageFormat().name() : QString();
        if (name.isEmpty())
            continue;
        const QVariant picture = whole->resource(QTextDocument::ImageResource, QUrl(name));
        if (picture.isValid())
            head->addResource(QTextDocument::ImageResource, QUrl(name), picture);
    }
    // A piece begins inside its first paragraph: that one's formats are set first.
    QTextCursor into(head.get());
    into.setBlockFormat(whole->begin().blockFormat());
    into.setBlockCharFormat(whole->begin().charFormat());
    QTextCursor part(whole.get());
    part.setPosition(cuts.first(), QTextCursor::KeepAnchor);
    into.insertFragment(part.selection());
    head->setModified(whole->isModified());

    auto *sliced = new SlicedLayout(*head);
    head->documentLayout()->installEventFilter(sliced);
    whole->setParent(sliced);
    sliced->m_rest = whole.release();
    sliced->m_cuts = std::move(cuts);
    // Text put in the document by anything else (a pane given other text keeps its document)
    // leaves the rest nowhere to go.
    connect(head.get(), &QTextDocument::contentsChange, sliced, [sliced] {
        if (!sliced->m_appending)
            sliced->dropRest();
    });
    return head;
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
    // A pane shown again: the rest is appended again.
    if (event->type() == QEvent::Show && watched != m_doc.documentLayout()) {
        watched->removeEventFilter(this);
        if (m_rest && !m_appendTimer.isActive())
            m_appendTimer.start(0, this);
        return false;
    }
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

void SlicedLayout::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_appendTimer.timerId())
        appendSlice();
    else
        QObject::timerEvent(event);
}

void SlicedLayout::dropRest()
{
    m_appendTimer.stop();
    delete m_rest;
    m_rest = nullptr;
    m_cuts.clear();
}

void SlicedLayout::appendSlice()
{
    if (!m_rest) {
        m_appendTimer.stop();
        return;
    }
    // Appended only to the document its pane shows, while the pane is seen.
    auto *pane = qobject_cast<QTextEdit *>(m_doc.parent());
    if (!pane || pane->document() != &m_doc) {
        dropRest();
        return;
    }
    if (!pane->isVisible()) {
        m_appendTimer.stop();
        pane->installEventFilter(this);
        return;
    }
    // Appending lays out at once all that is above the place appended at: what is there is
    // laid out first, in slices of its own.
    if (laidOutBlocks(m_doc) < m_doc.blockCount()) {
        layOutSlice();
        return;
    }
    // One insertion a slice, of as many pieces as fit in it (Qt lays them out as they come):
    // how many follows how long the last insertion took.
    const bool modified = m_doc.isModified();
    const qsizetype last = std::min(m_cuts.size(), m_next + m_batch);
    QElapsedTimer took;
    took.start();
    QTextCursor part(m_rest);
    part.setPosition(m_cuts.at(m_next));
    part.setPosition(last < m_cuts.size() ? m_cuts.at(last) : m_rest->characterCount() - 1,
                     QTextCursor::KeepAnchor);
    QTextCursor end(&m_doc);
    end.movePosition(QTextCursor::End);
    m_appending = true;
    end.insertFragment(part.selection());
    m_appending = false;
    m_next = last;
    if (took.elapsed() < kSliceMs / 4)
        m_batch = std::min<qsizetype>(m_batch * 2, 1024);
    else if (took.elapsed() > kSliceMs)
        m_batch = std::max<qsizetype>(m_batch / 2, 1);
    m_doc.setModified(modified);
    if (m_next >= m_cuts.size())
        dropRest();
}
