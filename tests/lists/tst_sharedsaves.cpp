// Two computers sharing one data folder save one list or lesson in turn. Every editor and
// creator notices when the file was changed or deleted by someone else since this screen read
// it (or last saved it, or asked whether to overwrite it) and asks before saving over it: Yes
// writes this screen's version whole, No writes nothing and keeps the screen's changes, so the
// file keeps the other's version whole. A file no one else touched is saved without a question.

#include "support/ScreenTest.h"
#include "support/TestFiles.h"

#include "core/Common.h"
#include "lessons/LessonCreator.h"
#include "lessons/LessonEditor.h"
#include "lessons/LessonFile.h"
#include "lessons/LessonRowList.h"
#include "lists/ListKinds.h"
#include "lists/ListSelectScreen.h"
#include "lists/MaintenanceHub.h"
#include "lists/SpellingListCreator.h"
#include "lists/SpellingListEditor.h"
#include "menu/MainMenu.h"
#include "platform/ui/GraphicalButton.h"
#include "quizzes/MathQuizCreator.h"
#include "quizzes/MathQuizEditor.h"
#include "quizzes/MathQuizFile.h"
#include "quizzes/QuizCreator.h"
#include "quizzes/QuizEditor.h"
#include "quizzes/QuizRows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <utility>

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

} // namespace

class TestSharedSaves : public ScreenTest
{
    Q_OBJECT

    QString path(const Kind &k) const { return dir->filePath("data/" + k.folder + "/" + kName); }

    QStringList titles(const ScriptedDialogs &d) const
    {
        QStringList out;
        for (const ScriptedDialogs::Shown &s : d.shown())
            out << s.title;
        return out;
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
            QTest::newRow(w + " deleted, No")
                << k.word << "deleted" << int(vbNo) << QStringList{"<missing>"};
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
        QCOMPARE(written, other == "none" || answer == vbYes);
        const QStringList shown = titles(dialogs);
        QCOMPARE(shown.value(0), kExistsTitle);
        QCOMPARE(question(dialogs) != nullptr, other != "none");
    }

    // A creator saves a new list, the other computer changes or deletes it, and the creator
    // saves again. The lists' creators ask "List Already Exists" at every save of an existing
    // list, the author's own included, and the lesson creator none once its name is locked:
    // the change is asked about all the same, after that question.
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
            QTest::newRow(w + " deleted, No")
                << k.word << "deleted" << int(vbNo) << QStringList{"<missing>"}
                << QStringList{kDeletedTitle};
            QTest::newRow(w + " deleted, Yes")
                << k.word << "deleted" << int(vbYes) << ours << QStringList{kDeletedTitle};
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
        QCOMPARE(written, other == "none" || answer == vbYes);
        QStringList shown;
        for (const ScriptedDialogs::Shown &b : env->dialogs.shown()) {
            if (b.title != "Quorbel")
                shown << b.title;
            if (b.title == kChangedTitle || b.title == kDeletedTitle)
                QVERIFY2(b.prompt.contains("since you saved it"), qPrintable(b.prompt));
        }
        QCOMPARE(shown, asked);
    }
};

QTEST_MAIN(TestSharedSaves)
#include "tst_sharedsaves.moc"
