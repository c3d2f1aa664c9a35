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
// The slicing lives as long as the document's layout; nothing else need hold it.

#include <QObject>

class QTextDocument;

class SlicedLayout : public QObject
{
public:
    // Roughly how long one slice lays out for before the window's events run again.
    static constexpr int kSliceMs = 25;

    // From now on the document is laid out in slices. Attaching twice changes nothing.
    static void attach(QTextDocument &doc);

    // True when the document is laid out a slice at a time.
    static bool isAttached(const QTextDocument &doc);

    // The number of the first block of the document not laid out yet (its block count once it
    // is all laid out). Qt lays a document out from its top, so every block before it is.
    static int laidOutBlocks(const QTextDocument &doc);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit SlicedLayout(QTextDocument &doc);
    bool isLayoutStep(QObject *layout, int timerId) const;
    // One slice; false when there was nothing left for it to do.
    bool layOutSlice();

    QTextDocument &m_doc;
    int m_stride = 64; // the blocks one piece of a slice reaches ahead, adjusted as it goes
};
