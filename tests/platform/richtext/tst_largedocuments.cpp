// Large lesson documents, loaded as the lesson player loads them (away from the window's
// thread): what bounds a document is the text it holds, not its size in bytes, so an
// illustrated page of many megabytes is shown while a file of text alone too long to lay out
// is refused promptly with the limit in the message; and a pane shows a document from its top,
// laying the rest out a slice at a time.

#include "platform/richtext/DocumentFile.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/SlicedLayout.h"
#include "platform/ui/RuntimeError.h"
#include "support/LargeDocuments.h"
#include "support/TestFiles.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <memory>

namespace {
// Far beyond what any of these takes: a regression fails here instead of hanging the suite.
constexpr int kGenerousMs = 120000;

enum class Make {
    Illustrated,
    Plain50Mb,
    Rich50Mb,
    PlainAtLimit,
    PlainPastLimit,
    RichAtLimit,
    RichPastLimit,
    TallRich,
    TallRichPastLimit
};

QByteArray make(Make what)
{
    constexpr qsizetype limit = DocumentFile::kMaxTextChars;
    switch (what) {
    case Make::Illustrated:
        return LargeDocuments::illustratedRtf(6 * 1024 * 1024);
    case Make::Plain50Mb:
        return LargeDocuments::textOnly(false, 50 * 1024 * 1024);
    case Make::Rich50Mb:
        return LargeDocuments::textOnly(true, 50 * 1024 * 1024);
    case Make::PlainAtLimit:
    case Make::PlainPastLimit: {
        // Lines of 99 characters and a CR LF, which is one character: 100 a line.
        QByteArray line(99, 'a');
        line += "\r\n";
        QByteArray text = line.repeated(limit / 100);
        if (what == Make::PlainPastLimit)
            text += 'x';
        return text;
    }
    case Make::RichAtLimit:
    case Make::RichPastLimit:
        // A paragraph end counts as one character, as a line end does in plain text.
        return "{\\rtf1\\ansi " + QByteArray(limit - 1 - (what == Make::RichAtLimit), 'a') +
               "\\par b}";
    case Make::TallRich:
    case Make::TallRichPastLimit:
        // Taller than Qt lays out: the reader cuts it. Past the cut, more text than a
        // document may hold, for which it is refused all the same.
        return "{\\rtf1\\ansi\\fs3276 " + QByteArray("a\\par ").repeated(3000) +
               (what == Make::TallRichPastLimit ? "\\fs24 " + QByteArray(limit, 'b') : "") + "}";
    }
    return {};
}
} // namespace

class TestLargeDocuments : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Loads the file as the lesson player does; the document, or null with the refusal's
    // description in *refusal.
    std::unique_ptr<QTextDocument> loadAsThePlayerDoes(const QString &path, QString *refusal)
    {
        DocumentFile::Loading loading(path, QFont(QStringLiteral("DejaVu Sans"), 14));
        if (!QTest::qWaitFor([&] { return loading.isFinished(); }, kGenerousMs))
            return nullptr;
        try {
            std::unique_ptr<QTextDocument> doc = loading.take();
            // The text the player keeps of it, made as it was read, is the document's.
            if (loading.plainText() != doc->toPlainText().replace(u'\n', QStringLiteral("\r\n"))) {
                *refusal = QStringLiteral("the text made as it was read is not the document's");
                return nullptr;
            }
            return doc;
        } catch (const RuntimeError &e) {
            *refusal = QString::number(e.number()) + u' ' + e.description();
            return nullptr;
        }
    }

private Q_SLOTS:
    void boundedByTheirText_data()
    {
        QTest::addColumn<int>("what");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("lastLine"); // of the document shown
        QTest::newRow("illustrated rich text, 12 MB")
            << int(Make::Illustrated) << "Sun.rtf" << true << "After the picture.";
        QTest::newRow("plain text, 50 MB") << int(Make::Plain50Mb) << "story.txt" << false << "";
        QTest::newRow("rich text, 50 MB") << int(Make::Rich50Mb) << "story.rtf" << false << "";
        QTest::newRow("plain text at the limit")
            << int(Make::PlainAtLimit) << "full.txt" << true << QString(99, u'a');
        QTest::newRow("plain text past the limit")
            << int(Make::PlainPastLimit) << "past.txt" << false << "";
        QTest::newRow("rich text at the limit")
            << int(Make::RichAtLimit) << "full.rtf" << true << "b";
        QTest::newRow("rich text past the limit")
            << int(Make::RichPastLimit) << "past.rtf" << false << "";
        QTest::newRow("rich text cut at its height")
            << int(Make::TallRich) << "tall.rtf" << true << RtfReader::kHeightNote;
        QTest::newRow("rich text cut at its height, past the limit after the cut")
            << int(Make::TallRichPastLimit) << "tallpast.rtf" << false << "";
    }
    void boundedByTheirText()
    {
        QFETCH(int, what);
        QFETCH(QString, name);
        QFETCH(bool, shown);
        QFETCH(QString, lastLine);
        const QString path = m_dir.filePath(name);
        TestFiles::putBytes(path, make(Make(what)));
        QString refusal;
        const std::unique_ptr<QTextDocument> doc = loadAsThePlayerDoes(path, &refusal);
        const auto removeFile = qScopeGuard([&] { QFile::remove(path); });
        if (shown) {
            QVERIFY2(doc, qPrintable(refusal));
            QTextBlock last = doc->lastBlock();
            while (last.isValid() && last.text().isEmpty())
                last = last.previous();
            QCOMPARE(last.text(), lastLine);
            QVERIFY(doc->characterCount() <= DocumentFile::kMaxTextChars + 1);
        } else {
            QVERIFY(!doc);
            const QString expected =
                QStringLiteral("%1 Invalid file format: the document \"%2\" cannot be shown "
                               "because it holds more than 8,000,000 characters of text.")
                    .arg(DocumentFile::kInvalidFileFormat)
                    .arg(name);
            QCOMPARE(refusal, expected);
            // Loading into a document of one's own refuses it too, leaving the document be.
            QTextDocument own;
            own.setPlainText(QStringLiteral("what it held"));
            QCOMPARE(TestFiles::errorNumberOf([&] { DocumentFile::load(path, own); }),
                     DocumentFile::kInvalidFileFormat);
            QCOMPARE(own.toPlainText(), QStringLiteral("what it held"));
        }
    }

    // What the file layer raises reaches the caller of take(), as it did load()'s.
    void errorsComeThroughTheLoading()
    {
        QString refusal;
        QVERIFY(!loadAsThePlayerDoes(m_dir.filePath(QStringLiteral("gone.rtf")), &refusal));
        QVERIFY2(refusal.startsWith(QStringLiteral("53 ")) && refusal.contains("gone.rtf"),
                 qPrintable(refusal));
    }

    // A loading given up (a lesson closed while its document loads) ends on its own, whether
    // it had finished or not, and drops its document.
    void aLoadingGivenUpEndsOnItsOwn()
    {
        const QString path = m_dir.filePath(QStringLiteral("long.rtf"));
        TestFiles::putBytes(path, LargeDocuments::textOnly(true, 4 * 1024 * 1024));
        {
            DocumentFile::Loading running(path, QFont());
        }
        {
            DocumentFile::Loading finished(path, QFont());
            QVERIFY(QTest::qWaitFor([&] { return finished.isFinished(); }, kGenerousMs));
        }
        QVERIFY(DocumentFile::readingPool().waitForDone(kGenerousMs));
        QTest::qWait(10); // the queued wake-ups run on nothing
    }

    // Documents are read on a pool of their own: on a computer of two cores, where Qt's
    // global pool (which Qt paints with) has two threads, a lesson closed while its long
    // document loads and opened again leaves that pool free, and work given to it runs at
    // once. The readings given up stop at their next step.
    void paintingGoesOnWhileADocumentLoads()
    {
        QThreadPool *painting = QThreadPool::globalInstance();
        const int threads = painting->maxThreadCount();
        const auto restore = qScopeGuard([&] { painting->setMaxThreadCount(threads); });
        painting->setMaxThreadCount(2);
        const QString path = m_dir.filePath(QStringLiteral("register.rtf"));
        TestFiles::putBytes(path, LargeDocuments::longTable(100000));
        const auto removeFile = qScopeGuard([&] { QFile::remove(path); });

        auto first = std::make_unique<DocumentFile::Loading>(path, QFont());
        auto again = std::make_unique<DocumentFile::Loading>(path, QFont());
        QCOMPARE(painting->activeThreadCount(), 0);
        std::atomic<bool> painted = false;
        painting->start([&painted] { painted = true; });
        QVERIFY(QTest::qWaitFor([&] { return painted.load(); }, kGenerousMs));
        QVERIFY(!again->isFinished());
        first.reset();
        again.reset();
        QElapsedTimer stopping;
        stopping.start();
        QVERIFY(DocumentFile::readingPool().waitForDone(kGenerousMs));
        // Generous for a busy machine; reading the table to its end takes far longer.
        QVERIFY2(stopping.elapsed() < 3000, qPrintable(QString::number(stopping.elapsed())));
        QTest::qWait(10);
    }

    // A long table goes on as a table of its own every so many rows, so that each is laid out
    // in a moment, and looks like one table all the same: where one ends and the next begins,
    // the rows are as far apart, and the lines between them are drawn, as anywhere else.
    void aLongTableLooksLikeOneTable_data()
    {
        QTest::addColumn<QByteArray>("border");
        QTest::addColumn<int>("drawnLines"); // between the text of two rows, one above another
        QTest::newRow("lines of a pixel") << QByteArray("\\brdrw10") << 3;
        QTest::newRow("lines of two pixels") << QByteArray("\\brdrw30") << 3;
        QTest::newRow("lines of three pixels") << QByteArray("\\brdrw45") << 3;
        QTest::newRow("no lines") << QByteArray("\\brdrnone") << 1;
    }
    void aLongTableLooksLikeOneTable()
    {
        QFETCH(QByteArray, border);
        QFETCH(int, drawnLines);
        QTextDocument doc;
        doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 14));
        DocumentFile::loadBytes(LargeDocuments::longTable(1200).replace("\\brdrw10", border),
                                QStringLiteral("t.rtf"), doc);
        doc.setTextWidth(500);
        QList<QTextBlock> rowStarts;
        const QList<QTextFrame *> tables = doc.rootFrame()->childFrames();
        QVERIFY(tables.size() > 2);
        for (QTextFrame *frame : tables) {
            const auto *table = qobject_cast<QTextTable *>(frame);
            QVERIFY(table);
            for (int r = 0; r < table->rows(); ++r)
                rowStarts << table->cellAt(r, 0).firstCursorPosition().block();
        }
        QCOMPARE(rowStarts.size(), 1200);

        QAbstractTextDocumentLayout *layout = doc.documentLayout();
        // How far below a row the next one starts, and what is drawn between the text of the
        // two: its lines of pixels from top to bottom, a line drawn again counted once.
        const auto between = [&](int row) {
            const QRectF upper = layout->blockBoundingRect(rowStarts.at(row));
            const QRectF lower = layout->blockBoundingRect(rowStarts.at(row + 1));
            const int top = qCeil(upper.bottom());
            const QRect strip(0, top, 500, qFloor(lower.top()) - top);
            QImage image(strip.size(), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.translate(0, -strip.top());
            doc.drawContents(&painter, strip);
            QList<QImage> drawn;
            for (int y = 0; y < image.height(); ++y)
                if (const QImage line = image.copy(0, y, image.width(), 1);
                    drawn.isEmpty() || drawn.constLast() != line)
                    drawn << line;
            return std::make_pair(lower.top() - upper.top(), drawn);
        };
        const auto [pitch, lines] = between(0);
        // Above and below the line between the rows, the lines between the columns.
        QCOMPARE(lines.size(), drawnLines);
        for (int row = 1; row + 1 < rowStarts.size(); ++row) {
            const auto [p, drawn] = between(row);
            QVERIFY2(qAbs(p - pitch) <= 0.5, qPrintable(QStringLiteral("row %1: %2 pixels below "
                                                                       "the row before, not %3")
                                                            .arg(row + 1)
                                                            .arg(p)
                                                            .arg(pitch)));
            QVERIFY2(drawn == lines, qPrintable(QStringLiteral("row %1").arg(row + 1)));
        }
    }

    // The rest of a long document is laid out a slice at a time while the window's events
    // run between slices; laid out to its end it is just as Qt lays it out at once: the same
    // size, every paragraph and cell where Qt puts it, and a long table's rows all there with
    // their cells' text, however many tables the reader made of it. A pane whose width
    // changes midway lays the document out again at its new width.
    void laidOutInSlices_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("tableRows");
        QTest::addColumn<bool>("narrowedMidway");
        const QByteArray table = LargeDocuments::longTable(6000);
        QTest::newRow("a table of 6,000 rows") << table << "table.rtf" << 6000 << false;
        QTest::newRow("... the pane narrowed midway") << table << "table.rtf" << 6000 << true;
        QTest::newRow("plain text, 69,000 lines")
            << LargeDocuments::plainLines(69000) << "long.txt" << 0 << false;
    }
    void laidOutInSlices()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(int, tableRows);
        QFETCH(bool, narrowedMidway);
        const QFont font(QStringLiteral("DejaVu Sans"), 14);
        QTextEdit pane;
        pane.setReadOnly(true);
        pane.resize(480, 360);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        DocumentFile::show(pane, DocumentFile::readBytes(bytes, name, font));
        QTextDocument &doc = *pane.document();
        QVERIFY(SlicedLayout::isAttached(doc));
        const int blocks = doc.blockCount();
        QVERIFY(SlicedLayout::laidOutBlocks(doc) < blocks);

        int ticksMidway = 0;
        bool narrowed = false;
        QTimer tick;
        connect(&tick, &QTimer::timeout, [&] {
            const int laidOut = SlicedLayout::laidOutBlocks(doc);
            if (laidOut >= blocks)
                return;
            ++ticksMidway;
            if (narrowedMidway && !narrowed && laidOut > blocks / 3) {
                pane.resize(360, 360);
                narrowed = true;
            }
        });
        tick.start(0);
        QVERIFY(QTest::qWaitFor([&] { return SlicedLayout::laidOutBlocks(doc) == blocks; },
                                kGenerousMs));
        tick.stop();
        QVERIFY(ticksMidway > 0);
        QCOMPARE(narrowed, narrowedMidway);

        // The same document laid out by Qt at once, in a pane of the same size.
        QTextEdit reference;
        reference.setReadOnly(true);
        reference.resize(pane.size());
        reference.show();
        QVERIFY(QTest::qWaitForWindowExposed(&reference));
        const std::unique_ptr<QTextDocument> whole = DocumentFile::readBytes(bytes, name, font);
        reference.setDocument(whole.get());
        QCOMPARE(reference.viewport()->width(), pane.viewport()->width());
        QCOMPARE(doc.documentLayout()->documentSize(), whole->documentLayout()->documentSize());
        QCOMPARE(whole->blockCount(), blocks);
        for (QTextBlock a = doc.begin(), b = whole->begin(); a.isValid();
             a = a.next(), b = b.next()) {
            if (a.blockNumber() % 97 != 0 && a.next().isValid())
                continue;
            QCOMPARE(doc.documentLayout()->blockBoundingRect(a),
                     whole->documentLayout()->blockBoundingRect(b));
        }

        // Every row of the table, in order, with its cells' text.
        int rows = 0;
        for (QTextFrame *frame : doc.rootFrame()->childFrames()) {
            const auto *table = qobject_cast<QTextTable *>(frame);
            QVERIFY(table);
            QCOMPARE(table->columns(), 3);
            for (int r = 0; r < table->rows(); ++r) {
                ++rows;
                const QStringList expected{QStringLiteral("Row %1").arg(rows), QStringLiteral("a"),
                                           QStringLiteral("b")};
                for (int c = 0; c < 3; ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    QTextCursor text(cell.firstCursorPosition());
                    text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                    QCOMPARE(text.selectedText(), expected.at(c));
                }
            }
        }
        QCOMPARE(rows, tableRows);
    }

    // The pane takes a document with its scroll bar on, so as to lay it out once at the width
    // it keeps; the bar stays only where Qt's own pane would have it, and the pane shows the
    // document at the same width as one that took it plainly.
    void scrollBarAsQtWouldHaveIt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("bar");
        QTest::newRow("a short text") << QByteArray("A line or two.\r\nNo more.") << false;
        QTest::newRow("plain text, 69,000 lines") << LargeDocuments::plainLines(69000) << true;
    }
    void scrollBarAsQtWouldHaveIt()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, bar);
        const QFont font(QStringLiteral("DejaVu Sans"), 14);
        QTextEdit pane, plain;
        for (QTextEdit *edit : {&pane, &plain}) {
            edit->setReadOnly(true);
            edit->resize(400, 300);
            edit->show();
            QVERIFY(QTest::qWaitForWindowExposed(edit));
        }
        DocumentFile::show(pane, DocumentFile::readBytes(bytes, QStringLiteral("a.txt"), font));
        const std::unique_ptr<QTextDocument> doc =
            DocumentFile::readBytes(bytes, QStringLiteral("a.txt"), font);
        plain.setDocument(doc.get());
        QTest::qWait(50);
        QCOMPARE(pane.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(pane.verticalScrollBar()->isVisible(), bar);
        QCOMPARE(plain.verticalScrollBar()->isVisible(), bar);
        QCOMPARE(pane.viewport()->width(), plain.viewport()->width());
        QCOMPARE(pane.document()->pageSize().width(), doc->pageSize().width());
    }

    // A pane scrolled to the end of what it showed shows the next document from its top, in
    // the font it was given; the pane owns the document and deletes the one it replaces.
    void shownFromItsTop()
    {
        QTextEdit pane;
        pane.setReadOnly(true);
        pane.resize(400, 300);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        const QByteArray lines = LargeDocuments::plainLines(69000);
        pane.setPlainText(QString::fromLatin1(lines));
        pane.moveCursor(QTextCursor::End);
        QVERIFY(pane.verticalScrollBar()->value() > 0);

        const QFont font(QStringLiteral("DejaVu Sans"), 17);
        QPointer<QTextDocument> first =
            DocumentFile::readBytes(lines, QStringLiteral("a.txt"), font).release();
        DocumentFile::show(pane, std::unique_ptr<QTextDocument>(first.data()));
        QPointer<QTextDocument> second =
            DocumentFile::readBytes(lines, QStringLiteral("b.txt"), font).release();
        DocumentFile::show(pane, std::unique_ptr<QTextDocument>(second.data()));
        QTRY_VERIFY(!first);
        QCOMPARE(pane.document(), second.data());
        QVERIFY(second->parent() && second->parent()->parent() == &pane);
        QCOMPARE(second->defaultFont().pointSize(), 17);
        QTest::qWait(50);
        QCOMPARE(pane.verticalScrollBar()->value(), 0);
        QVERIFY(pane.verticalScrollBar()->maximum() > 0);
        QCOMPARE(pane.textCursor().position(), 0);
        QCOMPARE(pane.cursorForPosition(QPoint(5, 5)).block().text(),
                 QStringLiteral("Line 1: the quick brown fox jumps over the lazy dog again."));
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestLargeDocuments t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_largedocuments.moc"
