/*
 * Checks the shipped help folder against what the game's screens ask for. initTestCase takes the
 * assets path from the environment and points HelpFiles at its help subfolder, which read() and
 * both tests then use. everyTopicIsAPage runs once per topic name: it checks the file on disk,
 * then opens it through HtmlHelp and inspects the window. linksLeadToPages walks the href
 * attributes of every .htm page. cleanupTestCase closes help windows and clears the folder.
 */
#include "platform/help/HtmlHelp.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtTest>

// The help pages the game ships: every topic a screen opens is there under its exact
// name, reads as a page, and every link between pages leads somewhere.
class TestHelpPages : public QObject
{
    Q_OBJECT

private:
    QString m_folder;

    // Returns an empty array when the file can't be opened, so a missing page fails the size check
    // in everyTopicIsAPage rather than here.
    QByteArray read(const QString &name)
    {
        QFile f(QDir(m_folder).filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

    // These are the names screens pass to HtmlHelp; linksLeadToPages also requires the folder to
    // hold exactly as many .htm files as this list has names.
    static QStringList topicsOfTheScreens()
    {
        return {"Introduction.htm",
                "Playing the Game.htm",
                "Adding, Editing and Deleting Lists.htm",
                "Add a New Spelling List.htm",
                "Tips on Pronunciation.htm",
                "Edit a Spelling List.htm",
                "Add a New Quiz.htm",
                "Edit a Quiz.htm",
                "Add a New Math Quiz.htm",
                "Edit a Math Quiz.htm",
                "Add a New Lesson.htm",
                "Edit a Lesson.htm",
                "Exporting and Importing Lists.htm",
                "Settings1.htm"};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // CTest names the source tree's assets folder.
        const QByteArray assets = qgetenv("QUORBEL_ASSETS");
        QVERIFY2(!assets.isEmpty(), "QUORBEL_ASSETS is not set");
        m_folder = QString::fromLocal8Bit(assets) + "/help";
        QVERIFY2(QDir(m_folder).exists(), qPrintable(m_folder));
        HelpFiles::setFolder(m_folder);
    }
    void cleanupTestCase()
    {
        HtmlHelpCloseAll();
        HelpFiles::setFolder({});
    }

    void everyTopicIsAPage_data()
    {
        QTest::addColumn<QString>("topic");
        for (const QString &t : topicsOfTheScreens())
            QTest::newRow(qPrintable(t)) << t;
    }
    void everyTopicIsAPage()
    {
        QFETCH(QString, topic);
        // Exact name: the screens ask for these spellings.
        QVERIFY2(QDir(m_folder).entryList(QDir::Files).contains(topic), qPrintable(topic));
        // entryList gives the names as stored on disk and contains() compares case-sensitively, so
        // a page differing only in case fails above even where the file system would open it.
        const QByteArray text = read(topic);
        QVERIFY(text.size() > 1500); // a real page, not a stub
        static const QRegularExpression title("<title>([^<]+)</title>");
        // Latin-1 decoding loses nothing here, since the loop below requires every byte to be
        // ASCII.
        QVERIFY(title.match(QString::fromLatin1(text)).hasMatch());
        QVERIFY(!text.toLower().contains("<script"));
        for (char c : text)
            QVERIFY2(uchar(c) < 0x80, "pages are plain ASCII, entities for the rest");

        HtmlHelp(topic);
        HelpWindow *w = HelpWindow::current();
        QVERIFY(w);
        QCOMPARE(w->currentTopic(), topic);
        // The not-found text would mean the window fell back instead of finding the page.
        QVERIFY(!w->browser()->toPlainText().contains(HelpWindow::notFoundText()));
        QVERIFY(w->browser()->toPlainText().size() > 500);
    }

    void linksLeadToPages()
    {
        const QStringList pages = QDir(m_folder).entryList({"*.htm"}, QDir::Files);
        QCOMPARE(pages.size(), topicsOfTheScreens().size());
        static const QRegularExpression href("href=\"([^\"]*)\"");
        for (const QString &page : pages) {
            const QString text = QString::fromLatin1(read(page));
            int pageLinks = 0;
            for (auto it = href.globalMatch(text); it.hasNext();) {
                const QString target = it.next().captured(1);
                // Only web links are skipped; other schemes such as mailto are checked like files
                // and so fail unless they name a page or help.css.
                if (target.startsWith("http:") || target.startsWith("https:"))
                    continue;
                // Keeps the text before the first '#': "Settings1.htm#password" gives
                // "Settings1.htm", while "#top" gives an empty name, which fails the check below.
                const QString file = target.section('#', 0, 0);
                QVERIFY2(pages.contains(file) || file == "help.css",
                         qPrintable(page + " -> " + target));
                // Only links to other pages count, so style sheet links and self-links don't meet
                // the two-link minimum.
                if (file != "help.css" && file != page)
                    ++pageLinks;
                // Everything after the first '#'; the target must contain name="anchor" literally,
                // so an id attribute alone does not pass.
                const QString anchor = target.section('#', 1);
                if (!anchor.isEmpty())
                    QVERIFY2(QString::fromLatin1(read(file)).contains("name=\"" + anchor + "\""),
                             qPrintable(page + " -> " + target));
            }
            QVERIFY2(pageLinks >= 2, qPrintable(page + " leads nowhere"));
        }
    }
};

QTEST_MAIN(TestHelpPages)
#include "tst_helppages.moc"
