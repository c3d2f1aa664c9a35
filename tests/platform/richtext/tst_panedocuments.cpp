// A pane's documents: one let go of (replaced, emptied, or the pane gone) is deleted away from
// the window's thread, except one double-clicked while shown, which waits for the pane to go;
// an emptied pane takes text as it did before.

#include "platform/richtext/DocumentFile.h"
#include "platform/richtext/PaneDocuments.h"
#include "support/LargeDocuments.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <atomic>
#include <memory>

namespace {

// Where a document was deleted: set by the thread that deletes it.
struct Deletion
{
    std::atomic<bool> done = false;
    std::atomic<QThread *> thread = nullptr;

    void watch(QTextDocument *doc)
    {
        QObject::connect(
            doc, &QObject::destroyed, doc,
            [this] {
                thread = QThread::currentThread();
                done = true;
            },
            Qt::DirectConnection);
    }
};

// Messages Qt gives while documents are deleted (a timer stopped from the wrong thread, an
// object deleted on one it does not belong to).
QStringList g_messages;
void keepMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_messages.append(message);
}

std::unique_ptr<QTextDocument> document(const QByteArray &bytes)
{
    return DocumentFile::readBytes(bytes, QStringLiteral("a.rtf"),
                                   QFont(QStringLiteral("DejaVu Sans"), 14));
}

std::unique_ptr<QTextEdit> shownPane()
{
    auto pane = std::make_unique<QTextEdit>();
    pane->setReadOnly(true);
    pane->resize(400, 300);
    pane->show();
    return pane;
}

} // namespace

class TestPaneDocuments : public QObject
{
    Q_OBJECT

private slots:
    // Replaced, emptied, or with the pane gone, a document goes on a thread of its own, a long
    // one still being laid out included; the pane goes on showing what it was given.
    void letGoOfAwayFromTheWindow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("longOne");
        for (const bool isLong : {false, true}) {
            const char *const size = isLong ? ", still being laid out" : "";
            for (const char *how : {"given another", "emptied", "pane gone"})
                QTest::addRow("%s%s", how, size) << QString::fromLatin1(how) << isLong;
        }
    }
    void letGoOfAwayFromTheWindow()
    {
        QFETCH(QString, how);
        QFETCH(bool, longOne);
        g_messages.clear();
        const QtMessageHandler before = qInstallMessageHandler(keepMessage);
        const auto restore = qScopeGuard([before] { qInstallMessageHandler(before); });

        std::unique_ptr<QTextEdit> pane = shownPane();
        QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
        std::unique_ptr<QTextDocument> first = longOne
                                                   ? document(LargeDocuments::plainLines(69000))
                                                   : document("{\\rtf1\\ansi A short page.\\par}");
        Deletion deletion;
        deletion.watch(first.get());
        DocumentFile::show(*pane, std::move(first));
        QTest::qWait(10);

        if (how == QLatin1String("given another")) {
            auto second = document("{\\rtf1\\ansi The next page.\\par}");
            QTextDocument *const next = second.get();
            DocumentFile::show(*pane, std::move(second));
            QCOMPARE(pane->document(), next);
            QCOMPARE(pane->toPlainText().trimmed(), QStringLiteral("The next page."));
        } else if (how == QLatin1String("emptied")) {
            PaneDocuments::empty(*pane);
            QCOMPARE(pane->toPlainText(), QString());
            pane->setPlainText(QStringLiteral("Facts"));
            QCOMPARE(pane->toPlainText(), QStringLiteral("Facts"));
        } else {
            pane.reset();
        }
        QTRY_VERIFY(deletion.done);
        QVERIFY(deletion.thread != QThread::currentThread());
        QTest::qWait(50);
        QVERIFY2(g_messages.isEmpty(), qPrintable(g_messages.join(QLatin1Char('\n'))));
    }

    // Qt's pane keeps the word a double-click selected as a cursor into the document it shows:
    // that document is kept while the pane lives, and deleted away from the window's thread
    // when it goes; the next document, never double-clicked, goes at once.
    void aDoubleClickedDocumentWaitsForThePane()
    {
        std::unique_ptr<QTextEdit> pane = shownPane();
        QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
        auto clickedOne = document("{\\rtf1\\ansi Frogs breathe through their skin.\\par}");
        Deletion clicked;
        clicked.watch(clickedOne.get());
        QPointer<QTextDocument> clickedDoc = clickedOne.get();
        DocumentFile::show(*pane, std::move(clickedOne));
        const QRect word = pane->cursorRect(QTextCursor(pane->document()));
        QTest::mouseDClick(pane->viewport(), Qt::LeftButton, {}, word.center() + QPoint(12, 0));
        QVERIFY(pane->textCursor().hasSelection());

        auto nextOne = document("{\\rtf1\\ansi Toads do too.\\par}");
        Deletion next;
        next.watch(nextOne.get());
        DocumentFile::show(*pane, std::move(nextOne));
        DocumentFile::show(*pane, document("{\\rtf1\\ansi The last page.\\par}"));
        QTRY_VERIFY(next.done);
        QVERIFY(next.thread != QThread::currentThread());
        QVERIFY(clickedDoc);
        QVERIFY(!clicked.done);
        // The pane still answers a double-click, on the document it shows now.
        QTest::mouseDClick(pane->viewport(), Qt::LeftButton, {}, word.center() + QPoint(12, 0));
        QVERIFY(pane->textCursor().hasSelection());

        pane.reset();
        QTRY_VERIFY(clicked.done);
        QVERIFY(clicked.thread != QThread::currentThread());
    }

    // Emptied, the pane takes text in the same default font and look as it would have taken
    // it into the document it showed; a pane showing its own document is left as it is.
    void anEmptiedPaneTakesTextAsBefore()
    {
        const QByteArray page =
            "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Serif;}}\\f0\\fs36\\b A heading"
            "\\par\\b0\\fs24 Some words.\\par}";
        std::unique_ptr<QTextEdit> pane = shownPane(), before = shownPane();
        DocumentFile::show(*pane, document(page));
        DocumentFile::show(*before, document(page));
        PaneDocuments::empty(*pane);
        pane->setPlainText(QStringLiteral("The facts"));
        before->setPlainText(QStringLiteral("The facts"));
        QCOMPARE(pane->toPlainText(), before->toPlainText());
        QCOMPARE(pane->document()->defaultFont(), before->document()->defaultFont());
        QCOMPARE(pane->document()->documentMargin(), before->document()->documentMargin());
        const QTextCharFormat got = pane->document()->begin().begin().fragment().charFormat();
        const QTextCharFormat want = before->document()->begin().begin().fragment().charFormat();
        QCOMPARE(got.font(), want.font());
        QVERIFY(got.font().bold());

        QTextEdit own;
        QTextDocument *const its = own.document();
        PaneDocuments::empty(own);
        QCOMPARE(own.document(), its);
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestPaneDocuments t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_panedocuments.moc"
