#include "PaneDocuments.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>

namespace {

const char *const kName = "paneDocuments";

// The thread documents are deleted on. It belongs to the application, and ends with it: when
// its event loop has ended, or else when the application object goes, after deleting what it
// was given.
class DisposalThread : public QThread
{
public:
    explicit DisposalThread(QObject *parent)
        : QThread(parent)
    {
        setObjectName(QStringLiteral("document disposal"));
    }
    ~DisposalThread() override { finish(); }
    void finish()
    {
        quit();
        wait();
    }
};

// The running disposal thread, started on first use; none once the application is ending.
QThread *disposalThread()
{
    static QPointer<DisposalThread> thread;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QCoreApplication::closingDown())
        return nullptr;
    if (!thread) {
        thread = new DisposalThread(app);
        // What the game let go of is deleted before the application takes its fonts and
        // windows down.
        QObject::connect(app, &QCoreApplication::aboutToQuit, thread.data(),
                         &DisposalThread::finish, Qt::DirectConnection);
        thread->start();
    }
    return thread->isRunning() ? thread.data() : nullptr;
}

} // namespace

PaneDocuments::PaneDocuments(QTextEdit &pane)
    : QObject(&pane)
    , m_pane(pane)
{
    setObjectName(QLatin1String(kName));
    pane.viewport()->installEventFilter(this);
}

PaneDocuments::~PaneDocuments()
{
    // The pane is going: Qt's own part of it, which held its cursors, went before this (it is
    // made with the pane), so nothing on the window's thread points into these documents any
    // more, the double-clicked ones included.
    const QList<QTextDocument *> documents =
        findChildren<QTextDocument *>(Qt::FindDirectChildrenOnly);
    for (QTextDocument *doc : documents)
        dispose(std::unique_ptr<QTextDocument>(doc));
}

PaneDocuments &PaneDocuments::of(QTextEdit &pane)
{
    if (auto *found =
            pane.findChild<PaneDocuments *>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
        return *found;
    return *new PaneDocuments(pane);
}

void PaneDocuments::setDocument(QTextEdit &pane, std::unique_ptr<QTextDocument> doc)
{
    PaneDocuments &documents = of(pane);
    // The pane deletes the document it made itself as it takes another.
    const QPointer<QTextDocument> before = pane.document();
    doc->setParent(&documents);
    pane.setDocument(doc.release());
    if (before && before != pane.document() && before->parent() == &documents)
        documents.letGo(before.data());
}

void PaneDocuments::empty(QTextEdit &pane)
{
    const QTextDocument *const shown = pane.document();
    if (!shown || !shown->parent() || shown->parent()->objectName() != QLatin1String(kName))
        return;
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(shown->defaultFont());
    doc->setDocumentMargin(shown->documentMargin());
    // The pane carries its cursor's look over to the document it takes, as text set in the
    // pane takes the look of where the cursor stood.
    setDocument(pane, std::move(doc));
}

void PaneDocuments::dispose(std::unique_ptr<QTextDocument> doc)
{
    if (!doc)
        return;
    doc->setParent(nullptr);
    QThread *const thread = disposalThread();
    if (!thread || doc->thread() != QThread::currentThread())
        return; // deleted here
    // Its timers (a layout not finished yet) go with it, and are stopped there.
    doc->moveToThread(thread);
    doc.release()->deleteLater();
}

void PaneDocuments::letGo(QTextDocument *doc)
{
    for (const QPointer<QTextDocument> &clicked : std::as_const(m_clicked))
        if (clicked == doc)
            return; // kept until the pane goes
    dispose(std::unique_ptr<QTextDocument>(doc));
}

bool PaneDocuments::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_pane.viewport()) {
        QTextDocument *const doc = m_pane.document();
        m_clicked.removeAll(nullptr);
        if (doc && doc->parent() == this && !m_clicked.contains(doc))
            m_clicked.append(doc);
    }
    return false;
}
