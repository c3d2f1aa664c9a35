// Two computers sharing one data folder save one list or lesson in turn. Every editor and
// creator notices when the file was changed or deleted by someone else since this screen read
// it (or last saved it, or asked whether to overwrite it) and asks before saving over it: Yes
// writes this screen's version whole, No writes nothing and keeps the screen's changes, so the
// file keeps the other's version whole. A file no one else touched is saved without a question.
// Two copies saving at one moment save one after the other, under the lock beside the file:
// the second is asked, or told which computer is saving, and never loses its save in silence.

#include "support/ScreenTest.h"
#include "support/TestFiles.h"

#include "core/Common.h"
#include "lessons/LessonCreator.h"
#include "lessons/LessonEditor.h"
#include "lessons/LessonFile.h"
#include "lessons/LessonRowList.h"
#include "lists/DeleteListScreen.h"
#include "lists/ListFile.h"
#include "lists/ListKinds.h"
#include "lists/ListSelectScreen.h"
#include "lists/MaintenanceHub.h"
#include "lists/SaveOverCheck.h"
#include "lists/SpellingListCreator.h"
#include "lists/SpellingListEditor.h"
#include "menu/MainMenu.h"
#include "platform/files/SafeWrite.h"
#include "platform/files/SaveLock.h"
#include "platform/ui/GraphicalButton.h"
#include "quizzes/MathQuizCreator.h"
#include "quizzes/MathQuizEditor.h"
#include "quizzes/MathQuizFile.h"
#include "quizzes/QuizCreator.h"
#include "quizzes/QuizEditor.h"
#include "quizzes/QuizRows.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <QTreeWidget>
#include <csignal>
#include <functional>
#include <unistd.h>
#include <utility>
#include <utime.h>

namespace {

const QString kChangedTitle = QStringLiteral("Changed by Someone Else");
const QString kDeletedTitle = QStringLiteral("Deleted by Someone Else");
const QString kExistsTitle = QStringLiteral("List Already Exists");
const QString kName = QStringLiteral("wk");

// What the test needs of one kind: its folder, a file of items (each item one question, word
// or speech row, told by its first text), the items read back, and the screen's own save of
// one more item.
struct Kind
{
    QString word;
    QString folder;
    QString noun;
    std::function<void(const QString &path, const QStringList &items)> write;
    std::function<QStringList(const QString &path)> read;
    // The editor adds the item and writes it to the file; false when nothing was written.
    std::function<bool(const QString &item)> editorSaves;
    // Whether the editor still shows the item it was told to save.
    std::function<bool(const QString &item)> editorHolds;
    // The creator holds the items and saves them under kName.
    std::function<bool(const QStringList &items)> creatorSaves;
};

QByteArray lines(const QStringList &items, const std::function<QString(const QString &)> &line)
{
    QByteArray out;
    for (const QString &item : items)
        out += line(item).toLatin1() + "\r\n";
    return out;
}

QStringList firstFields(const QString &path)
{
    if (!QFile::exists(path))
        return {"<missing>"};
    QStringList out;
    for (const QByteArray &l : TestFiles::fileBytes(path).split('\n')) {
        if (!l.trimmed().isEmpty())
            out << QString::fromLatin1(l.left(l.indexOf('_')));
    }
    return out;
}

QList<LessonFile::Row> speechRows(const QStringList &items)
{
    QList<LessonFile::Row> rows;
    for (const QString &item : items)
        rows.append({QStringLiteral("Speech"), item, {}});
    return rows;
}

MathQuizFile::Entry mathEntry(const QString &question)
{
    return *MathQuizFile::makeEntry(question);
}

const QList<Kind> &kinds()
{
    static const QList<Kind> all = {
        {"Spell", "Lists", "spelling list",
         [](const QString &path, const QStringList &items) {
             TestFiles::putBytes(path, lines(items, [](const QString &i) { return i + "__"; }));
         },
         firstFields,
         [](const QString &item) {
             SpellingListEditor &f = SpellingListEditor::instance();
             f.txtASpell->setText(item);
             return f.AddWord();
         },
         [](const QString &item) {
             return SpellingListEditor::instance().txtASpell->text() == item;
         },
         [](const QStringList &items) {
             SpellingListCreator &f = SpellingListCreator::instance();
             f.txtName->setText(kName);
             f.List1->clear();
             for (const QString &item : items)
                 f.List1->addTopLevelItem(new QTreeWidgetItem({item, "", ""}));
             return f.SaveList();
         }},
        {"Quiz", "QList", "quiz",
         [](const QString &path, const QStringList &items) {
             TestFiles::putBytes(path,
                                 lines(items, [](const QString &i) { return i + "_a_b_c_d_1_"; }));
         },
         firstFields,
         [](const QString &item) {
             QuizEditor &f = QuizEditor::instance();
             f.txtAQuestion->setPlainText(item);
             for (int i = 0; i < 4; ++i)
                 f.txtAAnsw[i]->setText(QString(QChar(u'a' + i)));
             f.txtACorrect->setText("2");
             return f.AddQuizQuestion();
         },
         [](const QString &item) {
             return QuizEditor::instance().txtAQuestion->toPlainText() == item;
         },
         [](const QStringList &items) {
             QuizCreator &f = QuizCreator::instance();
             f.txtName->setText(kName);
             f.lvwList->clear();
             for (const QString &item : items)
                 f.lvwList->addTopLevelItem(QuizRows::makeRow({item, "a", "b", "c", "d", "1"}));
             return f.SaveQuiz();
         }},
        {"Math", "MathList", "math quiz",
         [](const QString &path, const QStringList &items) {
             TestFiles::putBytes(path, lines(items, [](const QString &i) {
                                     return MathQuizFile::buildRecord(mathEntry(i));
                                 }));
         },
         firstFields,
         [](const QString &item) {
             MathQuizEditor &f = MathQuizEditor::instance();
             f.txtAQuestion->setPlainText(item);
             return f.AddMathQuestion();
         },
         [](const QString &item) {
             return MathQuizEditor::instance().txtAQuestion->toPlainText() == item;
         },
         [](const QStringList &items) {
             MathQuizCreator &f = MathQuizCreator::instance();
             f.txtName->setText(kName);
             f.lvwList->clear();
             for (const QString &item : items) {
                 const MathQuizFile::Entry e = mathEntry(item);
                 f.lvwList->addTopLevelItem(new QTreeWidgetItem({e.question, e.answer, e.words}));
             }
             return f.SaveMathQuiz();
         }},
        {"Lesson", "Lessons", "lesson",
         [](const QString &path, const QStringList &items) {
             LessonFile::save(path, speechRows(items), {}, LessonFile::CopyPolicy::Replace);
         },
         [](const QString &path) {
             if (!QFile::exists(path))
                 return QStringList{"<missing>"};
             QStringList out;
             for (const LessonFile::Row &r : LessonFile::read(path).rows)
                 out << r.item;
             return out;
         },
         [](const QString &item) {
             LessonEditor &f = LessonEditor::instance();
             f.txtSpeech->setPlainText(item);
             f.addButtons.value("cmdAddSpeech")->click();
             const bool dirty = f.boolDirty;
             f.cmdSave->click();
             return dirty && !f.boolDirty;
         },
         [](const QString &item) {
             const QList<LessonFile::Row> rows = LessonEditor::instance().lvw->rows();
             return !rows.isEmpty() && rows.last().item == item &&
                    LessonEditor::instance().boolDirty;
         },
         [](const QStringList &items) {
             LessonCreator &f = LessonCreator::instance();
             f.Show();
             f.txtName->setText(kName);
             f.lvw->setRows(speechRows(items));
             return f.ValidateLesson() && f.SaveLesson() == LessonCreator::SaveResult::Saved;
         }},
    };
    return all;
}

const Kind &kindOf(const QString &word)
{
    for (const Kind &k : kinds())
        if (k.word == word)
            return k;
    qFatal("no kind %s", qPrintable(word));
}

// The boxes as the scripted dialogs do, with something done by "the other computer" while the
// first box of a title is open.
class MeanwhileDialogs : public ScriptedDialogs
{
public:
    QString title;
    std::function<void()> meanwhile;

    int MsgBox(const QString &prompt, int style, const QString &boxTitle) override
    {
        if (meanwhile && boxTitle == title)
            std::exchange(meanwhile, {})();
        return ScriptedDialogs::MsgBox(prompt, style, boxTitle);
    }
};

// One of two copies of the program saving one quiz in a tight loop, as an editor does: it holds
// the rows it read and writes them whole with one more at each save. Asked about the other's
// change, it says No and opens the file again (so nothing it confirmed as saved is ever written
// over); told that the other is saving, it tries again. Prints each row whose save it was told
// had succeeded, then the number of questions and of "being saved" boxes.
class RaceDialogs : public Dialogs
{
public:
    int questions = 0;
    int busy = 0;
    int MsgBox(const QString &, int, const QString &title) override
    {
        if (title == SaveOverCheck::busyTitle()) {
            ++busy;
            return vbRetry;
        }
        ++questions;
        return vbNo;
    }
    std::optional<QString> InputBox(const QString &, const QString &, const QString &,
                                    bool) override
    {
        return std::nullopt;
    }
};

int raceWriter(const QString &path, const QString &id, int saves, qint64 startAt)
{
    RaceDialogs dialogs;
    Dialogs::install(&dialogs);
    SaveOverCheck check(QStringLiteral("quiz"));
    QStringList rows;
    const auto open = [&] {
        check.note(path);
        rows = ListFile::readLines(path);
    };
    while (QDateTime::currentMSecsSinceEpoch() < startAt)
        QThread::msleep(1);
    open();
    QTextStream out(stdout);
    int failed = 0;
    for (int i = 0; i < saves; ++i) {
        QStringList mine = rows;
        mine << id + QString::number(i);
        try {
            if (check.save(path, QStringLiteral("race"),
                           [&](bool) { ListFile::writeRecords(path, mine); })) {
                rows = mine;
                out << mine.last() << '\n';
            } else {
                open();
            }
        } catch (const RuntimeError &e) {
            ++failed;
            QTextStream(stderr) << e.description() << '\n';
            open();
        }
    }
    out.flush();
    QTextStream(stderr) << "questions " << dialogs.questions << " busy " << dialogs.busy
                        << " failed " << failed << '\n';
    Dialogs::install(nullptr);
    return 0;
}

QByteArray pngBytes(QRgb colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The rows of the lesson a save is to write over the old one: new speech, a new picture of the
// old one's name and one more picture.
QList<LessonFile::Row> newRows(const QString &picture, const QString &extra)
{
    return {{"Speech", "Goodbye", {}}, {"Picture", picture, picture}, {"Picture", extra, extra}};
}

// A save of the lesson killed once its pictures are copied, before its file is written.
int killedLessonSave(const QString &file, const QString &picture, const QString &extra)
{
    LessonFile::setAfterCopiesHookForTests([] { ::raise(SIGKILL); });
    LessonFile::save(file, newRows(picture, extra), {}, LessonFile::CopyPolicy::Replace);
    return 0; // never reached
}

// The colour of save number n's picture, and the number a picture's colour tells.
QRgb colourOfSave(int n)
{
    return qRgb(n % 256, n / 256, 200);
}

int saveOfPicture(const QString &path)
{
    const QImage image(path);
    if (image.isNull())
        return -1;
    const QRgb c = image.pixel(0, 0);
    return qBlue(c) == 200 ? qRed(c) + 256 * qGreen(c) : -1;
}

// Saves the lesson again and again, as Create a Lesson saving over it does, each save with a
// speech row "save <n>" and a picture of save n's colour, until it is killed.
int lessonSavesInALoop(const QString &file, const QString &sourceFolder)
{
    const QString source = sourceFolder + QStringLiteral("/pic.png");
    // The saves are numbered on from the lesson's own, as an earlier run of this loop left
    // it: a later save is a higher number across the test's kills, whichever run made it.
    const int last = LessonFile::read(file).rows.first().item.section(u' ', 1).toInt();
    for (int n = last + 1;; ++n) {
        TestFiles::putBytes(source, pngBytes(colourOfSave(n)));
        LessonFile::save(
            file, {{"Speech", QStringLiteral("save %1").arg(n), {}}, {"Picture", source, source}},
            {}, LessonFile::CopyPolicy::Replace);
    }
}

} // namespace

class TestSharedSaves : public ScreenTest
{
    Q_OBJECT

    QString path(const Kind &k) const { return dir->filePath("data/" + k.folder + "/" + kName); }

    // The lesson kName opened in Edit Lesson, with a new picture (sun.png) added to it and not
    // yet saved.
    LessonEditor &editLessonAddingAPicture()
    {
        ListKinds::editor("Lesson")(kName);
        LessonEditor &f = LessonEditor::instance();
        const QString sun = dir->filePath("sun.png");
        TestFiles::putBytes(sun, pngBytes(qRgb(200, 200, 0)));
        env->files.answer(sun);
        f.addButtons.value("cmdAddPicture")->click();
        return f;
    }
    QStringList titles(const ScriptedDialogs &d) const
    {
        QStringList out;
        for (const ScriptedDialogs::Shown &s : d.shown())
            out << s.title;
        return out;
    }
    // A lock file as another save leaves it, dated ageSeconds ago (negative: ahead).
    static void putLock(const QString &lock, const QString &computer, const QString &boot,
                        qint64 process, int ageSeconds)
    {
        TestFiles::putBytes(lock, "Quorbel save lock\ncomputer=" + computer.toUtf8() +
                                      (boot.isNull() ? QByteArray() : "\nboot=" + boot.toUtf8()) +
                                      "\nprocess=" + QByteArray::number(process) + "\ntoken=1\n");
        if (ageSeconds) {
            const time_t when = time(nullptr) - ageSeconds;
            const utimbuf times{when, when};
            QVERIFY(utime(QFile::encodeName(lock).constData(), &times) == 0);
        }
    }

    // Delete a List, as the teacher uses it, on the list or lesson kName of a kind.
    void deleteOnScreen(const QString &word)
    {
        DeleteListScreen &d = DeleteListScreen::instance();
        d.strList = word;
        d.Show();
        const QList<QListWidgetItem *> found = d.File1->findItems(kName, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        d.File1->setCurrentItem(found.first());
        d.cmdDel->click();
    }

    const ScriptedDialogs::Shown *question(const ScriptedDialogs &d) const
    {
        for (const ScriptedDialogs::Shown &s : d.shown())
            if (s.title == kChangedTitle || s.title == kDeletedTitle)
                return &s;
        return nullptr;
    }

private Q_SLOTS:
    void init()
    {
        openStage("Lists");
        for (const Kind &k : kinds())
            QDir(dir->path()).mkpath("data/" + k.folder);
    }
    void cleanup()
    {
        Dialogs::install(&env->dialogs);
        closeStage([] {
            SpellingListEditor::unloadInstance();
            QuizEditor::unloadInstance();
            MathQuizEditor::unloadInstance();
            LessonEditor::unloadInstance();
            SpellingListCreator::unloadInstance();
            QuizCreator::unloadInstance();
            MathQuizCreator::unloadInstance();
            LessonCreator::unloadInstance();
            DeleteListScreen::unloadInstance();
            ListSelectScreen::unloadInstance();
            MaintenanceHub::unloadInstance();
            MainMenu::unloadInstance();
        });
    }

    // An editor opens the file; the other computer then changes it, deletes it, or leaves it;
    // the editor saves one more item. The question is asked exactly when the file is not what
    // the editor read; after Yes the next save asks nothing, after No it asks again.
    void editorSavesAfterAnotherComputer_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("other"); // "changed", "deleted" or "none"
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("after"); // the file's items after the save

        const QStringList ours{"5*6", "1+1"};
        const QStringList theirs{"5*6", "2*2"};
        for (const Kind &k : kinds()) {
            const QByteArray w = k.word.toLatin1();
            QTest::newRow(w + " untouched") << k.word << "none" << int(vbNo) << ours;
            QTest::newRow(w + " changed, Yes") << k.word << "changed" << int(vbYes) << ours;
            QTest::newRow(w + " changed, No") << k.word << "changed" << int(vbNo) << theirs;
            QTest::newRow(w + " deleted, Yes") << k.word << "deleted" << int(vbYes) << ours;
            QTest::newRow(w + " deleted, No")
                << k.word << "deleted" << int(vbNo) << QStringList{"<missing>"};
        }
    }
    void editorSavesAfterAnotherComputer()
    {
        QFETCH(QString, word);
        QFETCH(QString, other);
        QFETCH(int, answer);
        QFETCH(QStringList, after);
        const Kind &k = kindOf(word);
        const QString file = path(k);

        k.write(file, {"5*6"});
        ListKinds::editor(word)(kName);
        QVERIFY(env->dialogs.shown().isEmpty());
        if (other == "changed")
            k.write(file, {"5*6", "2*2"});
        else if (other == "deleted")
            QVERIFY(QFile::remove(file));

        env->dialogs.answerMsgBox(answer);
        const bool written = k.editorSaves("1+1");
        QCOMPARE(k.read(file), after);
        const ScriptedDialogs::Shown *asked = question(env->dialogs);
        if (other == "none") {
            QVERIFY(written);
            QCOMPARE(asked, nullptr);
        } else {
            QVERIFY(asked);
            QCOMPARE(asked->title, other == "deleted" ? kDeletedTitle : kChangedTitle);
            QVERIFY2(asked->prompt.contains("The " + k.noun + " \"wk\" has been " + other),
                     qPrintable(asked->prompt));
            QCOMPARE(asked->style & 0xF, int(vbYesNo));
            QVERIFY(asked->style & vbDefaultButton2); // Enter keeps the other's work
            QCOMPARE(written, answer == vbYes);
            // No: the screen keeps what the teacher typed, ready to be saved later.
            if (!written)
                QVERIFY(k.editorHolds("1+1"));
        }

        // The next save: nothing to ask once the file is ours; asked again after No.
        env->dialogs.clear();
        const bool again = k.editorSaves("7*8");
        QCOMPARE(question(env->dialogs) != nullptr, !written);
        if (written)
            QCOMPARE(k.read(file), after + QStringList{"7*8"});
        else
            QCOMPARE(k.read(file), after);
        QCOMPARE(again, written);
        QVERIFY(!env->programEnded());
    }

    // Correcting and deleting rewrite the whole file: the same question first, and No leaves
    // the other's file and the editor's row as they were.
    void editorRewriteAfterAnotherComputer()
    {
        const Kind &k = kindOf("Quiz");
        k.write(path(k), {"5*6", "6*7"});
        ListKinds::editor("Quiz")(kName);
        QuizEditor &f = QuizEditor::instance();
        k.write(path(k), {"5*6", "6*7", "2*2"});

        f.lvwList->setCurrentItem(f.lvwList->topLevelItem(0));
        env->dialogs.answerMsgBox(vbYes); // "Are you sure ..."
        env->dialogs.answerMsgBox(vbNo);  // ... and not over the other's change
        f.cmdDelete->click();
        QCOMPARE(titles(env->dialogs), (QStringList{"Quorbel", kChangedTitle}));
        QCOMPARE(f.lvwList->topLevelItemCount(), 2);
        QCOMPARE(k.read(path(k)), (QStringList{"5*6", "6*7", "2*2"}));

        env->dialogs.answerMsgBox(vbYes);
        env->dialogs.answerMsgBox(vbYes);
        f.cmdDelete->click();
        QCOMPARE(f.lvwList->topLevelItemCount(), 1);
        QCOMPARE(k.read(path(k)), QStringList{"6*7"});
    }

    // The other computer deleted the list and made a folder of its name. Yes to saving over it
    // in an editor writes nothing: the box says that folder is in the way (naming it) with OK
    // alone, and offers no end of the program; the screen keeps what the teacher typed. (The
    // creators tell a failed save in an OK box of their own.)
    void folderInTheListsPlace_data()
    {
        QTest::addColumn<QString>("word");
        for (const Kind &k : kinds())
            QTest::newRow(qPrintable(k.word)) << k.word;
    }
    void folderInTheListsPlace()
    {
        QFETCH(QString, word);
        const Kind &k = kindOf(word);
        const QString file = path(k);
        k.write(file, {"5*6"});
        ListKinds::editor(word)(kName);
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkdir(file));

        env->dialogs.answerMsgBox(vbYes); // save over what is there now
        QVERIFY(!k.editorSaves("1+1"));
        QVERIFY(QFileInfo(file).isDir());
        const QList<ScriptedDialogs::Shown> shown = env->dialogs.shown();
        QCOMPARE(shown.size(), 2);
        QVERIFY(question(env->dialogs));
        const ScriptedDialogs::Shown &told = shown.last();
        QCOMPARE(told.style & 0xF, int(vbOKOnly));
        QVERIFY2(told.prompt.startsWith("Your changes have not been saved. ") &&
                     told.prompt.contains("\"" + file +
                                          "\" is a folder, so no file can be saved "
                                          "in its place") &&
                     told.prompt.endsWith("Please move or rename that folder, then save again."),
                 qPrintable(told.prompt));
        QVERIFY(k.editorHolds("1+1"));
        QVERIFY(!env->programEnded());
    }

    // A folder stands where a creator would save its new list or lesson (made by hand, or by
    // another computer, named in any letter case): the creator says at once that this folder
    // is in the way, naming it, in an OK box; it asks nothing ("List Already Exists" would offer
    // to overwrite what cannot be overwritten) and writes nothing.
    void creatorMeetsAFolder_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("folder");
        for (const Kind &k : kinds()) {
            QTest::newRow(qPrintable(k.word)) << k.word << kName;
            QTest::newRow(qPrintable(k.word + " in capitals")) << k.word << kName.toUpper();
        }
    }
    void creatorMeetsAFolder()
    {
        QFETCH(QString, word);
        QFETCH(QString, folder);
        const Kind &k = kindOf(word);
        const QString there = dir->filePath("data/" + k.folder + "/" + folder);
        QVERIFY(QDir().mkpath(there + "/inside"));

        QVERIFY(!k.creatorSaves({"5*6"}));
        QCOMPARE(env->dialogs.shown().size(), 1);
        const ScriptedDialogs::Shown &told = env->dialogs.shown().first();
        QCOMPARE(told.style & 0xF, int(vbOKOnly));
        // The lesson creator refuses such a name as it validates it, in the same words.
        QCOMPARE(told.prompt, "Your changes have not been saved. \"" + there +
                                  "\" is a folder, so no file can be saved in its place. "
                                  "Please move or rename that folder, then save again.");
        QCOMPARE(QDir(there).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"inside"});
        QCOMPARE(QDir(dir->filePath("data/" + k.folder)).entryList(QDir::Files | QDir::Hidden),
                 QStringList{});
        QVERIFY(!env->programEnded());
    }

    // A creator asks "List Already Exists"; while the box is open the other computer saves the
    // list (or deletes it). Yes to overwriting what was there is no Yes to what is there now.
    void creatorAfterListAlreadyExists_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("after");
        for (const Kind &k : kinds()) {
            const QByteArray w = k.word.toLatin1();
            QTest::newRow(w + " changed, Yes")
                << k.word << "changed" << int(vbYes) << QStringList{"1+1"};
            QTest::newRow(w + " changed, No")
                << k.word << "changed" << int(vbNo) << QStringList{"5*6", "2*2"};
            // Deleted meanwhile: written as a new one is, with no question (nothing is lost).
            QTest::newRow(w + " deleted") << k.word << "deleted" << int(vbNo) << QStringList{"1+1"};
            QTest::newRow(w + " untouched") << k.word << "none" << int(vbNo) << QStringList{"1+1"};
        }
    }
    void creatorAfterListAlreadyExists()
    {
        QFETCH(QString, word);
        QFETCH(QString, other);
        QFETCH(int, answer);
        QFETCH(QStringList, after);
        const Kind &k = kindOf(word);
        const QString file = path(k);
        k.write(file, {"5*6"});

        MeanwhileDialogs dialogs;
        dialogs.title = kExistsTitle;
        if (other == "changed")
            dialogs.meanwhile = [&] { k.write(file, {"5*6", "2*2"}); };
        else if (other == "deleted")
            dialogs.meanwhile = [&] { QFile::remove(file); };
        Dialogs::install(&dialogs);
        dialogs.answerMsgBox(vbYes); // overwrite what is there
        dialogs.answerMsgBox(answer);
        const bool written = k.creatorSaves({"1+1"});

        QCOMPARE(k.read(file), after);
        QCOMPARE(written, other != "changed" || answer == vbYes);
        const QStringList shown = titles(dialogs);
        QCOMPARE(shown.value(0), kExistsTitle);
        QCOMPARE(question(dialogs) != nullptr, other == "changed");
    }

    // A creator saves a new list, the other computer changes or deletes it, and the creator
    // saves again. The lists' creators ask "List Already Exists" at every save of an existing
    // list, the author's own included, and the lesson creator none once its name is locked:
    // the change is asked about all the same, after that question. A list deleted since is
    // written again with no question: the screen holds all of it, so nothing is lost.
    void creatorSavesAgain_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("asked");
        for (const Kind &k : kinds()) {
            const QByteArray w = k.word.toLatin1();
            const QStringList exists =
                k.word == "Lesson" ? QStringList() : QStringList{kExistsTitle};
            const QStringList ours{"5*6", "1+1"};
            QTest::newRow(w + " untouched") << k.word << "none" << int(vbNo) << ours << exists;
            QTest::newRow(w + " changed, No")
                << k.word << "changed" << int(vbNo) << QStringList{"2*2"}
                << exists + QStringList{kChangedTitle};
            QTest::newRow(w + " changed, Yes")
                << k.word << "changed" << int(vbYes) << ours << exists + QStringList{kChangedTitle};
            QTest::newRow(w + " deleted")
                << k.word << "deleted" << int(vbNo) << ours << QStringList();
        }
    }
    void creatorSavesAgain()
    {
        QFETCH(QString, word);
        QFETCH(QString, other);
        QFETCH(int, answer);
        QFETCH(QStringList, after);
        QFETCH(QStringList, asked);
        const Kind &k = kindOf(word);
        const QString file = path(k);

        QVERIFY(k.creatorSaves({"5*6"}));
        QCOMPARE(k.read(file), QStringList{"5*6"});
        if (other == "changed")
            k.write(file, {"2*2"});
        else if (other == "deleted")
            QVERIFY(QFile::remove(file));

        env->dialogs.clear();
        if (asked.value(0) == kExistsTitle)
            env->dialogs.answerMsgBox(vbYes);
        env->dialogs.answerMsgBox(answer);
        const bool written = k.creatorSaves({"5*6", "1+1"});
        QCOMPARE(k.read(file), after);
        QCOMPARE(written, other != "changed" || answer == vbYes);
        QStringList shown;
        for (const ScriptedDialogs::Shown &b : env->dialogs.shown()) {
            if (b.title != "Quorbel")
                shown << b.title;
            if (b.title == kChangedTitle || b.title == kDeletedTitle)
                QVERIFY2(b.prompt.contains("since you saved it"), qPrintable(b.prompt));
        }
        QCOMPARE(shown, asked);
    }

    // After the teacher's own save, the next question says so: the file was noted as this
    // screen wrote it, not as it was opened.
    void editorAsksSinceItsOwnSave_data()
    {
        QTest::addColumn<QString>("word");
        for (const Kind &k : kinds())
            QTest::newRow(k.word.toLatin1()) << k.word;
    }
    void editorAsksSinceItsOwnSave()
    {
        QFETCH(QString, word);
        const Kind &k = kindOf(word);
        k.write(path(k), {"5*6"});
        ListKinds::editor(word)(kName);
        QVERIFY(k.editorSaves("1+1"));
        QCOMPARE(question(env->dialogs), nullptr);
        k.write(path(k), {"2*2"});
        env->dialogs.clear();
        env->dialogs.answerMsgBox(vbNo);
        QVERIFY(!k.editorSaves("7*8"));
        const ScriptedDialogs::Shown *asked = question(env->dialogs);
        QVERIFY(asked);
        QVERIFY2(asked->prompt.contains("changed by someone else (perhaps on another computer) "
                                        "since you saved it."),
                 qPrintable(asked->prompt));
        QCOMPARE(k.read(path(k)), QStringList{"2*2"});
    }

    // Another save holds the lock beside the file: a copy on another computer (named in the
    // box) or a second copy on this one. Cancel writes nothing and keeps the teacher's change;
    // Retry once that save is done writes it. A lock whose holder was killed is taken over
    // with no box: a process of this computer in this boot that has ended, or a lock whose age
    // by the folder's clock is past the bound either way (one dated ahead of it by more than
    // the bound was made by a computer whose clock runs ahead, and must not shut the file until
    // that date). A clone of this computer (its name, another boot) and a lock of an earlier
    // version (no boot) are judged by age alone: their process numbers mean nothing here.
    void anotherSaveHoldsTheLock_data()
    {
        QTest::addColumn<QString>("computer");
        QTest::addColumn<QString>("boot"); // null: a lock that names no boot
        QTest::addColumn<qint64>("process");
        QTest::addColumn<int>("ageSeconds"); // negative: dated ahead
        QTest::addColumn<int>("answer");     // to the "being saved" box; 0 when none is shown
        QTest::addColumn<QString>("named");
        // This computer's clock less the folder's (the file server's): a lock's age is told
        // by the folder's clock alone, so a computer whose clock is wrong neither takes a live
        // lock nor is kept out by a stale one.
        QTest::addColumn<qint64>("clockOffset");

        // A process that has ended: its number is free.
        QProcess done;
        done.start("true");
        const qint64 endedPid = done.processId();
        done.waitForFinished();
        const QString here = SaveLock::computer();
        const QString boot = SaveLock::boot();
        const QString otherBoot = QString(boot).replace(0, 1, boot.startsWith('0') ? "1" : "0");
        const QString asHere = "on the computer \"" + here + "\"";
        constexpr int years = -10 * 365 * 24 * 3600;
        QTest::newRow("another computer, Cancel")
            << "Classroom-7" << boot << qint64(4242) << 0 << int(vbCancel)
            << "on the computer \"Classroom-7\"" << qint64(0);
        QTest::newRow("another computer, Retry once it is done")
            << "Classroom-7" << boot << qint64(4242) << 0 << int(vbRetry)
            << "on the computer \"Classroom-7\"" << qint64(0);
        QTest::newRow("another copy on this computer, Cancel")
            << here << boot << qint64(getppid()) << 0 << int(vbCancel)
            << "by another copy of Quorbel on this computer" << qint64(0);
        QTest::newRow("another computer, not renewed for 40 s")
            << "Classroom-7" << boot << qint64(4242) << 40 << 0 << "" << qint64(0);
        QTest::newRow("this boot, its process ended")
            << here << boot << endedPid << 0 << 0 << "" << qint64(0);
        QTest::newRow("another computer, dated 10 s ahead, Cancel")
            << "Classroom-7" << otherBoot << qint64(4242) << -10 << int(vbCancel)
            << "on the computer \"Classroom-7\"" << qint64(0);
        QTest::newRow("another computer, dated a minute ahead")
            << "Classroom-7" << otherBoot << qint64(4242) << -60 << 0 << "" << qint64(0);
        QTest::newRow("another computer, dated years ahead")
            << "Classroom-7" << otherBoot << qint64(4242) << years << 0 << "" << qint64(0);
        QTest::newRow("this computer's name, another boot, process number ended here, Cancel")
            << here << otherBoot << endedPid << 0 << int(vbCancel) << asHere << qint64(0);
        QTest::newRow("this computer's name, another boot, not renewed for 40 s")
            << here << otherBoot << endedPid << 40 << 0 << "" << qint64(0);
        QTest::newRow("earlier version's lock, no boot, process ended, Cancel")
            << here << QString() << endedPid << 0 << int(vbCancel) << asHere << qint64(0);
        QTest::newRow("earlier version's lock, no boot, not renewed for 40 s")
            << here << QString() << endedPid << 40 << 0 << "" << qint64(0);
        constexpr qint64 minute = 60;
        constexpr qint64 tenYears = 10LL * 365 * 24 * 3600;
        QTest::newRow("another computer, fresh, this computer's clock two minutes ahead, Cancel")
            << "Classroom-7" << otherBoot << qint64(4242) << 0 << int(vbCancel)
            << "on the computer \"Classroom-7\"" << 2 * minute;
        QTest::newRow("another computer, fresh, this computer's clock two minutes behind, Cancel")
            << "Classroom-7" << otherBoot << qint64(4242) << 0 << int(vbCancel)
            << "on the computer \"Classroom-7\"" << -2 * minute;
        QTest::newRow("another computer, fresh, this computer's clock years behind, Cancel")
            << "Classroom-7" << otherBoot << qint64(4242) << 0 << int(vbCancel)
            << "on the computer \"Classroom-7\"" << -tenYears;
        QTest::newRow("another computer, not renewed for 40 s, this computer's clock a minute "
                      "behind")
            << "Classroom-7" << otherBoot << qint64(4242) << 40 << 0 << "" << -minute;
        QTest::newRow("another computer, dated a minute ahead, this computer's clock as far "
                      "ahead")
            << "Classroom-7" << otherBoot << qint64(4242) << -60 << 0 << "" << minute;
        QTest::newRow("another computer, dated years ahead, this computer's clock as far ahead")
            << "Classroom-7" << otherBoot << qint64(4242) << years << 0 << "" << -qint64(years);
    }
    void anotherSaveHoldsTheLock()
    {
        QFETCH(QString, computer);
        QFETCH(QString, boot);
        QFETCH(qint64, process);
        QFETCH(int, ageSeconds);
        QFETCH(int, answer);
        QFETCH(QString, named);
        QFETCH(qint64, clockOffset);
        SaveLock::setClockOffsetForTests(clockOffset);
        const auto rightClock = qScopeGuard([] { SaveLock::setClockOffsetForTests(0); });
        const Kind &k = kindOf("Quiz");
        const QString file = path(k);
        k.write(file, {"5*6"});
        ListKinds::editor("Quiz")(kName);

        const QString lock = dir->filePath("data/QList/" + SaveLock::lockName(kName));
        putLock(lock, computer, boot, process, ageSeconds);
        MeanwhileDialogs dialogs;
        dialogs.title = SaveOverCheck::busyTitle();
        if (answer == vbRetry)
            dialogs.meanwhile = [&] { QFile::remove(lock); }; // the other save ends
        Dialogs::install(&dialogs);
        if (answer)
            dialogs.answerMsgBox(answer);
        const bool written = k.editorSaves("1+1");

        const bool busy = answer != 0;
        QCOMPARE(titles(dialogs).contains(SaveOverCheck::busyTitle()), busy);
        if (busy) {
            const QString prompt = dialogs.shown().first().prompt;
            QVERIFY2(prompt.contains("The quiz \"wk\" is being saved " + named + " at"),
                     qPrintable(prompt));
            QCOMPARE(dialogs.shown().first().style & 0xF, int(vbRetryCancel));
        }
        QCOMPARE(question(dialogs), nullptr);
        QCOMPARE(written, answer != vbCancel);
        QCOMPARE(k.read(file), written ? QStringList({"5*6", "1+1"}) : QStringList{"5*6"});
        if (!written) {
            QVERIFY(k.editorHolds("1+1"));
            QVERIFY(QFile::exists(lock)); // the other's lock is left to it
        } else {
            QVERIFY(!QFile::exists(lock));
        }
    }

    // A delete holds the lock a save holds. While another copy saves the list or lesson, the
    // delete waits and says so: Cancel keeps it, Retry once that save is done deletes it (a
    // lesson with its folder). A lock left by a killed save, however far ahead its date, does
    // not keep the delete out.
    void deleteWaitsForASave_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<int>("answer"); // to the "being saved" box; 0 when none is shown
        for (const char *word : {"Quiz", "Lesson"}) {
            const QByteArray w(word);
            const QString kind = QString::fromLatin1(w);
            QTest::newRow(w + ", another computer saving, Cancel") << kind << 0 << int(vbCancel);
            QTest::newRow(w + ", another computer saving, Retry once it is done")
                << kind << 0 << int(vbRetry);
            QTest::newRow(w + ", a killed save's lock dated years ahead")
                << kind << -10 * 365 * 24 * 3600 << 0;
        }
    }
    void deleteWaitsForASave()
    {
        QFETCH(QString, word);
        QFETCH(int, ageSeconds);
        QFETCH(int, answer);
        const Kind &k = kindOf(word);
        const QString file = path(k);
        const QString folder = dir->filePath("data/Lessons/L" + kName);
        k.write(file, {"5*6"});
        if (word == "Lesson")
            TestFiles::putBytes(folder + "/moon.png", pngBytes(qRgb(1, 2, 3)));
        const QString lock = dir->filePath("data/" + k.folder + "/" + SaveLock::lockName(kName));
        putLock(lock, "Classroom-7", SaveLock::boot(), 4242, ageSeconds);

        MeanwhileDialogs dialogs;
        dialogs.title = SaveOverCheck::busyTitle();
        if (answer == vbRetry)
            dialogs.meanwhile = [&] { QFile::remove(lock); }; // the other save ends
        Dialogs::install(&dialogs);
        dialogs.answerMsgBox(vbYes); // "Are you sure ..."
        if (answer)
            dialogs.answerMsgBox(answer);
        deleteOnScreen(word);

        const bool deleted = answer != vbCancel;
        QCOMPARE(QFile::exists(file), !deleted);
        if (word == "Lesson")
            QCOMPARE(QFile::exists(folder + "/moon.png"), !deleted);
        QCOMPARE(titles(dialogs).contains(SaveOverCheck::busyTitle()), answer != 0);
        if (answer) {
            const ScriptedDialogs::Shown &busy = dialogs.shown().at(1);
            QCOMPARE(busy.prompt, "The " + k.noun +
                                      " \"wk\" is being saved on the computer \"Classroom-7\" at "
                                      "this moment.\n\nClick Retry to delete it once that save is "
                                      "done, or Cancel to keep it.");
            QCOMPARE(busy.style & 0xF, int(vbRetryCancel));
        }
        QCOMPARE(QFile::exists(lock), answer == vbCancel); // the other's lock is left to it
        QVERIFY(!env->programEnded());
    }

    // Delete Lesson pressed on a second copy while Edit Lesson saves, after its copies and
    // before its lesson file: the delete waits for the save's lock rather than landing in the
    // middle (which left the lesson without its folder while the save said it had saved).
    // Deleted afterwards, the lesson is gone whole, and the editor's next save asks before it
    // makes it again.
    void deleteDuringALessonSave()
    {
        const Kind &k = kindOf("Lesson");
        const QString file = path(k);
        const QString folder = dir->filePath("data/Lessons/L" + kName);
        k.write(file, {"Hello"});
        LessonEditor &f = editLessonAddingAPicture();

        bool deleteTried = false;
        LessonFile::setAfterCopiesHookForTests([&] {
            LessonFile::setAfterCopiesHookForTests({});
            deleteTried = true;
            env->dialogs.answerMsgBox(vbYes);    // "Are you sure ..."
            env->dialogs.answerMsgBox(vbCancel); // told that the lesson is being saved
            deleteOnScreen("Lesson");
        });
        const auto restore = qScopeGuard([] { LessonFile::setAfterCopiesHookForTests({}); });
        f.cmdSave->click();
        QVERIFY(deleteTried);
        QCOMPARE(titles(env->dialogs),
                 (QStringList{"Confirm Delete", SaveOverCheck::busyTitle(), "Quorbel"}));
        QVERIFY2(env->dialogs.shown().at(1).prompt.contains(
                     "is being saved by another copy of Quorbel on this computer"),
                 qPrintable(env->dialogs.shown().at(1).prompt));
        QCOMPARE(env->dialogs.shown().last().prompt, LessonEditor::savedMessage());
        QCOMPARE(LessonFile::read(file).rows.size(), 2);
        QVERIFY(QFile::exists(folder + "/sun.png"));

        // The delete once the save is done: the lesson goes whole.
        env->dialogs.clear();
        env->dialogs.answerMsgBox(vbYes);
        deleteOnScreen("Lesson");
        QVERIFY(!QFile::exists(file));
        QVERIFY(!QFile::exists(folder));
        QCOMPARE(titles(env->dialogs), QStringList{"Confirm Delete"});

        // The editor still open on the first copy asks before making it again.
        env->dialogs.clear();
        env->dialogs.answerMsgBox(vbNo);
        f.txtSpeech->setPlainText("More");
        f.addButtons.value("cmdAddSpeech")->click();
        f.cmdSave->click();
        QCOMPARE(titles(env->dialogs), QStringList{kDeletedTitle});
        QVERIFY(!QFile::exists(file));
        QVERIFY(!QFile::exists(folder));
        QVERIFY(f.boolDirty);
    }

    // Two copies of the program save one quiz in a tight loop through the real save path, each
    // in a process of its own. Every save a copy was told had succeeded is in the file at the
    // end: when one copy's save lands between the other's check and its write, the other is
    // asked (or waits for the lock), never overwrites it unseen. QUORBEL_RACE_SAVES sets the
    // saves of each copy (the figure of 1,000 is measured so, by hand).
    void twoCopiesSavingAtOnceLoseNothing()
    {
        const int saves = qEnvironmentVariableIsSet("QUORBEL_RACE_SAVES")
                              ? qEnvironmentVariableIntValue("QUORBEL_RACE_SAVES")
                              : 150;
        const QString file = dir->filePath("data/QList/race");
        TestFiles::putBytes(file, "start\r\n");
        const qint64 startAt = QDateTime::currentMSecsSinceEpoch() + 700;
        QList<QProcess *> copies;
        for (const QString id : {QStringLiteral("A"), QStringLiteral("B")}) {
            auto *p = new QProcess(this);
            p->start(QCoreApplication::applicationFilePath(),
                     {"--race-writer", file, id, QString::number(saves), QString::number(startAt)});
            copies << p;
        }
        QStringList saved;
        for (QProcess *p : copies) {
            QVERIFY(p->waitForFinished(300000));
            QCOMPARE(p->exitCode(), 0);
            saved << QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
            qInfo().noquote() << QString::fromUtf8(p->readAllStandardError()).trimmed();
        }
        const QStringList final = ListFile::readLines(file);
        QStringList lost;
        for (const QString &row : saved)
            if (!final.contains(row))
                lost << row;
        qInfo() << 2 * saves << "saves," << saved.size() << "told saved," << lost.size()
                << "lost in silence";
        QCOMPARE(lost, QStringList());
        QVERIFY(!saved.isEmpty());
        // Neither the locks nor the temporary files of the saves are left behind.
        QCOMPARE(
            QDir(dir->filePath("data/QList")).entryList(QDir::Files | QDir::Hidden | QDir::System),
            QStringList{"race"});
    }

    // A lesson deleted on another computer goes with its folder of pictures and clips. The
    // question says which of the lesson's files cannot come back (a file picked again in this
    // visit is copied anew, so it is not among them); Yes saves the lesson with those rows,
    // the teacher having been told, and No writes nothing.
    void lessonDeletedWithItsFolder_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes") << int(vbYes);
        QTest::newRow("No") << int(vbNo);
    }
    void lessonDeletedWithItsFolder()
    {
        QFETCH(int, answer);
        const QString file = dir->filePath("data/Lessons/" + kName);
        const QString folder = dir->filePath("data/Lessons/L" + kName);
        QVERIFY(QDir().mkpath(folder));
        for (const char *name : {"Night Sky.bmp", "moon.png", "orbit.mpg"})
            TestFiles::putBytes(folder + "/" + name, pngBytes(qRgb(1, 2, 3)));
        LessonFile::save(file,
                         {{"Speech", "Hello", {}},
                          {"Picture", "Night Sky.bmp", {}},
                          {"Picture", "moon.png", {}},
                          {"Video/Audio", "orbit.mpg", {}}},
                         {}, LessonFile::CopyPolicy::Replace);
        LessonEditor &f = editLessonAddingAPicture();

        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QFile::remove(file));
        env->dialogs.answerMsgBox(answer);
        f.cmdSave->click();

        const ScriptedDialogs::Shown *asked = question(env->dialogs);
        QVERIFY(asked);
        QCOMPARE(asked->title, kDeletedTitle);
        QVERIFY2(asked->prompt.contains("Its folder of pictures, documents and clips went with "
                                        "it: 3 files that its rows show cannot come back: "
                                        "\"Night Sky.bmp\", \"moon.png\" and \"orbit.mpg\". "
                                        "The rows that show them will not play"),
                 qPrintable(asked->prompt));
        QVERIFY(!asked->prompt.contains("sun.png"));
        if (answer == vbYes) {
            QCOMPARE(LessonFile::read(file).rows.size(), 5);
            QVERIFY(QFile::exists(folder + "/sun.png"));
            QVERIFY(!f.boolDirty);
        } else {
            QVERIFY(!QFile::exists(file));
            QVERIFY(!QFile::exists(folder));
            QVERIFY(f.boolDirty);
        }
    }

    // Create a Lesson with two pictures of one name from different folders keeps both: the
    // later one is copied under a name of its own, and its row shows that name. The same file
    // picked twice, or the same bytes from two folders, is one file of the lesson. Saved
    // again, the lesson keeps the same names.
    void sameNamePicturesAreBothKept_data()
    {
        QTest::addColumn<QStringList>("picked");   // "folder/name:colour"
        QTest::addColumn<QStringList>("stored");   // the rows' names in the lesson
        QTest::addColumn<QStringList>("inFolder"); // "name:colour"
        QTest::newRow("two folders, two pictures")
            << QStringList{"a/pic.png:1", "b/pic.png:2"} << QStringList{"pic.png", "pic (2).png"}
            << QStringList{"pic (2).png:2", "pic.png:1"};
        QTest::newRow("names a letter case apart")
            << QStringList{"a/pic.png:1", "b/PIC.png:2", "c/Pic.png:3"}
            << QStringList{"pic.png", "PIC (2).png", "Pic (3).png"}
            << QStringList{"PIC (2).png:2", "Pic (3).png:3", "pic.png:1"};
        QTest::newRow("a taken name is passed over")
            << QStringList{"a/pic.png:1", "b/pic (2).png:2", "c/pic.png:3"}
            << QStringList{"pic.png", "pic (2).png", "pic (3).png"}
            << QStringList{"pic (2).png:2", "pic (3).png:3", "pic.png:1"};
        QTest::newRow("the same bytes in two folders")
            << QStringList{"a/pic.png:1", "b/pic.png:1"} << QStringList{"pic.png", "pic.png"}
            << QStringList{"pic.png:1"};
        QTest::newRow("the same file twice")
            << QStringList{"a/pic.png:1", "a/pic.png:1"} << QStringList{"pic.png", "pic.png"}
            << QStringList{"pic.png:1"};
    }
    void sameNamePicturesAreBothKept()
    {
        QFETCH(QStringList, picked);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, inFolder);
        const QString file = dir->filePath("data/Lessons/" + kName);
        const QString folder = dir->filePath("data/Lessons/L" + kName);
        const auto colour = [](const QString &n) { return pngBytes(qRgb(n.toInt() * 60, 0, 0)); };
        LessonCreator &f = LessonCreator::instance();
        f.Show();
        f.txtName->setText(kName);
        QStringList sources;
        for (const QString &p : picked) {
            const QString source = dir->filePath("pick/" + p.section(':', 0, 0));
            QVERIFY(QDir().mkpath(QFileInfo(source).absolutePath()));
            TestFiles::putBytes(source, colour(p.section(':', 1)));
            sources << source;
            env->files.answer(source);
            f.addButtons.value("cmdAddPicture")->click();
        }
        for (int round = 0; round < 2; ++round) {
            QVERIFY(f.ValidateLesson());
            QCOMPARE(f.SaveLesson(), LessonCreator::SaveResult::Saved);
            QStringList items;
            for (const LessonFile::Row &r : LessonFile::read(file).rows)
                items << r.item;
            QCOMPARE(items, stored);
            QStringList held;
            for (const QString &n : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                held << n;
            QStringList expected;
            for (const QString &e : inFolder)
                expected << e.section(':', 0, 0);
            QCOMPARE(held, expected);
            for (const QString &e : inFolder)
                QCOMPARE(TestFiles::fileBytes(folder + "/" + e.section(':', 0, 0)),
                         colour(e.section(':', 1)));
            // A row copied under a name of its own shows that name; the others show the file
            // picked.
            for (int i = 0; i < picked.size(); ++i) {
                const QString shown = f.lvw->topLevelItem(i)->text(1);
                const bool own = stored.at(i) != LessonFile::bareFileName(sources.at(i));
                QCOMPARE(shown, own ? stored.at(i) : sources.at(i));
            }
        }
        QVERIFY(env->dialogs.shown().isEmpty());
    }

    // A lesson save that fails after its pictures are copied (the lesson file cannot be
    // written), or is killed there, leaves the old lesson whole: its file byte for byte, the
    // old picture of the same name and no new file in its folder. What a killed save left
    // under temporary names goes with the sweep once the menu is up.
    void failedLessonSaveLeavesTheOldLesson_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("the lesson file cannot be written") << false;
        QTest::newRow("killed after its copies") << true;
    }
    void failedLessonSaveLeavesTheOldLesson()
    {
        QFETCH(bool, killed);
        const QString file = dir->filePath("data/Lessons/" + kName);
        const QString folder = dir->filePath("data/Lessons/L" + kName);
        const QByteArray oldPicture = pngBytes(qRgb(0, 0, 255));
        QVERIFY(QDir().mkpath(dir->filePath("old")));
        QVERIFY(QDir().mkpath(dir->filePath("new")));
        TestFiles::putBytes(dir->filePath("old/pic.png"), oldPicture);
        LessonFile::save(file,
                         {{"Speech", "Hello", {}},
                          {"Picture", dir->filePath("old/pic.png"), dir->filePath("old/pic.png")}},
                         {}, LessonFile::CopyPolicy::Replace);
        const QByteArray oldLesson = TestFiles::fileBytes(file);
        const QString newPicture = dir->filePath("new/pic.png");
        const QString extra = dir->filePath("new/extra.png");
        TestFiles::putBytes(newPicture, pngBytes(qRgb(255, 0, 0)));
        TestFiles::putBytes(extra, pngBytes(qRgb(0, 255, 0)));

        if (killed) {
            QProcess save;
            save.start(QCoreApplication::applicationFilePath(),
                       {"--killed-lesson-save", file, newPicture, extra});
            QVERIFY(save.waitForFinished(120000));
            QCOMPARE(save.exitStatus(), QProcess::CrashExit);
        } else {
            SafeWrite::setFaultForTests([&](const QString &real) { return real == file; });
            const auto restore = qScopeGuard([] { SafeWrite::setFaultForTests({}); });
            bool copied = false;
            LessonFile::setAfterCopiesHookForTests(
                [&] { copied = QDir(folder).entryList(QDir::Files | QDir::Hidden).size() == 3; });
            const auto unhook = qScopeGuard([] { LessonFile::setAfterCopiesHookForTests({}); });
            QString said;
            try {
                LessonFile::save(file, newRows(newPicture, extra), {},
                                 LessonFile::CopyPolicy::Replace);
            } catch (const RuntimeError &e) {
                said = e.description();
            }
            QVERIFY(copied);
            QVERIFY2(said.contains("was not saved"), qPrintable(said));
        }
        QCOMPARE(TestFiles::fileBytes(file), oldLesson);
        QCOMPARE(TestFiles::fileBytes(folder + "/pic.png"), oldPicture);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"pic.png"});
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), killed ? 3 : 1);
        ListKinds::removeLeftovers();
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"pic.png"});
    }

    // A lesson saved over and over is killed at random moments: the lesson file always reads
    // whole, and its folder never holds a picture newer than the lesson file (the picture of
    // the save that was cut short, beside the file of the save before it). The picture may be
    // the one before when the kill came between the lesson file's rename and the picture's.
    // What the kills left under temporary names goes with the sweep.
    void killedAtRandomMomentsNeverShowsANewerPicture()
    {
        const QString file = dir->filePath("data/Lessons/" + kName);
        const QString folder = dir->filePath("data/Lessons/L" + kName);
        const QString source = dir->filePath("source");
        QVERIFY(QDir().mkpath(source));
        TestFiles::putBytes(source + "/pic.png", pngBytes(colourOfSave(0)));
        LessonFile::save(
            file, {{"Speech", "save 0", {}}, {"Picture", source + "/pic.png", source + "/pic.png"}},
            {}, LessonFile::CopyPolicy::Replace);
        int behind = 0;
        for (int kill = 0; kill < 20; ++kill) {
            QProcess saves;
            saves.start(QCoreApplication::applicationFilePath(),
                        {"--lesson-saves-in-a-loop", file, source});
            QVERIFY(saves.waitForStarted(60000));
            // Past the program's start, into its saves (a few milliseconds each).
            QThread::msleep(150 + QRandomGenerator::global()->bounded(250));
            saves.kill();
            QVERIFY(saves.waitForFinished(60000));
            const LessonFile::Contents lesson = LessonFile::read(file);
            QCOMPARE(lesson.rows.size(), 2);
            const int fileSave = lesson.rows.first().item.section(' ', 1).toInt();
            const int pictureSave = saveOfPicture(folder + "/pic.png");
            QVERIFY2(pictureSave >= 0 && pictureSave <= fileSave,
                     qPrintable(QStringLiteral("kill %1: the lesson file of save %2, its picture "
                                               "of save %3")
                                    .arg(kill)
                                    .arg(fileSave)
                                    .arg(pictureSave)));
            behind += pictureSave < fileSave;
        }
        qInfo() << "20 kills," << behind << "left the picture of the save before";
        ListKinds::removeLeftovers();
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"pic.png"});
    }

    // An Edit Lesson save whose lesson file is written but whose new picture cannot be put in
    // its folder (something took the picture's name meanwhile) says so; the lesson file it
    // wrote is its own, so the next save asks nothing about someone else's change.
    void pictureNotPutInPlaceIsNoOneElsesChange()
    {
        const Kind &k = kindOf("Lesson");
        const QString file = path(k);
        const QString folder = dir->filePath("data/Lessons/L" + kName);
        k.write(file, {"Hello"});
        LessonEditor &f = editLessonAddingAPicture();
        // A folder of the picture's name, made once the copy is made: the rename cannot replace
        // it.
        LessonFile::setAfterCopiesHookForTests([&] {
            LessonFile::setAfterCopiesHookForTests({});
            QVERIFY(QDir().mkpath(folder + "/sun.png/inside"));
        });
        const auto restore = qScopeGuard([] { LessonFile::setAfterCopiesHookForTests({}); });
        f.cmdSave->click();
        QCOMPARE(env->dialogs.shown().size(), 1);
        QVERIFY2(env->dialogs.shown().first().prompt.contains(
                     "was saved, but a file it shows could not be put in its folder"),
                 qPrintable(env->dialogs.shown().first().prompt));
        QCOMPARE(LessonFile::read(file).rows.size(), 2);

        env->dialogs.clear();
        QVERIFY(QDir(folder + "/sun.png").removeRecursively());
        f.txtSpeech->setPlainText("More");
        f.addButtons.value("cmdAddSpeech")->click();
        f.cmdSave->click();
        QCOMPARE(titles(env->dialogs), QStringList{"Quorbel"});
        QCOMPARE(env->dialogs.shown().first().prompt, LessonEditor::savedMessage());
        QCOMPARE(LessonFile::read(file).rows.size(), 3);
    }

    // Edit Lesson keeps the lesson folder's file when a newly picked picture has its name
    // (another computer may have saved its own picture of that name meanwhile, and the teacher
    // answered Yes). When the picked file is not the one kept, the teacher is told, once.
    void sameNamePictureKeepsTheFoldersFile_data()
    {
        QTest::addColumn<bool>("different");
        QTest::addColumn<bool>("otherComputer");
        QTest::newRow("a different sun.png") << true << false;
        QTest::newRow("the same sun.png") << false << false;
        QTest::newRow("another computer saved its sun.png meanwhile, Yes") << true << true;
    }
    void sameNamePictureKeepsTheFoldersFile()
    {
        QFETCH(bool, different);
        QFETCH(bool, otherComputer);
        const QString file = dir->filePath("data/Lessons/" + kName);
        const QString folder = dir->filePath("data/Lessons/L" + kName);
        QVERIFY(QDir().mkpath(folder));
        const QByteArray kept = pngBytes(qRgb(0, 0, 255));
        const QByteArray picked = different ? pngBytes(qRgb(255, 0, 0)) : kept;
        if (!otherComputer)
            TestFiles::putBytes(folder + "/sun.png", kept);
        LessonFile::save(file, {{"Speech", "Hello", {}}}, {}, LessonFile::CopyPolicy::Replace);
        ListKinds::editor("Lesson")(kName);
        LessonEditor &f = LessonEditor::instance();
        QVERIFY(QDir().mkpath(dir->filePath("mine")));
        TestFiles::putBytes(dir->filePath("mine/sun.png"), picked);
        env->files.answer(dir->filePath("mine/sun.png"));
        f.addButtons.value("cmdAddPicture")->click();
        if (otherComputer) {
            TestFiles::putBytes(folder + "/sun.png", kept);
            LessonFile::save(file, {{"Speech", "Hello", {}}, {"Picture", "sun.png", {}}}, {},
                             LessonFile::CopyPolicy::Replace);
            env->dialogs.answerMsgBox(vbYes);
        }
        f.cmdSave->click();

        QCOMPARE(TestFiles::fileBytes(folder + "/sun.png"), kept);
        QCOMPARE(question(env->dialogs) != nullptr, otherComputer);
        const QString said = env->dialogs.shown().last().prompt;
        QVERIFY2(said.startsWith(LessonEditor::savedMessage()), qPrintable(said));
        QCOMPARE(said.contains("The lesson's folder already held a file named \"sun.png\", "
                               "which is not the one you picked: the lesson keeps the folder's "
                               "file."),
                 different);
        // Said once: the next save keeps the same file and says only that it saved.
        env->dialogs.clear();
        f.txtSpeech->setPlainText("More");
        f.addButtons.value("cmdAddSpeech")->click();
        f.cmdSave->click();
        QCOMPARE(env->dialogs.prompts(), QStringList{LessonEditor::savedMessage()});
    }
};

int main(int argc, char **argv)
{
    // A copy of the race, started by twoCopiesSavingAtOnceLoseNothing.
    if (argc == 6 && qstrcmp(argv[1], "--race-writer") == 0) {
        QCoreApplication app(argc, argv);
        return raceWriter(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          atoi(argv[4]), QByteArray(argv[5]).toLongLong());
    }
    if (argc == 5 && qstrcmp(argv[1], "--killed-lesson-save") == 0) {
        QCoreApplication app(argc, argv);
        return killedLessonSave(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                QString::fromLocal8Bit(argv[4]));
    }
    if (argc == 4 && qstrcmp(argv[1], "--lesson-saves-in-a-loop") == 0) {
        QCoreApplication app(argc, argv);
        return lessonSavesInALoop(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestSharedSaves tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_sharedsaves.moc"
