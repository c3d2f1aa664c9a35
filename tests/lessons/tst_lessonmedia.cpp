// The lesson player's media rows on the fake character engine, media player and browser:
// clips in the clip box, pictures in their frame, documents of either kind, backgrounds,
// the clearing rows, web pages and pauses with Continue, and the files a lesson may hold
// that are missing or cannot be shown.

#include "support/LargeDocuments.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

#include "core/Common.h"
#include "core/LessonCipher.h"
#include "lessons/LessonLayout.h"
#include "lessons/LessonPlayer.h"
#include "menu/MainMenu.h"
#include "platform/browser/FakeBrowser.h"
#include "platform/files/AppPaths.h"
#include "platform/media/MediaPlayer.h"
#include "platform/richtext/DocumentFile.h"
#include "platform/richtext/SlicedLayout.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <memory>

namespace {
const QString kMissingBox = "A multimedia file that is part of the lesson could not be found. "
                            "Do you wish to continue with the rest of the lesson?";
const QString kUnplayableBox = "A multimedia file that is part of the lesson could not be "
                               "played. Do you wish to continue with the rest of the lesson?";

QByteArray picture(QSize size, const char *format = "PNG", QColor color = Qt::red)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
} // namespace

class tst_LessonMedia : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<QTemporaryDir> dir;
    FakeBrowserEngine *browser = nullptr;

    // The lesson "Moon" with these rows (codes and payloads, "~" after each).
    void lesson(const QStringList &rows)
    {
        QFile f(dir->filePath("Lessons/Moon"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(LessonCipherKey::encrypt((rows.join('~') + '~').toLatin1()));
        f.close();
        Common::strListPath = Common::strDataPath + "\\Lessons\\Moon";
        Common::strListName = "Moon";
    }
    // A file in the lesson's folder.
    void media(const QString &name, const QByteArray &bytes)
    {
        TestFiles::putBytes(dir->filePath("Lessons/LMoon/" + name), bytes);
    }

    // The player once play has ended, or null when it closed (or, after limitMs, the player
    // still playing).
    LessonPlayer *play(int limitMs = 5000)
    {
        LessonPlayer &player = LessonPlayer::instance();
        QPointer<LessonPlayer> p(&player);
        player.Show();
        QTest::qWaitFor([&] { return !p || p->isUnloaded() || p->playEnded(); }, limitMs);
        return p && !p->isUnloaded() ? p.data() : nullptr;
    }
    // The lesson plays inside the test's wait, so what a test does in the middle of a row
    // (end a clip, click Continue, close a window) is done from a timer: tick runs every
    // 2 ms until play() returns.
    std::unique_ptr<QTimer> m_driver;
    void drive(const std::function<void(LessonPlayer &)> &tick)
    {
        m_driver = std::make_unique<QTimer>();
        QObject::connect(m_driver.get(), &QTimer::timeout, [tick] {
            if (LessonPlayer::isLoaded())
                tick(LessonPlayer::instance());
        });
        m_driver->start(2);
    }
    // What a tick saw, checked once play has returned.
    QStringList seen;

    QStringList merlin(const QString &action) const
    {
        QStringList out;
        for (const AgentCall &c : env->agents.calls())
            if (c.character == "Merlin" && c.action == action)
                out << c.argument;
        return out;
    }
    static QRectF twipsOf(const QWidget *w)
    {
        const QRect r = w->geometry();
        return QRectF(r.x() * 15.0, r.y() * 15.0, r.width() * 15.0, r.height() * 15.0);
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnv>();
        browser = &env->browser;
        Common::reset();
        dir = std::make_unique<QTemporaryDir>();
        AppPaths::setProgramFolder(dir->path());
        for (const char *sub : {"Lists", "QList", "MathList", "Lessons", "Lessons/LMoon"})
            QDir(dir->path()).mkpath(sub);
        Common::strDataPath = dir->path();
        TestFiles::putBytes(dir->filePath("Set"), "No Intro\r\n\r\nlocal\r\n");
        env->clock.setSecondsSinceMidnight(36000.0);
    }
    void cleanup()
    {
        m_driver.reset();
        seen.clear();
        env.reset();
        QTest::qWait(1);
        Common::reset();
        AppPaths::setProgramFolder({});
        dir.reset();
    }

    // A clip fills the clip box's width, or its height; sound alone plays unseen. The row
    // hides the picture, frame and document first and goes on while the clip plays.
    void clips_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::newRow("320 x 240") << QSize(320, 240);
        QTest::newRow("240 x 480") << QSize(240, 480);
        QTest::newRow("sound only") << QSize(0, 0);
    }
    void clips()
    {
        QFETCH(QSize, source);
        env->media.setMode(FakeMediaEngine::Mode::Manual);
        env->media.setPictureSize("clip.mpg", source);
        media("clip.mpg", "clip");
        media("moon.png", picture({40, 30}));
        lesson({"<PI>moon.png", "<VI>clip.mpg", "<SP>Over the clip"});
        LessonPlayer *player = play();
        QVERIFY(player);
        QCOMPARE(merlin("Speak"), QStringList{"Over the clip"});
        MediaPlayer *clip = player->MediaPlayer1;
        QCOMPARE(clip->PlayState(), int(MediaPlayer::mpPlaying));
        QVERIFY(env->media.callLines().contains("FileName:clip.mpg"));
        QVERIFY(!player->img->isVisible() && !player->frame->isVisible());

        // The box was taken from the form when play began; the clip's left is the middle.
        const QSizeF form = player->formTwips();
        QCOMPARE(player->clipBox(), LessonLayout::clipBox(form));
        const LessonLayout::ClipSize want = LessonLayout::clipSize(source, player->clipBox());
        QCOMPARE(clip->isVisible(), want.visible);
        const QRectF got = twipsOf(clip);
        if (want.visible) {
            QVERIFY(qAbs(got.left() - form.width() / 2) <= 15);
            QVERIFY(qAbs(got.width() - want.width) <= 15);
            QVERIFY(qAbs(got.height() - want.height) <= 15);
        } else {
            QCOMPARE(got.height(), 0.0);
        }
        env->media.finishAll();
    }

    // Speech runs over a playing clip; a picture waits until it has ended.
    void aPictureWaitsForTheClip()
    {
        env->media.setMode(FakeMediaEngine::Mode::Manual);
        media("clip.mpg", "clip");
        media("moon.png", picture({40, 30}));
        lesson({"<VI>clip.mpg", "<SP>Over it", "<PI>moon.png", "<SP>After it"});
        int ticks = 0;
        drive([&](LessonPlayer &player) {
            if (!merlin("Speak").contains("Over it") || ++ticks < 20 || ticks > 20)
                return;
            // Spoken over the clip; 20 ticks on, the picture still waits.
            seen << QString("picture %1").arg(player.img->isVisible() ? "shown" : "waiting")
                 << merlin("Speak").join('|');
            env->media.finishAll();
        });
        LessonPlayer *player = play();
        QVERIFY(player);
        QCOMPARE(seen, (QStringList{"picture waiting", "Over it"}));
        QVERIFY(player->img->isVisible());
        // The finished clip's surface no longer stands in front of the picture.
        QVERIFY(!player->MediaPlayer1->isVisible());
        QCOMPARE(merlin("Speak"), (QStringList{"Over it", "After it"}));
    }

    // A picture sits in the top right corner in its brown frame, at its own size when it
    // fits and scaled down, proportions kept, when it does not; an empty one shows nothing.
    void pictures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("shownSize"); // empty: nothing shown
        QTest::newRow("fits") << picture({120, 90}, "JPG") << QSize(120, 90);
        QTest::newRow("bmp") << picture({50, 20}, "BMP") << QSize(50, 20);
        QTest::newRow("too big") << picture({4000, 3000}, "JPG") << QSize(-1, -1);
        QTest::newRow("empty file") << QByteArray() << QSize(0, 0);
    }
    void pictures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, shownSize);
        media("moon.pic", bytes);
        lesson({"<PI>moon.pic"});
        LessonPlayer *player = play();
        QVERIFY(player);
        QVERIFY(env->dialogs.shown().isEmpty());
        if (shownSize == QSize(0, 0)) {
            QVERIFY(!player->img->isVisible());
            QVERIFY(!player->frame->isVisible());
            return;
        }
        QVERIFY(player->img->isVisible() && player->frame->isVisible());
        const QRect form = player->rect();
        const QRect img = player->img->geometry();
        const QRect frame = player->frame->geometry();
        QVERIFY(form.contains(frame));
        // 120 twips of frame round the picture, 240 twips from the right and top edges.
        QCOMPARE(frame.adjusted(8, 8, -8, -8), img);
        QCOMPARE(img.top(), 16);
        QCOMPARE(form.width() - img.right() - 1, 16);
        if (shownSize.isValid()) {
            QCOMPARE(img.size(), shownSize);
        } else {
            QVERIFY(img.width() < 4000);
            QVERIFY(qAbs(img.width() * 3 - img.height() * 4) <= 4);
        }
        QCOMPARE(player->img->pixmap().size(), img.size());
        // Above the background, below the fact label.
        const QObjectList order = player->children();
        QVERIFY(order.indexOf(player->frame) < order.indexOf(player->img));
        QVERIFY(order.indexOf(player->Bground) < order.indexOf(player->frame));
    }

    // A document's kind comes from what it holds, whatever its name says.
    void documents_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        const QByteArray rtf = "{\\rtf1\\ansi {\\b Bold} words}";
        QTest::newRow(".txt") << "notes.txt" << QByteArray("Plain {\\b text}") << "Plain {\\b text}"
                              << false;
        QTest::newRow(".TXT") << "NOTES.TXT" << QByteArray("Upper") << "Upper" << false;
        QTest::newRow(".text") << "notes.text" << QByteArray("Longer") << "Longer" << false;
        QTest::newRow("ends in Text") << "MyText" << QByteArray("Mine") << "Mine" << false;
        QTest::newRow(".rtf holding plain text")
            << "plain.rtf" << QByteArray("Just words") << "Just words" << false;
        QTest::newRow(".txt holding rich text") << "rich.txt" << rtf << "Bold words" << true;
        QTest::newRow(".rtf") << "rich.rtf" << rtf << "Bold words" << true;
    }
    void documents()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, bold);
        media(name, bytes);
        media("moon.png", picture({40, 30}));
        lesson({"<PI>moon.png", "<DO>" + name});
        LessonPlayer *player = play();
        QVERIFY(player);
        QVERIFY2(env->dialogs.shown().isEmpty(), qPrintable(env->dialogs.prompts().join('|')));
        QVERIFY(player->txtBigFact->isVisible());
        QVERIFY(!player->img->isVisible() && !player->frame->isVisible());
        QCOMPARE(player->txtBigFact->toPlainText().trimmed(), text);
        QCOMPARE(player->txtBigFact->palette().color(QPalette::Base), QColor(Qt::white));
        QTextCursor c(player->txtBigFact->document());
        c.setPosition(1);
        QCOMPARE(c.charFormat().fontWeight() >= QFont::Bold, bold);
    }

    // A long document opens at its top, and an illustrated one of many megabytes (its picture
    // twice over in hexadecimal) is shown; the lesson goes on after either.
    void largeDocuments_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("plain text, 69,000 lines")
            << "long.txt" << LargeDocuments::plainLines(69000)
            << "Line 1: the quick brown fox jumps over the lazy dog again.";
        QTest::newRow("illustrated rich text, 12 MB")
            << "Sun.rtf" << LargeDocuments::illustratedRtf(6 * 1024 * 1024)
            << "Here is the Sun that starts it all:";
    }
    void largeDocuments()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, firstLine);
        media(name, bytes);
        lesson({"<DO>" + name, "<SP>After"});
        LessonPlayer &player = LessonPlayer::instance();
        player.Show();
        // Generous: a regression fails here rather than hanging.
        QVERIFY(QTest::qWaitFor([&] { return player.playEnded(); }, 120000));
        QVERIFY2(env->dialogs.shown().isEmpty(), qPrintable(env->dialogs.prompts().join('|')));
        QCOMPARE(merlin("Speak"), QStringList{"After"});
        QTextEdit *pane = player.txtBigFact;
        QVERIFY(pane->isVisible());
        QCOMPARE(pane->verticalScrollBar()->value(), 0);
        QCOMPARE(pane->textCursor().position(), 0);
        QCOMPARE(pane->cursorForPosition(QPoint(5, 5)).block().text(), firstLine);
        // The sign the pane showed while it loaded has given way to the document.
        QVERIFY(!pane->findChild<QLabel *>("loadingSign"));
    }

    // The summary's facts follow the text of a long document in the pane, all of it white, as
    // after a short one (the long text is made away from the window's thread).
    void factsFollowALongDocument()
    {
        media("long.txt", LargeDocuments::plainLines(2000));
        lesson({"<DO>long.txt", "<FA>The Sun is hot", "<SU>"});
        LessonPlayer &player = LessonPlayer::instance();
        player.Show();
        QVERIFY(QTest::qWaitFor([&] { return player.playEnded(); }, 120000));
        QVERIFY2(env->dialogs.shown().isEmpty(), qPrintable(env->dialogs.prompts().join('|')));
        QCOMPARE(merlin("Speak").last(), QStringLiteral("The Sun is hot"));
        const QString text = player.bigFactText();
        QVERIFY(text.startsWith("Line 1: the quick brown fox jumps over the lazy dog again.\r\n"));
        QVERIFY(text.endsWith("Line 2000: the quick brown fox jumps over the lazy dog again.\r\n"
                              "\r\nThe Sun is hot\r\n"));
        QTextDocument *doc = player.txtBigFact->document();
        QCOMPARE(doc->toPlainText(), QString(text).replace("\r\n", "\n"));
        for (const int at : {0, doc->characterCount() - 3}) {
            QTextCursor c(doc);
            c.setPosition(at + 1);
            QCOMPARE(c.charFormat().foreground().color(), QColor(Qt::white));
        }
    }

    // Close pressed while the summary's long text is made: the lesson ends there, and Merlin
    // does not go on to say the fact.
    void closeWhileTheSummaryIsMade()
    {
        media("long.txt", LargeDocuments::plainLines(69000));
        lesson({"<DO>long.txt", "<FA>The Sun is hot", "<SU>"});
        bool clicked = false;
        drive([&](LessonPlayer &player) {
            if (!clicked && merlin("Play").contains("Gestureleft") &&
                DocumentFile::readingPool().activeThreadCount() > 0) {
                clicked = true;
                player.cmdClose->click();
            }
        });
        // Closed, generous for a busy machine.
        QVERIFY(!play(120000));
        QVERIFY(clicked);
        QVERIFY2(env->dialogs.shown().isEmpty(), qPrintable(env->dialogs.prompts().join('|')));
        QVERIFY(!merlin("Speak").contains("The Sun is hot"));
        m_driver.reset();
        QVERIFY(DocumentFile::readingPool().waitForDone(120000));
    }

    // A document that takes long to read has the pane say so meanwhile; Close answers while
    // it loads: the lesson ends there, with no box and nothing said after it, and the reading
    // given up stops at its next step instead of reading on to the end.
    void closeWhileADocumentLoads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("50 MB of text") << LargeDocuments::textOnly(true, 50 * 1024 * 1024);
        QTest::newRow("a table of 100,000 rows") << LargeDocuments::longTable(100000);
    }
    void closeWhileADocumentLoads()
    {
        QFETCH(QByteArray, bytes);
        media("story.rtf", bytes);
        bytes.clear();
        lesson({"<DO>story.rtf", "<SP>Never"});
        bool clicked = false;
        QString sign;
        QElapsedTimer sinceClose;
        drive([&](LessonPlayer &player) {
            const QLabel *label = player.txtBigFact->findChild<QLabel *>("loadingSign");
            if (!clicked && label && label->isVisible() && player.txtBigFact->isVisible() &&
                DocumentFile::readingPool().activeThreadCount() > 0) {
                sign = label->text();
                clicked = true;
                sinceClose.start();
                player.cmdClose->click();
            }
        });
        QVERIFY(!play(120000));
        QVERIFY(clicked);
        QCOMPARE(sign, QString::fromUtf8("Loading the document…"));
        QVERIFY2(env->dialogs.shown().isEmpty(), qPrintable(env->dialogs.prompts().join('|')));
        QVERIFY(merlin("Speak").isEmpty());
        m_driver.reset();
        // The reading stops soon after (generous for a busy machine: reading either document
        // to its end takes far longer), so the next document is not kept waiting behind it.
        QVERIFY(DocumentFile::readingPool().waitForDone(120000));
        QVERIFY2(sinceClose.elapsed() < 3000, qPrintable(QString::number(sinceClose.elapsed())));
    }

    // Close pressed while a long table is laid out, after the lesson has shown its top: the
    // press waits in the event queue as the window system's does, is answered between two
    // slices of the layout, and the lesson closes to the menu with no box.
    void closeWhileALongTableIsLaidOut()
    {
        media("register.rtf", LargeDocuments::longTable(100000));
        lesson({"<DO>register.rtf"});
        int blocks = 0, laidOutAtPress = -1, laidOutWhenAnswered = -1;
        QPointer<QTextDocument> doc;
        drive([&](LessonPlayer &player) {
            if (laidOutAtPress >= 0 || !player.playEnded())
                return;
            doc = player.txtBigFact->document();
            blocks = doc->blockCount();
            laidOutAtPress = SlicedLayout::laidOutBlocks(*doc);
            connect(player.cmdClose, &QPushButton::pressed, [&] {
                if (doc)
                    laidOutWhenAnswered = SlicedLayout::laidOutBlocks(*doc);
            });
            QWidget *stage = player.window();
            const QPointF at = player.cmdClose->mapTo(stage, player.cmdClose->rect().center());
            const QPointF global = stage->mapToGlobal(at);
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(stage->windowHandle(),
                                            new QMouseEvent(type, at, at, global, Qt::LeftButton,
                                                            type == QEvent::MouseButtonPress
                                                                ? Qt::LeftButton
                                                                : Qt::NoButton,
                                                            Qt::NoModifier));
        });
        LessonPlayer &player = LessonPlayer::instance();
        QPointer<LessonPlayer> p(&player);
        player.Show();
        QVERIFY(QTest::qWaitFor([&] { return !p || p->isUnloaded(); }, 120000));
        QVERIFY(laidOutAtPress >= 0);
        QVERIFY2(laidOutWhenAnswered >= 0 && laidOutWhenAnswered < blocks,
                 qPrintable(QStringLiteral("%1 of %2").arg(laidOutWhenAnswered).arg(blocks)));
        QVERIFY(MainMenu::isLoaded());
        QVERIFY2(env->dialogs.shown().isEmpty(), qPrintable(env->dialogs.prompts().join('|')));
        // The document goes with the lesson; the rest of the table is never laid out.
        QVERIFY(QTest::qWaitFor([&] { return !doc; }, 10000));
    }

    // A background stretches behind everything; clearing hides it. Clearing the picture
    // hides the picture, its frame and the document, and leaves the pane's type at 12 points.
    void backgroundAndClearing()
    {
        media("sky.bmp", picture({64, 48}, "BMP", Qt::blue));
        media("moon.png", picture({40, 30}));
        media("notes.txt", "Some notes");
        lesson({"<BG>sky.bmp", "<PI>moon.png", "<DO>notes.txt", "<CP>", "<SP>Between", "<CB>"});
        // The characters' requests complete only from the tick, so the tick always sees the
        // screen while Merlin says "Between", however late a busy machine runs it.
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        drive([&](LessonPlayer &player) {
            if (seen.isEmpty() && merlin("Speak").contains("Between")) {
                const QPixmap sky = player.Bground->pixmap();
                seen << QString::number(player.Bground->isVisible())
                     << QString::number(sky.size() == player.Bground->size())
                     << sky.toImage().pixelColor(3, 3).name()
                     << QString::number(player.img->isVisible() || player.frame->isVisible() ||
                                        player.txtBigFact->isVisible());
            }
            env->agents.finishAll();
        });
        LessonPlayer *player = play();
        QVERIFY(player);
        QCOMPARE(seen, (QStringList{"1", "1", "#0000ff", "0"}));
        QCOMPARE(player->children().indexOf(player->Bground), 0);
        QCOMPARE(player->txtBigFact->toPlainText(), "Some notes");
        QVERIFY(!player->Bground->isVisible());
        QCOMPARE(player->txtBigFact->font().pointSizeF(),
                 12 * qMin(player->scaler().scaleX(), player->scaler().scaleY()));
    }

    // A pause holds the lesson only while the last web row's window is open: Merlin hides,
    // Continue shows; Continue stops and closes that window alone and the lesson goes on.
    void pauses_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("closedByUser"); // before the pause: window number, or 0
        QTest::addColumn<bool>("holds");
        QTest::addColumn<QStringList>("browserCalls");
        const QStringList one = {"New:1", "Visible:1:true", "Navigate:1:http://example.org/moon"};
        QTest::newRow("no web row") << QStringList{"<PA>", "<SP>On"} << 0 << false << QStringList{};
        QTest::newRow("window closed by its user")
            << QStringList{"<WR>http://example.org/moon", "<SP>Wait", "<PA>", "<SP>On"} << 1
            << false << one + QStringList{"ClosedByUser:1"};
        QTest::newRow("window open until Continue")
            << QStringList{"<WR>http://example.org/moon", "<PA>", "<SP>On"} << 0 << true
            << one + QStringList{"Stop:1", "Quit:1"};
        QTest::newRow("two web rows, the second closed")
            << QStringList{"<WR>http://example.org/moon", "<WR>https://example.org/sun", "<PA>",
                           "<SP>On"}
            << 0 << true
            << one + QStringList{"New:2", "Visible:2:true", "Navigate:2:https://example.org/sun",
                                 "Stop:2", "Quit:2"};
    }
    void pauses()
    {
        QFETCH(QStringList, rows);
        QFETCH(int, closedByUser);
        QFETCH(bool, holds);
        QFETCH(QStringList, browserCalls);
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        lesson(rows);
        bool clicked = false;
        int pausedTicks = 0;
        drive([&](LessonPlayer &player) {
            // The user closes the window while Merlin says "Wait".
            if (closedByUser && merlin("Speak").contains("Wait") &&
                browser->window(closedByUser)->isOpen())
                browser->closeByUser(closedByUser);
            env->agents.finishAll();
            if (player.isPaused() && !clicked && ++pausedTicks == 10) {
                seen << QString("Continue %1").arg(player.cmdContinue->isVisible())
                     << QString("Hide %1").arg(merlin("Hide").size())
                     << QString("On %1").arg(merlin("Speak").contains("On"));
                clicked = true;
                player.cmdContinue->click();
            }
        });
        LessonPlayer *player = play();
        QVERIFY(player);
        const QStringList whilePaused = {"Continue 1", "Hide 1", "On 0"};
        QCOMPARE(seen, holds ? whilePaused : QStringList());
        QCOMPARE(merlin("Speak").last(), "On");
        QCOMPARE(merlin("Hide").size(), holds ? 1 : 0);
        QCOMPARE(merlin("Show").size(), holds ? 2 : 1);
        QVERIFY(!player->cmdContinue->isVisible());
        QCOMPARE(browser->callLines(), browserCalls);
        if (holds)
            QCOMPARE(browser->openCount(), browser->windows().size() - 1);
        QVERIFY(env->dialogs.shown().isEmpty());
    }

    // A pause behind a playing clip waits for the clip, then holds until Continue.
    void aPauseWaitsForTheClipFirst()
    {
        env->media.setMode(FakeMediaEngine::Mode::Manual);
        media("clip.mpg", "clip");
        lesson({"<WR>example.org", "<VI>clip.mpg", "<PA>", "<SP>On"});
        int ticks = 0;
        drive([&](LessonPlayer &player) {
            if (player.MediaPlayer1->PlayState() == MediaPlayer::mpPlaying && ++ticks == 10) {
                seen << QString("paused %1, Hide %2")
                            .arg(player.isPaused())
                            .arg(merlin("Hide").size());
                env->media.finishAll();
            }
            if (player.isPaused() && player.cmdContinue->isVisible()) {
                seen << "paused";
                player.cmdContinue->click();
            }
        });
        QVERIFY(play());
        QCOMPARE(seen, (QStringList{"paused 0, Hide 0", "paused"}));
        QCOMPARE(merlin("Speak"), QStringList{"On"});
    }

    // Continue after the user closed the window ends the pause without a message.
    void continueAfterTheWindowWasClosed()
    {
        lesson({"<WR>http://example.org/", "<PA>", "<SP>On"});
        drive([&](LessonPlayer &player) {
            if (player.isPaused() && player.cmdContinue->isVisible()) {
                browser->closeByUser(1);
                player.cmdContinue->click();
            }
        });
        LessonPlayer *player = play();
        QVERIFY(player);
        QCOMPARE(merlin("Speak"), QStringList{"On"});
        QVERIFY(env->dialogs.shown().isEmpty());
        QVERIFY(!player->cmdContinue->isVisible());
    }

    // Close during a pause leaves at once and closes every page window the lesson opened:
    // where no window manager draws a title bar, one left open would stand over the menu
    // with no way to close it.
    void closeDuringAPause()
    {
        lesson({"<WR>http://example.org/", "<WR>http://example.org/sun", "<PA>", "<SP>Never"});
        drive([&](LessonPlayer &player) {
            if (player.isPaused() && player.cmdContinue->isVisible())
                player.cmdClose->click();
        });
        QVERIFY(!play());
        QVERIFY(MainMenu::isLoaded());
        QVERIFY(merlin("Speak").isEmpty());
        QVERIFY(env->dialogs.shown().isEmpty());
        QCOMPARE(browser->openCount(), 0);
        QVERIFY(browser->callLines().contains("Quit:1"));
        QVERIFY(browser->callLines().contains("Quit:2"));
    }

    // However the lesson ends, what it opened goes with it: the page windows, whether the
    // lesson has played to its end and waits for Close, or a preview closes itself at its
    // end; and the clip stops.
    void theEndTakesWhatTheLessonOpened_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::newRow("Close after the last row") << false;
        QTest::newRow("a preview's end") << true;
    }
    void theEndTakesWhatTheLessonOpened()
    {
        QFETCH(bool, preview);
        env->media.setMode(FakeMediaEngine::Mode::Manual);
        media("clip.mpg", "clip");
        media("sky.png", picture(QSize(40, 30)));
        media("sun.png", picture(QSize(40, 30)));
        lesson({"<BG>sky.png", "<PI>sun.png", "<WR>http://example.org/", "<VI>clip.mpg",
                "<SP>Over it"});
        LessonPlayer &p = LessonPlayer::instance();
        if (preview) {
            p.boolPreview = true;
            p.startLine = 1;
            p.endLine = 5;
        }
        LessonPlayer *player = play();
        if (!preview) {
            QVERIFY(player);
            QCOMPARE(browser->openCount(), 1);
            player->cmdClose->click();
        }
        QVERIFY(!player || player->isUnloaded());
        QCOMPARE(browser->openCount(), 0);
        QVERIFY(env->media.callLines().contains("Stop"));
        QVERIFY(merlin("Speak").contains("Over it"));
    }

    // Only web pages open. An address with no scheme is a web address; anything else is
    // named in an OK box, opens nothing, and a following pause passes at once.
    void addresses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("opened"); // empty: refused
        QTest::newRow("http") << "http://example.org/a"
                              << "http://example.org/a";
        QTest::newRow("https") << "https://example.org/a"
                               << "https://example.org/a";
        QTest::newRow("no scheme") << "www.example.org/a"
                                   << "http://www.example.org/a";
        QTest::newRow("file") << "file:///etc/passwd"
                              << "";
        QTest::newRow("javascript") << "javascript:alert(1)"
                                    << "";
        QTest::newRow("data") << "data:text/html,<b>hi</b>"
                              << "";
        QTest::newRow("garbage") << "http://"
                                 << "";
    }
    void addresses()
    {
        QFETCH(QString, typed);
        QFETCH(QString, opened);
        lesson({"<WR>http://example.org/first", "<WR>" + typed, "<PA>", "<SP>On"});
        drive([&](LessonPlayer &player) {
            if (player.isPaused() && player.cmdContinue->isVisible()) {
                seen << "paused";
                player.cmdContinue->click();
            }
        });
        QVERIFY(play());
        QCOMPARE(merlin("Speak"), QStringList{"On"});
        if (!opened.isEmpty()) {
            QCOMPARE(seen, QStringList{"paused"});
            QCOMPARE(browser->callLines().at(5), "Navigate:2:" + opened);
            QVERIFY(env->dialogs.shown().isEmpty());
            return;
        }
        // Named in an OK box; nothing opens, and the pause passes at once.
        QCOMPARE(env->dialogs.shown().size(), 1);
        QVERIFY(env->dialogs.shown().first().prompt.contains(typed));
        QCOMPARE(env->dialogs.shown().first().style, int(vbOKOnly));
        QCOMPARE(browser->windows().size(), 1);
        QVERIFY(seen.isEmpty());
        QVERIFY(merlin("Hide").isEmpty());
    }

    // A missing or unplayable media file: the box; Yes goes on with the next row, No stops.
    void missingMedia_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("answer");
        QTest::newRow("clip, Yes") << "<VI>gone.mpg" << int(vbYes);
        QTest::newRow("clip, No") << "<VI>gone.mpg" << int(vbNo);
        QTest::newRow("unplayable clip, Yes") << "<VI>tune.mid" << int(vbYes);
        QTest::newRow("picture, Yes") << "<PI>gone.jpg" << int(vbYes);
        QTest::newRow("picture, No") << "<PI>gone.jpg" << int(vbNo);
        QTest::newRow("document, Yes") << "<DO>gone.txt" << int(vbYes);
        QTest::newRow("background, Yes") << "<BG>gone.bmp" << int(vbYes);
        QTest::newRow("a path out of the folder") << "<DO>..\\..\\Set" << int(vbYes);
        // Links in the lesson folder that lead out of it are never followed.
        QTest::newRow("document that is a link out") << "<DO>link.txt" << int(vbYes);
        QTest::newRow("picture that is a link out") << "<PI>link.png" << int(vbYes);
        QTest::newRow("document in a folder that is a link out") << "<DO>secret.txt" << int(vbYes);
    }
    void missingMedia()
    {
        QFETCH(QString, row);
        QFETCH(int, answer);
        media("tune.mid", "MThd");
        env->media.setUnplayable({"tune.mid"});
        QVERIFY(QDir().mkpath(dir->filePath("outside")));
        TestFiles::putBytes(dir->filePath("outside/secret.txt"), "secret words");
        TestFiles::putBytes(dir->filePath("outside/secret.png"), picture(QSize(8, 8)));
        QVERIFY(QFile::link(dir->filePath("outside/secret.txt"),
                            dir->filePath("Lessons/LMoon/link.txt")));
        QVERIFY(QFile::link(dir->filePath("outside/secret.png"),
                            dir->filePath("Lessons/LMoon/link.png")));
        if (QTest::currentDataTag() == QByteArray("document in a folder that is a link out")) {
            QVERIFY(QDir(dir->filePath("Lessons/LMoon")).removeRecursively());
            QVERIFY(QFile::link(dir->filePath("outside"), dir->filePath("Lessons/LMoon")));
        }
        env->dialogs.answerMsgBox(answer);
        lesson({row, "<SP>Next row"});
        LessonPlayer *player = play();
        QVERIFY(player);
        // The box names the row's file; one that is there is not said to be missing, and the
        // box says why it cannot be played.
        const bool there = row == "<VI>tune.mid";
        QString why = there ? QString("\r\nIt cannot be played: not a media file") : QString();
        // A link is said to be one, naming it, as every reader says it.
        const QString link = QTest::currentDataTag() == QByteArray("document in a folder that "
                                                                   "is a link out")
                                 ? dir->filePath("Lessons/LMoon")
                             : row.mid(4).startsWith("link")
                                 ? dir->filePath("Lessons/LMoon/" + row.mid(4))
                                 : QString();
        if (!link.isEmpty())
            why = "\r\n\r\n\"" + link + "\" is a symbolic link, which this program does not follow";
        QCOMPARE(env->dialogs.prompts(),
                 QStringList{(there ? kUnplayableBox : kMissingBox) + "\r\n\r\nThe file: \"" +
                             row.mid(4) + "\"" + why});
        QCOMPARE(env->dialogs.shown().first().style, int(vbYesNo));
        QCOMPARE(merlin("Speak"), answer == vbYes ? QStringList{"Next row"} : QStringList{});
        QVERIFY(!player->txtBigFact->isVisible());
        QVERIFY(!player->txtBigFact->toPlainText().contains("secret"));
        QVERIFY(!player->img->isVisible());
    }

    // A web row whose browser program is missing: the box for missing media says so, naming
    // the program; Yes goes on with the lesson, and the pause after it has no window to hold on.
    void aMissingBrowserProgramIsNamed()
    {
        QTemporaryDir nowhere;
        const QByteArray programDir = qgetenv("QUORBEL_PROGRAM_DIR");
        qputenv("QUORBEL_PROGRAM_DIR", QFile::encodeName(nowhere.path()));
        BrowserWindow::setFactory({}); // the real browser, whose program is nowhere to be found
        const auto restore = qScopeGuard([&] {
            qputenv("QUORBEL_PROGRAM_DIR", programDir);
            FakeBrowserEngine::install();
        });
        env->dialogs.answerMsgBox(vbYes);
        lesson({"<WR>http://example.org/moon", "<PA>", "<SP>Next row"});
        QVERIFY(play());
        const QStringList prompts = env->dialogs.prompts();
        QCOMPARE(prompts.size(), 1);
        QVERIFY2(prompts.first().startsWith(kMissingBox + "\r\n\r\nThe web page "
                                                          "\"http://example.org/moon\" cannot "
                                                          "be shown") &&
                     prompts.first().contains("quorbel-browser"),
                 qPrintable(prompts.first()));
        QCOMPARE(merlin("Speak"), QStringList{"Next row"});
    }

    // Files that are there but cannot be shown end play with the error box, which names the
    // file and why.
    void unshowableFiles_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        QTest::newRow("undecodable picture")
            << "<PI>bad.jpg" << QByteArray("not a picture") << "bad.jpg";
        QTest::newRow("metafile") << "<PI>bad.wmf"
                                  << QByteArray::fromHex("d7cdc69a") + QByteArray(60, '\0')
                                  << "metafile";
        QTest::newRow("metafile background")
            << "<BG>bad.emf"
            << QByteArray::fromHex("01000000") + QByteArray(36, '\0') + " EMF" +
                   QByteArray(20, '\0')
            << "metafile";
        QTest::newRow("word processor document")
            << "<DO>bad.doc" << QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(64, '\0')
            << "bad.doc";
    }
    void unshowableFiles()
    {
        QFETCH(QString, row);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        media(row.mid(4), bytes);
        lesson({row, "<SP>Never"});
        LessonPlayer *player = play();
        QVERIFY(player);
        QCOMPARE(env->dialogs.shown().size(), 1);
        const QString prompt = env->dialogs.shown().first().prompt;
        QVERIFY2(prompt.startsWith("An error has occurred. Please go to "), qPrintable(prompt));
        QVERIFY2(prompt.contains(row.mid(4)) && prompt.contains(why), qPrintable(prompt));
        QVERIFY(prompt.endsWith("\r\nWe apologise for this inconvenience."));
        QVERIFY(merlin("Speak").isEmpty());
    }

    // The clip stops when the player goes.
    void closeStopsTheClip()
    {
        env->media.setMode(FakeMediaEngine::Mode::Manual);
        media("clip.mpg", "clip");
        lesson({"<VI>clip.mpg", "<SP>Over it"});
        LessonPlayer *player = play();
        QVERIFY(player);
        QPointer<MediaPlayer> clip = player->MediaPlayer1;
        QCOMPARE(clip->PlayState(), int(MediaPlayer::mpPlaying));
        player->cmdClose->click();
        QVERIFY(!clip || clip->PlayState() == MediaPlayer::mpStopped);
        QVERIFY(env->media.callLines().contains("Stop"));
    }
};

QTEST_MAIN(tst_LessonMedia)
#include "tst_lessonmedia.moc"
