#pragma once

// A document shown in a pane, laid out a slice at a time while the window answers between
// slices.
//
//   SlicedLayout::attach(*doc);   // before the pane is given the document
//   pane.setDocument(doc);
//
// Qt lays out what a pane shows first and the rest of the document afterwards, on the
// window's thread, in steps that double in size up to 200,000 characters; a table is laid
// out whole, each time. A long document, a long table above all, then keeps the window deaf
// for a second at a time: a press on a button waits that long for its pressed look. Attached,
// the rest is laid out in slices of about kSliceMs instead, in the document's own order and
// with Qt's own layout, so the document looks exactly as it would have. One slice is never
// shorter than one table: the rich text reader splits a long table into tables short enough
// to lay out in a moment (RtfReader's kMaxTableRows and kMaxTableCells).
//
// A pane taking a document goes over every block of it at once (Qt starts its layout over),
// a moment's stall for a long one. So a long document is handed over in two: a head of its
// first part (split()), which the pane takes, and the rest (the paragraphs after its last
// table or frame), appended at its end a piece at a time once the head is laid out, each
// piece laid out as it comes, in the same slices:
//
//   std::unique_ptr<QTextDocument> head = SlicedLayout::split(std::move(whole), 1000);
//   ...                              // made on a reading thread, moved to the window's
//   head->setParent(&pane);
//   SlicedLayout::attach(*head);
//   pane.setDocument(head.release());
//
// The rest is appended only while the document is the document of the pane that owns it (its
// parent) and that pane is visible; it is dropped when the pane takes another document or
// the document's text is changed by anything else, and goes with the document.
//
// The slicing lives as long as the document's layout; nothing else need hold it.

#include <QBasicTimer>
#include <QList>
#include <QObject>
#include <memory>

class QTextDocument;

class SlicedLayout : public QObject
{
public:
    // Roughly how long one slice lays out (or appends) for before the window's events run
    // again.
    static constexpr int kSliceMs = 25;

    // The blocks of a piece of the rest, at least: a piece ends where a paragraph begins.
    static constexpr int kPieceBlocks = 100;

    // From now on the document is laid out in slices, and the rest it was split from (if any)
    // is appended to it. Call it in the document's thread. Attaching twice changes nothing.
    static void attach(QTextDocument &doc);

    // True when the document is laid out a slice at a time.
    static bool isAttached(const QTextDocument &doc);

    // The number of the first block of the document not laid out yet (its block count once it
    // is all laid out). Qt lays a document out from its top, so every block before it is.
    static int laidOutBlocks(const QTextDocument &doc);

    // True when nothing is left to append to the document and it is laid out to its end.
    static bool isComplete(const QTextDocument &doc);

    // A document of whole's first top-level items (paragraphs, tables, frames: never a part of
    // one) of at least headBlocks blocks and to its last table or frame, in every way as whole
    // shows them (its fonts, margins, options, root frame and pictures), attached, and holding
    // the rest of whole (paragraphs alone) to append once a pane shows it; or whole itself
    // when the head would be most of it (a long table: appending tables costs more than the
    // pane's pass over the whole). Made in whole's thread, which may be any: the head holds
    // the rest as a child.
    static std::unique_ptr<QTextDocument> split(std::unique_ptr<QTextDocument> whole,
                                                int headBlocks);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    explicit SlicedLayout(QTextDocument &doc);
    static SlicedLayout *of(const QTextDocument &doc);
    bool isLayoutStep(QObject *layout, int timerId) const;
    // One slice; false when there was nothing left for it to do.
    bool layOutSlice();
    // One slice of appending the rest, once what is there is laid out.
    void appendSlice();
    void dropRest();

    QTextDocument &m_doc;
    int m_stride = 64; // the blocks one piece of a slice reaches ahead, adjusted as it goes

    // The whole document the head was split from, and where in it its pieces begin: each
    // ends where the next begins, the last at its end. The head is what comes before the
    // first.
    QTextDocument *m_rest = nullptr;
    QList<int> m_cuts;
    qsizetype m_next = 0;  // the piece to append next
    qsizetype m_batch = 1; // the pieces appended at once, adjusted as it goes
    bool m_appending = false;
    QBasicTimer m_appendTimer;
};
