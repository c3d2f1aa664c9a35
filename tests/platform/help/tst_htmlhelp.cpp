/*
 * Exercises HtmlHelp and HelpWindow against a temporary help folder built in initTestCase: three
 * titled pages, one untitled page, a non-page text file, and a page one level above the folder.
 * Each test opens help through HtmlHelp and inspects the single window HelpWindow::current()
 * returns: its contents list, browser text, current topic and back and forward buttons. cleanup
 * closes all help windows and flushes deferred deletes after every test, so each test starts with
 * no window and an empty history. Tests that point HelpFiles elsewhere set it back to m_help
 * before they end.
 */
#include "platform/help/HtmlHelp.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/Stage.h"
#include "support/TestFiles.h"

#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <sys/stat.h>

namespace {
// QVERIFY returns only from this void helper, so a failed open records a failure while the caller
// carries on.
void writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}
} // namespace

class TestHtmlHelp : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString m_help;

    // qFatal aborts the whole run rather than failing one test, since every caller uses the
    // pointer at once.
    HelpWindow *window()
    {
        HelpWindow *w = HelpWindow::current();
        if (!w)
            qFatal("no help window");
        return w;
    }
    // Each contents item keeps its topic file name under Qt::UserRole; its visible text is the
    // page title.
    QStringList contentsTopics()
    {
        QStringList out;
        for (int i = 0; i < window()->contents()->count(); ++i)
            out << window()->contents()->item(i)->data(Qt::UserRole).toString();
        return out;
    }
    // An empty string means no contents row is selected, as after an unknown topic.
    QString selectedTopic()
    {
        QListWidgetItem *item = window()->contents()->currentItem();
        return item ? item->data(Qt::UserRole).toString() : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_help = m_root.filePath("help");
        QVERIFY(QDir().mkpath(m_help));
        // Introduction is the page most tests open; its links name a neighbouring page, web and
        // mail addresses, a path out of the folder, a missing page and an anchor in Settings1.
        writeFile(m_help + "/Introduction.htm",
                  "<html><head><title>Welcome to the Game</title></head><body>"
                  "<p><a href=\"Playing the Game.htm\">play</a> "
                  "<a href=\"https://example.com/\">web</a> "
                  "<a href=\"mailto:someone@example.com\">mail</a> "
                  "<a href=\"../outside.htm\">outside</a> "
                  "<a href=\"Missing Page.htm\">missing</a> "
                  "<a href=\"Settings1.htm#password\">password</a></p></body></html>");
        writeFile(m_help + "/Playing the Game.htm",
                  "<html><head><title>Playing</title></head><body>"
                  "<a href=\"introduction.htm\">back home</a></body></html>");
        writeFile(m_help + "/Settings1.htm",
                  "<html><head><title>Settings</title></head><body><p>top</p>"
                  "<a name=\"password\"></a><p>password</p></body></html>");
        // Having no title, this page is listed under its file name without .htm, as
        // contentsListKnownTopicsFirst checks.
        writeFile(m_help + "/Zebra Facts.htm", "<html><body>no title</body></html>");
        // Not a .htm file, so it never enters the contents list, which keeps four rows, and the
        // topic "notes" does not find it.
        writeFile(m_help + "/notes.txt", "not a page");
        // Sits in the temporary root, beside the help folder, so it can only be named through
        // "../" or an absolute path.
        writeFile(m_root.filePath("outside.htm"), "<html><body>outside</body></html>");
        HelpFiles::setFolder(m_help);
    }
    void cleanup()
    {
        HtmlHelpCloseAll();
        // qWait(0) turns the event loop once, and sendPostedEvents then deletes windows queued for
        // deferred deletion, so neither a window nor its history reaches the next test.
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void cleanupTestCase() { HelpFiles::setFolder({}); }

    void opensTopicInOneWindow()
    {
        HtmlHelp("Introduction.htm");
        HelpWindow *w = window();
        QVERIFY(w->isVisible());
        QVERIFY(w->isWindow());
        QCOMPARE(w->windowTitle(), QString("Quorbel Help"));
        QCOMPARE(w->currentTopic(), QString("Introduction.htm"));
        QVERIFY(w->browser()->toPlainText().contains("play"));
        QCOMPARE(selectedTopic(), QString("Introduction.htm"));

        // Topics are matched without regard to case, and the same window is reused.
        HtmlHelp("PLAYING THE GAME.HTM");
        QCOMPARE(window(), w);
        QCOMPARE(w->currentTopic(), QString("Playing the Game.htm"));
        QCOMPARE(selectedTopic(), QString("Playing the Game.htm"));
    }

    void contentsListKnownTopicsFirst()
    {
        HtmlHelp("Settings1.htm");
        QCOMPARE(contentsTopics(), (QStringList{"Introduction.htm", "Playing the Game.htm",
                                                "Settings1.htm", "Zebra Facts.htm"}));
        // Row 0 shows the page's title text; row 3 shows the file name, because Zebra Facts has no
        // title.
        QCOMPARE(window()->contents()->item(0)->text(), QString("Welcome to the Game"));
        QCOMPARE(window()->contents()->item(3)->text(), QString("Zebra Facts"));
    }

    void choosingFromContentsOpensThePage()
    {
        HtmlHelp("Introduction.htm");
        // Choosing a row navigates like a link, so the previous page goes into history and back
        // becomes enabled.
        window()->contents()->setCurrentRow(2);
        QCOMPARE(window()->currentTopic(), QString("Settings1.htm"));
        QVERIFY(window()->backButton()->isEnabled());
    }

    void unknownTopicShowsContentsWithNote_data()
    {
        QTest::addColumn<QString>("topic");
        // Rows cover a missing page, an empty name, the parent folder, an absolute path, a
        // relative path out of the folder, and a name without .htm whose .txt file exists.
        QTest::newRow("missing page") << "Edit a Lesson.htm";
        QTest::newRow("empty") << "";
        QTest::newRow("parent folder") << "..";
        QTest::newRow("path outside") << "/etc/passwd";
        QTest::newRow("page outside by relative path") << "../outside.htm";
        QTest::newRow("not a page") << "notes";
    }
    void unknownTopicShowsContentsWithNote()
    {
        QFETCH(QString, topic);
        HtmlHelp(topic);
        HelpWindow *w = window();
        QVERIFY(w->isVisible());
        const QString text = w->browser()->toPlainText();
        QVERIFY2(text.contains("This help topic could not be found."), qPrintable(text));
        QVERIFY(text.contains("Welcome to the Game"));
        QVERIFY(text.contains("Zebra Facts"));
        // "outside" could only appear if the page beyond the help folder had been loaded or
        // listed.
        QVERIFY(!text.contains("outside"));
        QCOMPARE(w->currentTopic(), QString());
        QCOMPARE(selectedTopic(), QString());
        // The list still offers all four pages, with none selected.
        QCOMPARE(w->contents()->count(), 4);
    }

    void notFoundPageLinksWork()
    {
        HtmlHelp("No Such Topic.htm");
        const QUrl link = QUrl::fromLocalFile(m_help + "/Playing the Game.htm");
        // An absolute file URL inside the help folder opens like a relative link; back then
        // returns to the not-found page, so that page was kept in history.
        Q_EMIT window()->browser()->anchorClicked(link);
        QCOMPARE(window()->currentTopic(), QString("Playing the Game.htm"));
        window()->backButton()->click();
        QVERIFY(window()->browser()->toPlainText().contains("could not be found"));
    }

    void linksBackAndForward()
    {
        HtmlHelp("Introduction.htm");
        HelpWindow *w = window();
        QVERIFY(!w->backButton()->isEnabled());
        QVERIFY(!w->forwardButton()->isEnabled());

        // Emitting anchorClicked directly drives the window's link handling as a click would,
        // without rendering the link.
        Q_EMIT w->browser()->anchorClicked(QUrl("Playing the Game.htm"));
        QCOMPARE(w->currentTopic(), QString("Playing the Game.htm"));
        QVERIFY(w->backButton()->isEnabled());

        // A link spelled in another case still finds its page.
        Q_EMIT w->browser()->anchorClicked(QUrl("introduction.htm"));
        QCOMPARE(w->currentTopic(), QString("Introduction.htm"));

        // History is Introduction, Playing, Introduction: back gives Playing with forward enabled,
        // back again gives Introduction with back disabled, and forward returns to Playing.
        w->backButton()->click();
        QCOMPARE(w->currentTopic(), QString("Playing the Game.htm"));
        QCOMPARE(selectedTopic(), QString("Playing the Game.htm"));
        QVERIFY(w->forwardButton()->isEnabled());
        w->backButton()->click();
        QCOMPARE(w->currentTopic(), QString("Introduction.htm"));
        QVERIFY(!w->backButton()->isEnabled());
        w->forwardButton()->click();
        QCOMPARE(w->currentTopic(), QString("Playing the Game.htm"));
    }

    void linkToAnchorOfAnotherPage()
    {
        HtmlHelp("Introduction.htm");
        Q_EMIT window()->browser()->anchorClicked(QUrl("Settings1.htm#password"));
        QCOMPARE(window()->currentTopic(), QString("Settings1.htm"));
        // The fragment stays on the browser's source, letting the view scroll to the
        // name="password" anchor.
        QCOMPARE(window()->browser()->source().fragment(), QString("password"));
    }

    void linksThatOpenNothing_data()
    {
        QTest::addColumn<QUrl>("link");
        QTest::newRow("web page") << QUrl("https://example.com/");
        QTest::newRow("plain http") << QUrl("http://example.com/help.htm");
        QTest::newRow("mail") << QUrl("mailto:someone@example.com");
        QTest::newRow("outside the help folder") << QUrl("../outside.htm");
        QTest::newRow("missing page") << QUrl("Missing Page.htm");
        QTest::newRow("absolute path elsewhere") << QUrl::fromLocalFile("/etc/hostname");
    }
    void linksThatOpenNothing()
    {
        QFETCH(QUrl, link);
        HtmlHelp("Introduction.htm");
        HelpWindow *w = window();
        const QString before = w->browser()->toPlainText();
        Q_EMIT w->browser()->anchorClicked(link);
        // Each of these links must leave topic, text and history as they were; back stays disabled
        // because nothing was pushed.
        QCOMPARE(w->currentTopic(), QString("Introduction.htm"));
        QCOMPARE(w->browser()->toPlainText(), before);
        QVERIFY(!w->backButton()->isEnabled());
    }

    // The help window lies wholly inside the stage, whatever its size, and is never larger
    // than its usual size.
    void fitsTheStage_data()
    {
        QTest::addColumn<QRect>("stage");
        QTest::newRow("800x600") << QRect(0, 0, 800, 600);
        QTest::newRow("1024x768") << QRect(0, 0, 1024, 768);
        QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1080);
        // A stage offset to x=1920 checks that placement follows the stage's origin rather than
        // the screen's.
        QTest::newRow("800x600 placed right") << QRect(1920, 0, 800, 600);
    }
    void fitsTheStage()
    {
        QFETCH(QRect, stage);
        Stage::instance().setGeometry(stage);
        Stage::instance().show();
        HtmlHelp("Introduction.htm");
        const QRect help = window()->geometry();
        // Reset before any check, so a failure below cannot leave the stage set for later tests.
        Stage::resetForTests();
        QVERIFY2(stage.contains(help), qPrintable(QStringLiteral("help at %1,%2 %3x%4")
                                                      .arg(help.x())
                                                      .arg(help.y())
                                                      .arg(help.width())
                                                      .arg(help.height())));
        // Room above for the title bar the window system adds.
        QVERIFY(help.top() - stage.top() >= 40);
        // On an 800x600 stage the window must shrink: its top sits at least 40 below the stage top
        // and its bottom inside it, so its height is at most 560.
        QVERIFY(help.width() <= 880 && help.height() <= 640);
        QVERIFY(help.width() >= 320 && help.height() >= 240);
    }

    void escapeClosesTheWindow()
    {
        HtmlHelp("Introduction.htm");
        QPointer<HelpWindow> w = window();
        // Waiting for exposure lets the key event reach a shown window.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::keyClick(w->contents(), Qt::Key_Escape);
        // Either outcome counts: the window may be deleted or only hidden.
        QTRY_VERIFY(w.isNull() || !w->isVisible());
        QVERIFY(!HelpWindow::current() || !HelpWindow::current()->isVisible());
    }

    // Without the help folder (or with no pages in it) the window says the help files are
    // missing, rather than offering an empty list.
    void missingHelpFolderSaysSo()
    {
        HelpFiles::setFolder(m_root.filePath("no such folder"));
        HtmlHelp("Introduction.htm");
        const QString shown = window()->browser()->toPlainText();
        // Restored before the checks, so later tests keep their folder even if a check below
        // fails.
        HelpFiles::setFolder(m_help);
        QVERIFY2(shown.contains(HelpWindow::filesMissingText()), qPrintable(shown));
        QVERIFY(!shown.contains(HelpWindow::notFoundText()));
    }

    // A FIFO in the help folder, in place of a page's picture or of the style sheet that the
    // not-found page links, is left out: the window opens and shows its words.
    void specialFilesInTheHelpFolderAreLeftOut()
    {
        QTemporaryDir root;
        const QString help = root.filePath("help");
        QVERIFY(QDir().mkpath(help));
        writeFile(help + "/Introduction.htm",
                  "<html><head><title>Welcome</title></head><body><p>hello</p>"
                  "<img src=\"stars.png\"></body></html>");
        const QString picture = help + "/stars.png";
        const QString css = help + "/help.css";
        // mkfifo returns 0 on success. Opening a FIFO for reading blocks until a writer opens it,
        // so a window that tried to read either file would hang; the watchdog's fired() reports
        // that case.
        QCOMPARE(::mkfifo(QFile::encodeName(picture).constData(), 0600), 0);
        QCOMPARE(::mkfifo(QFile::encodeName(css).constData(), 0600), 0);
        HelpFiles::setFolder(help);
        QString page, notFound;
        {
            TestFiles::FifoWatchdog watchdog({picture, css});
            HtmlHelp("Introduction.htm");
            page = window()->browser()->toPlainText();
            // The not-found page links help.css, so this call is what touches the second FIFO.
            HtmlHelp("No Such Page.htm");
            notFound = window()->browser()->toPlainText();
            QVERIFY2(!watchdog.fired(), "the help window waited on a FIFO");
        }
        // The watchdog's scope has already ended here, before the folder is restored and the
        // results are checked.
        HelpFiles::setFolder(m_help);
        QVERIFY2(page.contains("hello"), qPrintable(page));
        QVERIFY2(notFound.contains(HelpWindow::notFoundText()), qPrintable(notFound));
    }

    void closeAllAndReopen()
    {
        HtmlHelp("Introduction.htm");
        QPointer<HelpWindow> first = window();
        HtmlHelpCloseAll();
        // current() is already null while the window's deletion waits on the event loop, which
        // QTRY_VERIFY spins until the QPointer clears.
        QCOMPARE(HelpWindow::current(), nullptr);
        QTRY_VERIFY(first.isNull());
        HtmlHelpCloseAll(); // nothing open: harmless

        HtmlHelp("Settings1.htm");
        QVERIFY(HelpWindow::current());
        QCOMPARE(window()->currentTopic(), QString("Settings1.htm"));
        // The reopened window starts with a fresh history.
        QVERIFY(!window()->backButton()->isEnabled());
    }

    void closingTheWindowForgetsIt()
    {
        HtmlHelp("Introduction.htm");
        QPointer<HelpWindow> w = window();
        // Closing by itself is enough for the window to be deleted and forgotten.
        w->close();
        QTRY_VERIFY(w.isNull());
        QCOMPARE(HelpWindow::current(), nullptr);
    }

    void endOfProgramClosesHelp()
    {
        int ended = -1;
        // The hook replaces the normal exit so the test survives EndProgram and can record the
        // code it was given, here 0; resetForTests undoes the hook afterwards.
        Program::setEndHook([&](int code) { ended = code; });
        HtmlHelp("Introduction.htm");
        EndProgram(0);
        QCOMPARE(ended, 0);
        QCOMPARE(HelpWindow::current(), nullptr);
        Program::setEndHook({});
        Program::resetForTests();
    }
};

QTEST_MAIN(TestHtmlHelp)
#include "tst_htmlhelp.moc"
