#pragma once

// The documents a text pane is given, and their deletion away from the window's thread.
//
//   PaneDocuments::setDocument(pane, std::move(doc)); // the pane shows doc, and owns it
//   PaneDocuments::empty(pane);                       // an empty document in its place
//
// Deleting a long document takes Qt a moment on the thread that deletes it: a table of
// 100,000 rows some 50 ms, three times that on a computer busy with other programs, and the
// window would stand still that long each time a lesson shows its next document or closes.
// A document the pane lets go of (it is given another, or the pane itself goes) is deleted
// on a thread of its own instead.
//
// One exception keeps the window's thread safe: Qt's pane keeps the word a double-click
// selected (and the line of a triple click) as a cursor into the document, and lets go of it
// only at the next click or when the pane itself goes; a cursor and its document must not be
// touched by two threads at once. So a document that was double-clicked while shown stays,
// out of sight, until the pane goes, and is deleted then, away from the window's thread like
// the others.

#include <QObject>
#include <QPointer>
#include <QVector>
#include <memory>

class QTextDocument;
class QTextEdit;

class PaneDocuments : public QObject
{
public:
    // Shows doc in the pane in place of what it showed. The pane owns it from then on; the
    // document it showed before, when it was given here, is let go of as said above.
    static void setDocument(QTextEdit &pane, std::unique_ptr<QTextDocument> doc);

    // When the pane shows a document given by setDocument, it shows an empty one in its place,
    // in the same default font and margin, text added to it at the start taking the look of the
    // start of the document it replaces (as text set in the pane would have taken it); what
    // the pane showed is let go of as above. A pane showing its own document is left as it is.
    static void empty(QTextEdit &pane);

    // Deletes doc on the thread documents are deleted on (or here when there is no
    // application to run that thread).
    static void dispose(std::unique_ptr<QTextDocument> doc);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PaneDocuments(QTextEdit &pane);
    ~PaneDocuments() override;
    static PaneDocuments &of(QTextEdit &pane);
    void letGo(QTextDocument *doc);

    QTextEdit &m_pane;
    // Documents given here that were double-clicked while shown.
    QVector<QPointer<QTextDocument>> m_clicked;
};
