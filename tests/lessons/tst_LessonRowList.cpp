/*
 * Checks LessonRowList, the row list of the lesson creation and editing screens. The Host fixture
 * builds the list inside a window with its speech, web and action inputs, and counts the list's
 * changed signal. Most tests follow the same steps: fill rows with Host::fill, set a selection
 * with Host::select, then drive Add, DeleteRow, DblClick, MouseDown, BookMark or a menu action.
 * They then compare the rows, the selection and the signal count, plus the prompts and file-box
 * filters that TestEnv records. Row-dialog tests queue their callback with whenDialogOpens before
 * calling DblClick, so the callback runs while the dialog is up. init empties
 * Common::strClickSound before each test, so a test can tell whether its command recorded a click.
 */
#include "core/Common.h"
#include "lessons/AnimationTable.h"
#include "lessons/LessonRowDialog.h"
#include "lessons/LessonRowList.h"
#include "platform/files/TextFile.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using Screen = LessonRowList::Screen;
// Registers the enums with QMetaType so QTest::addColumn and QFETCH can carry Screen and FileKind
// values in the data-driven tables below.
Q_DECLARE_METATYPE(LessonRowList::Screen)
Q_DECLARE_METATYPE(LessonRowList::FileKind)

namespace {

// A lesson screen's row list with its three inputs.
struct Host
{
    // The initialiser list runs in the order the fields are declared below, not the order written
    // here. window comes first so it can parent every widget, and spy comes after list so it
    // connects to a list that already exists. Reordering the fields would break both.
    explicit Host(Screen screen)
        : list(new LessonRowList(screen, &window))
        , speech(new QPlainTextEdit(&window))
        , web(new QLineEdit(&window))
        , action(new QComboBox(&window))
        , spy(list, &LessonRowList::changed)
    {
        // Filling the box gives it the animation table's entries, which later tests find by their
        // shown text, such as "Wave - waves".
        AnimationTable::fill(action);
        list->bindInputs(speech, web, action);
        // A fixed geometry gives each row a stable visualItemRect, which the pop-up menu,
        // cut-and-paste and bookmark tests use to click at row centres.
        list->setGeometry(0, 0, 600, 300);
        window.resize(640, 480);
    }
    QWidget window;
    // Owned by window through the Qt parent, like the three inputs, so all are deleted with the
    // Host.
    LessonRowList *list;
    QPlainTextEdit *speech;
    QLineEdit *web;
    QComboBox *action;
    // Counts emissions of LessonRowList::changed; fill clears it so each test counts only what its
    // own command emitted.
    QSignalSpy spy;

    // Rows "Speech" / "r1" ... "rN", marked as loaded from a lesson (last row selected).
    void fill(int n)
    {
        // Each row gets the label "Speech", the item "r" plus its 1-based position, and an empty
        // source, the same form rows read from a lesson have; n of 0 gives an empty list.
        QList<LessonFile::Row> rows;
        for (int i = 1; i <= n; ++i)
            rows << LessonFile::Row{"Speech", QString("r%1").arg(i), {}};
        list->setRows(rows);
        // Cleared after setRows so the count starts at zero for the command under test, whatever
        // setRows itself emitted.
        spy.clear();
    }
    // Selects the listed positions (none: no selection).
    void select(const QList<int> &positions)
    {
        // Both the selection and the current item are cleared, so an empty list of positions gives
        // the "none selected" case used in the data tables.
        list->clearSelection();
        list->setCurrentItem(nullptr);
        // Positions are 1-based as in selectedRows. Each call adds to the selection, so {2, 3}
        // leaves two rows selected, as refusals later confirms.
        for (int p : positions)
            list->selectRow(p, false);
    }
    // Joins label and item with ":" so a whole row compares as one string; a Clear Fact row with
    // an empty item reads "Clear Fact:".
    QStringList texts() const
    {
        QStringList out;
        for (const LessonFile::Row &r : list->rows())
            out << r.label + ":" + r.item;
        return out;
    }
    // Items only, for tests where every label is Speech and only the order of r1..rN matters.
    QStringList items() const
    {
        QStringList out;
        for (const LessonFile::Row &r : list->rows())
            out << r.item;
        return out;
    }
};

// Runs f on the row dialog once it is on the stage (the double click waits in it).
void whenDialogOpens(std::function<void(LessonRowDialog &)> f)
{
    // attempt holds a shared pointer to itself, so each retry can queue the same function again
    // after whenDialogOpens has returned.
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [f, attempt] {
        // The timer shots run from the event loop that keeps turning while DblClick waits, so this
        // check sees the dialog while it is open; f is called once, on the first try that finds it
        // visible.
        LessonRowDialog *dlg = LessonRowDialog::loaded();
        if (dlg && dlg->isVisible())
            f(*dlg);
        else
            QTimer::singleShot(5, *attempt);
    };
    // A zero delay defers the first try until control returns to an event loop, which is after the
    // caller has moved on to DblClick.
    QTimer::singleShot(0, *attempt);
}

// Builds the more-than-one-row refusal text. For example, several("Add Picture", "picture") reads
// "...then click the Add Picture button again. The picture will be added after the row you have
// selected."
QString several(const QString &button, const QString &thing)
{
    return "You have selected more than one row - please select a single row then click the " +
           button + " button again. The " + thing +
           " will be added after the row you have selected.";
}

} // namespace

// Qt Test class. Each private slot is a test, a slot ending in _data feeds rows to the test of the
// same name, and init runs before every test and every data row.
class tst_LessonRowList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Starts each test with no click recorded, so a non-empty strClickSound afterwards means the
    // command under test played one.
    void init() { Common::strClickSound.clear(); }

    // Where an add puts its row and what is selected afterwards.
    void insertionAndSelection_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("selectedAfter");
        // Empty list: the speech row becomes row 1 and is selected, and the typed "hello" becomes
        // its item.
        QTest::newRow("empty list")
            << 0 << QList<int>{} << "cmdAddSpeech" << QStringList{"Speech:hello"} << 1;
        // Trace: row 2 of 5 is selected, so the Clear Fact row goes in at position 3 and r3..r5
        // move down to 4..6. The selection then goes to the last row, 6, not to the new row.
        QTest::newRow("row 2 of 5: after it, last row selected")
            << 5 << QList<int>{2} << "cmdClear" << QStringList{"Speech:r1",   "Speech:r2",
                                                               "Clear Fact:", "Speech:r3",
                                                               "Speech:r4",   "Speech:r5"}
            << 6;
        // With three rows and none selected, the Pause row that cmdHide adds goes first, and the
        // selection ends on the last of the four rows.
        QTest::newRow("rows but none selected: the top")
            << 3 << QList<int>{} << "cmdHide"
            << QStringList{"Pause:", "Speech:r1", "Speech:r2", "Speech:r3"} << 4;
        // Row 2 of 2 selected: the web row goes after it at position 3, and the address is stored
        // without the spaces typed around it.
        QTest::newRow("last row selected: the end")
            << 2 << QList<int>{2} << "cmdAddWeb"
            << QStringList{"Speech:r1", "Speech:r2", "Web:www.example.org"} << 3;
    }
    void insertionAndSelection()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, selected);
        QFETCH(QString, member);
        QFETCH(QStringList, expected);
        QFETCH(int, selectedAfter);
        // TestEnv records every message box shown (dialogs) and every file box asked for (files),
        // and lets the test give their answers.
        TestEnv env;
        Host h(Screen::Creation);
        h.fill(rows);
        h.select(selected);
        // Both inputs are filled on every row, so the checks below can show that only the input of
        // the added kind is emptied.
        h.speech->setPlainText("hello");
        // Spaces around the address check that web adds store it trimmed, as the last data row
        // expects.
        h.web->setText("  www.example.org ");
        // Add returns true only when a row was added.
        QVERIFY(h.list->Add(member));
        QCOMPARE(h.texts(), expected);
        QCOMPARE(h.list->selectedRows(), QList<int>{selectedAfter});
        // One successful add emits changed exactly once.
        QCOMPARE(h.spy.count(), 1);
        // None of these adds shows a message box.
        QVERIFY(env.dialogs.shown().isEmpty());
        // The input a row was taken from is emptied; the others keep theirs.
        QCOMPARE(h.speech->toPlainText().isEmpty(), member == "cmdAddSpeech");
        QCOMPARE(h.web->text().isEmpty(), member == "cmdAddWeb");
    }

    // Every refusal shows its message and leaves rows, selection, input and the changed
    // flag alone; members with a click sound play it first all the same.
    void refusals_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("click");
        // Short names keep the data rows below on few lines.
        const Screen C = Screen::Creation;
        const Screen E = Screen::Editing;
        // A single selected row, so the refusals of these rows come from the text, not the
        // selection.
        const QList<int> one{2};
        // Two selected rows, which every "several" case needs to bring up the more-than-one-row
        // message.
        const QList<int> two{2, 3};
        const QString speech = "Please type in some speech to add.";
        const QString text = "Please type in some text to add.";
        const QString tilde = "Your text cannot contain the ~ character.";
        // Text made of spaces counts as blank, like empty text.
        QTest::newRow("speech blank") << C << "cmdAddSpeech"
                                      << "   " << one << speech << false;
        QTest::newRow("spoken fact blank") << E << "cmdAddSpokenFact"
                                           << "" << one << text << false;
        // cmdReference reads the speech input on both screens, but its blank message says "speech"
        // on creation and "text" on editing.
        QTest::newRow("reference blank, creation") << C << "cmdReference"
                                                   << " " << one << speech << false;
        QTest::newRow("reference blank, editing") << E << "cmdReference"
                                                  << " " << one << text << false;
        QTest::newRow("voiceover blank") << E << "cmdAddVoiceover"
                                         << "" << one << text << false;
        QTest::newRow("unspoken fact ~") << C << "cmdUnspokenFact"
                                         << "a~b" << one << tilde << false;
        // The expected text is taken from TextFile::cannotEncodeDescription for the same
        // character, so the check follows that function's wording.
        QTest::newRow("a character the lesson cannot hold")
            << E << "cmdAddSpeech"
            << "snow \u2603" << one << TextFile::cannotEncodeDescription("\u2603") << false;
        // The escape \a is U+0007; the message names the character by its code point.
        QTest::newRow("a pasted BEL in speech")
            << C << "cmdAddSpeech"
            << "ding\a dong" << one
            << "The text holds a control character (U+0007), which cannot be saved. Please "
               "take it out."
            << false;
        // \x1b is U+001B; for web rows the message says "web address" where speech says "text".
        QTest::newRow("a pasted ESC in a web address")
            << E << "cmdAddWeb"
            << "www.example.org/\x1b" << one
            << "The web address holds a control character (U+001B), which cannot be saved. "
               "Please take it out."
            << false;
        QTest::newRow("web blank")
            << E << "cmdAddWeb"
            << "  " << one << "Please type in a website address to add." << false;
        QTest::newRow("web ~") << C << "cmdAddWeb"
                               << "www.a~b.org" << one << tilde << false;
        // The action box has no entry chosen here, and the text column plays no part for actions.
        QTest::newRow("no action chosen")
            << C << "cmdAddAction"
            << "" << one
            << "Please select an action by clicking on the down arrow at the right of the "
               "action box."
            << false;
        // On the creation screen "Speech" is capitalised in both places, so the message is written
        // out in full; the editing row builds it with several.
        QTest::newRow("several: speech, creation")
            << C << "cmdAddSpeech"
            << "hi" << two
            << "You have selected more than one row - please select a single row then click "
               "the Add as Speech button again. The Speech will be added after the row you "
               "have selected."
            << false;
        QTest::newRow("several: speech, editing")
            << E << "cmdAddSpeech"
            << "hi" << two << several("Add as Speech", "speech") << false;
        QTest::newRow("several: voiceover")
            << C << "cmdAddVoiceover"
            << "hi" << two << several("Add as Voiceover", "voiceover") << false;
        QTest::newRow("several: unspoken fact")
            << E << "cmdUnspokenFact"
            << "hi" << two << several("Add as Unspoken Fact", "fact") << false;
        // Web and action rows share the "Add to List" button name.
        QTest::newRow("several: web") << C << "cmdAddWeb"
                                      << "w" << two << several("Add to List", "website") << false;
        QTest::newRow("several: action") << E << "cmdAddAction"
                                         << "" << two << several("Add to List", "action") << false;
        // The click column: picture, background and the clear-picture and clear-background
        // commands click before the selection check, so the click is recorded even when the add is
        // refused.
        QTest::newRow("several: picture") << E << "cmdAddPicture"
                                          << "" << two << several("Add Picture", "picture") << true;
        QTest::newRow("several: background")
            << C << "cmdAddBackground"
            << "" << two << several("Add Background", "background") << true;
        // Video, Clear Fact and the summary click only on the creation screen; the editing video
        // message also differs, with "Add Video/Audio" and "new video/audio".
        QTest::newRow("several: video, creation")
            << C << "cmdAddVideo"
            << "" << two << several("Add video/audio", "video/audio") << true;
        QTest::newRow("several: video, editing")
            << E << "cmdAddVideo"
            << "" << two << several("Add Video/Audio", "new video/audio") << false;
        QTest::newRow("several: clear fact, creation")
            << C << "cmdClear"
            << "" << two << several("Clear Fact", "new row") << true;
        QTest::newRow("several: clear fact, editing")
            << E << "cmdClear"
            << "" << two << several("Clear Fact", "new row") << false;
        QTest::newRow("several: clear picture")
            << E << "cmdClearPicture"
            << "" << two << several("Clear Picture", "new row") << true;
        QTest::newRow("several: clear background")
            << C << "cmdClearBackground"
            << "" << two << several("Clear Background", "new row") << true;
        // The summary command is cmdSummarise on creation and cmdFactSummary on editing; both give
        // the same message.
        QTest::newRow("several: summary, creation")
            << C << "cmdSummarise"
            << "" << two << several("Add Fact Summary", "summary") << true;
        QTest::newRow("several: summary, editing")
            << E << "cmdFactSummary"
            << "" << two << several("Add Fact Summary", "summary") << false;
        // cmdHide is the member that adds a Pause row, as insertionAndSelection also shows.
        QTest::newRow("several: pause") << C << "cmdHide"
                                        << "" << two << several("Add Pause", "pause") << true;
    }
    void refusals()
    {
        QFETCH(Screen, screen);
        QFETCH(QString, member);
        QFETCH(QString, text);
        QFETCH(QList<int>, selected);
        QFETCH(QString, message);
        QFETCH(bool, click);
        TestEnv env;
        Host h(screen);
        // Five rows, so the two-row selection {2, 3} lies inside the list.
        h.fill(5);
        h.select(selected);
        // Both inputs get the case's text, so whichever input the member reads holds it.
        h.speech->setPlainText(text);
        h.web->setText(text);
        // Snapshot of every row as label:item, compared after the refusal to show nothing moved.
        const QStringList before = h.texts();
        QVERIFY(!h.list->Add(member));
        // Exactly one prompt is shown, and it carries the expected message.
        QCOMPARE(env.dialogs.prompts(), QStringList{message});
        QCOMPARE(h.texts(), before);
        // The selection is kept as it was, two-row selections included.
        QCOMPARE(h.list->selectedRows(), selected);
        QCOMPARE(h.spy.count(), 0);
        QCOMPARE(h.speech->toPlainText(), text);
        QCOMPARE(h.web->text(), text);
        // The data's click column decides whether a click must have been recorded.
        QCOMPARE(!Common::strClickSound.isEmpty(), click);
        QVERIFY(env.files.filters().isEmpty()); // no file box behind a refusal
    }

    // Only spaces are trimmed from a text; line breaks are kept as the lesson stores them.
    void textIsTrimmedOfSpacesOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("blanks around") << "  Hello there  "
                                       << "Hello there";
        // "\n\n" is not blank under this rule: the line breaks survive trimming, and each \n is
        // stored as \r\n.
        QTest::newRow("line breaks only") << "\n\n"
                                          << "\r\n\r\n";
        // The outer spaces go, and the inner \n becomes \r\n.
        QTest::newRow("two lines") << " one\ntwo "
                                   << "one\r\ntwo";
        // A leading tab is kept, so trimming removes spaces only, not all whitespace.
        QTest::newRow("tab stays") << "\tindented"
                                   << "\tindented";
    }
    void textIsTrimmedOfSpacesOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TestEnv env;
        // The list starts empty, so the reference row lands at position 1.
        Host h(Screen::Editing);
        h.speech->setPlainText(typed);
        QVERIFY(h.list->Add("cmdReference"));
        // cmdReference gives the label "Reference" and stores the speech input's text as the item.
        QCOMPARE(h.list->row(1).label, QString("Reference"));
        QCOMPARE(h.list->row(1).item, stored);
    }

    // "Wave - waves" gives the row "Action" / "Wave", and nothing is chosen afterwards.
    void actionAddStoresTheName()
    {
        TestEnv env;
        Host h(Screen::Creation);
        // Entries are picked by their full shown text; only the part before " - ", here "Wave",
        // goes into the row.
        h.action->setCurrentIndex(h.action->findText("Wave - waves"));
        QVERIFY(h.list->Add("cmdAddAction"));
        QCOMPARE(h.texts(), QStringList{"Action:Wave"});
        // -1 means the box shows no choice after the add.
        QCOMPARE(h.action->currentIndex(), -1);
        QCOMPARE(h.spy.count(), 1);
    }

    // Add Picture/Doc tells a document from a picture by the file's name, in any letter case;
    // each file command asks with its own filter.
    void documentOrPictureByName_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("label");
        QTest::addColumn<LessonRowList::FileKind>("filter");
        using F = LessonRowList::FileKind;
        // Each row gives the path the file box answers, the label the new row should get, and the
        // filter kind the box must be asked with.
        QTest::newRow("gif") << "cmdAddPicture"
                             << "/home/t/cat.gif"
                             << "Picture" << F::PictureOrDocument;
        // A name ending in .txt, .text or .rtf, in any letter case, gives a Document row.
        QTest::newRow("txt") << "cmdAddPicture"
                             << "/home/t/notes.txt"
                             << "Document" << F::PictureOrDocument;
        QTest::newRow("upper-case TXT") << "cmdAddPicture"
                                        << "/home/t/NOTES.TXT"
                                        << "Document" << F::PictureOrDocument;
        QTest::newRow("text") << "cmdAddPicture"
                              << "/home/t/a.text"
                              << "Document" << F::PictureOrDocument;
        QTest::newRow("Rtf") << "cmdAddPicture"
                             << "/home/t/a.Rtf"
                             << "Document" << F::PictureOrDocument;
        // .doc is not in the Pictures/Docs filter (see pictureFiltersListTodaysPictures), but a
        // typed .doc name still gives a Document row.
        QTest::newRow("typed doc") << "cmdAddPicture"
                                   << "/home/t/a.doc"
                                   << "Document" << F::PictureOrDocument;
        // Only the last ending counts: a.txt.bmp is a Picture.
        QTest::newRow("txt inside the name") << "cmdAddPicture"
                                             << "/home/t/a.txt.bmp"
                                             << "Picture" << F::PictureOrDocument;
        QTest::newRow("background") << "cmdAddBackground"
                                    << "/home/t/sky.jpg"
                                    << "Background" << F::Background;
        // A Background row keeps its label whatever the ending; only the Picture/Doc command tells
        // documents apart.
        QTest::newRow("a document as background") << "cmdAddBackground"
                                                  << "/home/t/n.txt"
                                                  << "Background" << F::Background;
        QTest::newRow("video") << "cmdAddVideo"
                               << "/home/t/clip.MPG"
                               << "Video/Audio" << F::VideoOrAudio;
        // The box's answer has spaces around it; the row stores it trimmed.
        QTest::newRow("blanks around the name") << "cmdAddVideo"
                                                << " /home/t/c.wav "
                                                << "Video/Audio" << F::VideoOrAudio;
    }
    void documentOrPictureByName()
    {
        QFETCH(QString, member);
        QFETCH(QString, chosen);
        QFETCH(QString, label);
        QFETCH(LessonRowList::FileKind, filter);
        TestEnv env;
        Host h(Screen::Creation);
        // One row, which fill leaves selected, so the new row goes at position 2.
        h.fill(1);
        // Queues the path the next file box returns.
        env.files.answer(chosen);
        QVERIFY(h.list->Add(member));
        // Exactly one file box was asked for, with the filter of this case's kind.
        QCOMPARE(env.files.filters(), QStringList{LessonRowList::filter(filter)});
        QCOMPARE(h.list->row(2).label, label);
        QCOMPARE(h.list->row(2).item, chosen.trimmed());
        // A file picked here is copied into the lesson folder when the lesson is saved.
        QCOMPARE(h.list->row(2).source, chosen.trimmed());
        // The new row, 2, is also the last row, and the selection rests on it.
        QCOMPARE(h.list->selectedRows(), QList<int>{2});
        QCOMPARE(h.spy.count(), 1);
        // Each file command records a click when it succeeds.
        QVERIFY(!Common::strClickSound.isEmpty());
    }

    // A cancelled file box adds nothing and says nothing; a file whose name holds "~" could
    // never be stored, so it is refused with a message.
    void fileChoiceCancelledOrRefused()
    {
        TestEnv env;
        Host h(Screen::Editing);
        h.fill(2);
        // nullopt answers the file box as cancelled.
        env.files.answer(std::nullopt);
        QVERIFY(!h.list->Add("cmdAddPicture"));
        QCOMPARE(h.list->rowCount(), 2);
        // Cancelling is silent: no message box.
        QVERIFY(env.dialogs.shown().isEmpty());
        env.files.answer("/home/t/old~1.gif");
        QVERIFY(!h.list->Add("cmdAddBackground"));
        // A "~" in the file's own name gives the tilde-file message, not the text message.
        QCOMPARE(env.dialogs.prompts(), QStringList{LessonRowList::tildeFileMessage()});
        QCOMPARE(h.list->rowCount(), 2);
        // Neither the cancel nor the tilde refusal emitted changed.
        QCOMPARE(h.spy.count(), 0);
        // Clears the recorded prompts, so the next check sees only the message that follows.
        env.dialogs.clear();
        // A name with a character the lesson text cannot encode is refused with TextFile's
        // description.
        env.files.answer("/home/t/\u2744.gif");
        QVERIFY(!h.list->Add("cmdAddPicture"));
        QCOMPARE(env.dialogs.prompts(), QStringList{TextFile::cannotEncodeDescription("\u2744")});
        // A "~" in a folder of the path is no part of the stored name.
        env.files.answer("/home/~t/fine.gif");
        // Only the bare name is checked, so this add succeeds, and the full path becomes the item.
        QVERIFY(h.list->Add("cmdAddPicture"));
        QCOMPARE(h.list->row(3).item, QString("/home/~t/fine.gif"));
        // A playlist names other files, which would not go with the lesson: refused when it
        // is picked, in any letter case.
        for (const char *playlist : {"/home/t/songs.ASX", "/home/t/s.wax", "/home/t/all.m3u"}) {
            env.dialogs.clear();
            // Each playlist name in turn is given to the video file box.
            env.files.answer(QString::fromLatin1(playlist));
            QVERIFY(!h.list->Add("cmdAddVideo"));
            // The message is built from the bare file name, which LessonFile::bareFileName takes
            // from the picked path.
            QCOMPARE(env.dialogs.prompts(),
                     QStringList{LessonRowList::playlistMessage(
                         LessonFile::bareFileName(QString::fromLatin1(playlist)))});
            // Still three rows: the two filled plus the picture added above; no playlist was
            // added.
            QCOMPARE(h.list->rowCount(), 3);
        }
    }

    // A Windows metafile cannot be shown: picking one as a picture or a background says so at
    // once and adds nothing, whether its ending or its bytes tell; a document is never looked
    // into.
    void metafileRefusedWhenPicked_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("refused");
        // wmf holds the four bytes given in hex followed by 40 zero bytes; a picture file holding
        // them is refused whatever its name.
        const QByteArray wmf = QByteArray::fromHex("d7cdc69a") + QByteArray(40, '\0');
        // png holds the eight bytes given in hex followed by 40 zero bytes; picture files with
        // these bytes are accepted.
        const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a") + QByteArray(40, '\0');
        QTest::newRow("wmf picture") << "cmdAddPicture"
                                     << "chart.wmf" << wmf << true;
        // Empty bytes mean no file is written, so this refusal comes from the ending alone, in
        // upper case, for a file that does not exist.
        QTest::newRow("EMF background, any case") << "cmdAddBackground"
                                                  << "Sky.EMF" << QByteArray() << true;
        // A .png name with the wmf bytes is refused, which shows that the contents are read and
        // not only the name.
        QTest::newRow("a metafile named as a png") << "cmdAddPicture"
                                                   << "chart.png" << wmf << true;
        QTest::newRow("a png") << "cmdAddPicture"
                               << "class.png" << png << false;
        QTest::newRow("a jpeg background") << "cmdAddBackground"
                                           << "sky.jpeg" << png << false;
        // An .rtf name holding the wmf bytes is still added, as a Document.
        QTest::newRow("a document with such bytes") << "cmdAddPicture"
                                                    << "notes.rtf" << wmf << false;
    }
    void metafileRefusedWhenPicked()
    {
        QFETCH(QString, member);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, refused);
        TestEnv env;
        Host h(Screen::Editing);
        h.fill(1);
        // The folder and its files are removed when dir goes out of scope at the end of the test.
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // No bytes: leave the file unwritten and test the name alone.
        if (!bytes.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // f is closed when it leaves scope at the brace, so the bytes are on disk before Add
            // reads them.
            f.write(bytes);
        }
        env.files.answer(path);
        // Add succeeds exactly when the case is not refused.
        QCOMPARE(h.list->Add(member), !refused);
        QCOMPARE(env.dialogs.prompts(),
                 refused ? QStringList{LessonRowList::metafileMessage(name)} : QStringList{});
        // One filled row, plus the new one when accepted.
        QCOMPARE(h.list->rowCount(), refused ? 1 : 2);
        QCOMPARE(h.spy.count(), refused ? 0 : 1);
    }

    // A picked picture, document, background or clip that is a symbolic link is refused when it
    // is picked, said as a link this program does not follow, and nothing is added.
    void linkRefusedWhenPicked_data()
    {
        QTest::addColumn<QString>("member");
        QTest::newRow("picture") << "cmdAddPicture";
        QTest::newRow("background") << "cmdAddBackground";
    }
    void linkRefusedWhenPicked()
    {
        QFETCH(QString, member);
        TestEnv env;
        Host h(Screen::Creation);
        h.fill(1);
        QTemporaryDir dir;
        // The link's target is a real file holding the png bytes, so only the link itself can
        // cause the refusal.
        QFile f(dir.filePath("real.png"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromHex("89504e470d0a1a0a"));
        // Closed before the link is made and the file is picked.
        f.close();
        // The picked path is a link named sun.png that points at real.png.
        QVERIFY(QFile::link(dir.filePath("real.png"), dir.filePath("sun.png")));
        env.files.answer(dir.filePath("sun.png"));
        QVERIFY(!h.list->Add(member));
        // The message names the link, sun.png, not its target.
        QCOMPARE(env.dialogs.prompts(), QStringList{LessonRowList::linkMessage("sun.png")});
        QVERIFY(env.dialogs.prompts().first().contains("symbolic link, which this program does "
                                                       "not follow"));
        // Only the filled row remains.
        QCOMPARE(h.list->rowCount(), 1);
        QCOMPARE(h.spy.count(), 0);
    }

    // The picture boxes list today's pictures (PNG, JPEG under all its endings) and keep
    // every older kind; the shown text lists what the box matches.
    void pictureFiltersListTodaysPictures_data()
    {
        QTest::addColumn<LessonRowList::FileKind>("kind");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("notListed");
        // Older endings that both picture filters must keep, including the metafile endings that
        // are refused later, when the file is picked.
        const QStringList older{"a.bmp", "a.gif", "a.jpg", "a.dib",
                                "a.wmf", "a.emf", "a.ico", "a.cur"};
        // Mixed-case names check that matching ignores letter case.
        const QStringList today{"class.png", "Photo.JPEG", "scan.jpe", "HOLIDAY.JPG", "x.Png"};
        const QStringList documents{"a.txt", "a.text", "a.rtf"};
        // Pictures/Docs matches pictures and the three document endings. It rejects .doc and .mp3,
        // a bare "png" with no dot, and a name whose last ending is not .png.
        QTest::newRow("picture or document")
            << LessonRowList::FileKind::PictureOrDocument << "Pictures/Docs"
            << older + today + documents << QStringList{"a.doc", "a.mp3", "png", "a.png.bak"};
        // The Background filter holds the same pictures but no documents.
        QTest::newRow("background") << LessonRowList::FileKind::Background << "Pictures"
                                    << older + today << documents + QStringList{"a.doc"};
    }
    void pictureFiltersListTodaysPictures()
    {
        QFETCH(LessonRowList::FileKind, kind);
        QFETCH(QString, shown);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, notListed);
        // The filter string as handed to the file box.
        const QString filter = LessonRowList::filter(kind);
        for (const QString &name : listed)
            QVERIFY2(FileDialogs::matches(filter, name), qPrintable(name));
        for (const QString &name : notListed)
            QVERIFY2(!FileDialogs::matches(filter, name), qPrintable(name));
        // The shown part names the same patterns the box matches.
        const QStringList patterns = FileDialogs::patterns(filter);
        // The filter has the form shown + "(" + patterns + ")|" + patterns, with ";" between
        // patterns in both halves, for example "Pictures(*.bmp;...)|*.bmp;...".
        QCOMPARE(filter, shown + "(" + patterns.join(';') + ")|" + patterns.join(';'));
    }

    // The file boxes' filters, and their patterns matching names in any letter case.
    void filters()
    {
        const QString video = LessonRowList::filter(LessonRowList::FileKind::VideoOrAudio);
        // 28 patterns, the count checked below. .asx, .wax and .m3u are listed here, yet
        // fileChoiceCancelledOrRefused shows them refused as playlists once picked.
        const QString list = "*.asf;*.asx;*.avi;*.wav;*.wax;*.wma;*.wm;*.wmv;*.m3u;*.mp2v;*.mpg;"
                             "*.mpeg;*.m1v;*.mp2;*.mp3;*.mpa;*.mpe;*.mpv2;*.mid;*.midi;*.rmi;*.qt;"
                             "*.aif;*.aifc;*.aiff;*.mov;*.au;*.snd";
        QCOMPARE(video, "Video and Audio(" + list + ")|" + list);
        QCOMPARE(FileDialogs::patterns(video).size(), 28);

        const QString pictures = LessonRowList::filter(LessonRowList::FileKind::Background);
        // Upper and mixed case both match the .jpg pattern.
        QVERIFY(FileDialogs::matches(pictures, "HOLIDAY.JPG"));
        QVERIFY(FileDialogs::matches(pictures, "holiday.Jpg"));
        QVERIFY(!FileDialogs::matches(pictures, "notes.txt"));
        QVERIFY(FileDialogs::matches(video, "Song.MP3"));
        // Qt's box is given patterns that match in any letter case.
        const QString qt = FileDialogs::qtFilter(pictures);
        // The Qt form keeps the shown name with its ";" list.
        QVERIFY2(qt.startsWith("Pictures(*.bmp;"), qPrintable(qt));
        // Each letter of a pattern becomes a bracket pair, so "*.cur" is written "*.[cC][uU][rR]";
        // it is the last pattern and closes the second list.
        QVERIFY2(qt.endsWith("*.[cC][uU][rR])"), qPrintable(qt));
        // After a space comes a second parenthesised list, with its bracketed patterns separated
        // by spaces.
        QVERIFY(qt.contains(" (*.[bB][mM][pP] *.[gG][iI][fF] "));
    }

    // Delete on both screens: the one-row rule, the question, the rows and selection after.
    void deleteRow_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("prompts");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QList<int>>("selectedAfter");
        // The creation screen asks without "the selected"; the editing screen includes it.
        const QString creationAsk = "Are you sure you want to delete Speech from the list?";
        const QString editingAsk =
            "Are you sure you want to delete the selected Speech from the list?";
        const QString oneRow = "Only one row can be deleted at a time. Please select a single "
                               "row then click the Delete button again.";
        // Yes on row 2 of 5 removes r2, and the selection moves to the new last row, 4.
        QTest::newRow("row 2 of 5, Yes")
            << Screen::Creation << 5 << QList<int>{2} << int(vbYes) << QStringList{creationAsk}
            << QStringList{"r1", "r3", "r4", "r5"} << QList<int>{4};
        // No keeps all five rows, and row 2 stays selected.
        QTest::newRow("row 2 of 5, No")
            << Screen::Editing << 5 << QList<int>{2} << int(vbNo) << QStringList{editingAsk}
            << QStringList{"r1", "r2", "r3", "r4", "r5"} << QList<int>{2};
        // Two selected rows: the one-row message is shown instead of the question, and nothing is
        // removed even though Yes is queued.
        QTest::newRow("rows 2 and 3")
            << Screen::Editing << 5 << QList<int>{2, 3} << int(vbYes) << QStringList{oneRow}
            << QStringList{"r1", "r2", "r3", "r4", "r5"} << QList<int>{2, 3};
        // Deleting the only row leaves an empty list with nothing selected.
        QTest::newRow("the only row") << Screen::Editing << 1 << QList<int>{1} << int(vbYes)
                                      << QStringList{editingAsk} << QStringList{} << QList<int>{};
        // Empty list or no selection: no message at all and nothing removed.
        QTest::newRow("empty list") << Screen::Creation << 0 << QList<int>{} << int(vbYes)
                                    << QStringList{} << QStringList{} << QList<int>{};
        QTest::newRow("rows, none selected")
            << Screen::Creation << 3 << QList<int>{} << int(vbYes) << QStringList{}
            << QStringList{"r1", "r2", "r3"} << QList<int>{};
    }
    void deleteRow()
    {
        QFETCH(Screen, screen);
        QFETCH(int, rows);
        QFETCH(QList<int>, selected);
        QFETCH(int, answer);
        QFETCH(QStringList, prompts);
        QFETCH(QStringList, after);
        QFETCH(QList<int>, selectedAfter);
        TestEnv env;
        Host h(screen);
        h.fill(rows);
        h.select(selected);
        // Queues the answer the next message box returns.
        env.dialogs.answerMsgBox(answer);
        h.list->DeleteRow();
        QCOMPARE(env.dialogs.prompts(), prompts);
        QCOMPARE(h.items(), after);
        QCOMPARE(h.list->selectedRows(), selectedAfter);
        // A removed row is a change to the lesson on either screen.
        QCOMPARE(h.spy.count(), after.size() < rows ? 1 : 0);
        // Delete records a click on the creation screen in every case, refusals included, and
        // never on the editing screen.
        QCOMPARE(!Common::strClickSound.isEmpty(), screen == Screen::Creation);
    }

    // While the creation screen's guided demo runs, Delete Row only clicks.
    void deleteDuringTheDemoOnlyClicks()
    {
        TestEnv env;
        Host h(Screen::Creation);
        h.fill(3);
        // Marks the guided demo as running.
        h.list->setDemoRunning(true);
        // Yes is queued, so if Delete asked its question the row would go; three rows and no
        // message show it never asked.
        env.dialogs.answerMsgBox(vbYes);
        h.list->DeleteRow();
        QCOMPARE(h.list->rowCount(), 3);
        QVERIFY(env.dialogs.shown().isEmpty());
        QVERIFY(!Common::strClickSound.isEmpty());
    }

    // Double click on rows that are edited without the row dialog.
    void doubleClickByLabel_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("chosen"); // empty: the box is cancelled
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("labelAfter");
        QTest::addColumn<QString>("itemAfter");
        QTest::addColumn<QString>("filter");
        // The message every marker row gives on a double click.
        const QString cannot = LessonRowList::cannotEditMessage();
        const QString pics = LessonRowList::filter(LessonRowList::FileKind::PictureOrDocument);
        const QString bgs = LessonRowList::filter(LessonRowList::FileKind::Background);
        const QString vids = LessonRowList::filter(LessonRowList::FileKind::VideoOrAudio);
        // Marker rows have nothing to edit: each gives the cannot-edit message, asks for no file
        // box (empty filter) and keeps "old".
        for (const char *marker :
             {"Clear Fact", "Clear Picture/Doc", "Clear Background", "Fact Summary", "Pause"})
            QTest::newRow(marker) << marker << "" << cannot << marker << "old"
                                  << "";
        // A Picture row given a .txt file becomes a Document; the label follows the new file's
        // ending, while the filter stays Pictures/Docs.
        QTest::newRow("picture to document") << "Picture"
                                             << "/t/n.txt"
                                             << ""
                                             << "Document"
                                             << "/t/n.txt" << pics;
        QTest::newRow("picture to upper-case document") << "Picture"
                                                        << "/t/N.TXT"
                                                        << ""
                                                        << "Document"
                                                        << "/t/N.TXT" << pics;
        QTest::newRow("document to picture") << "Document"
                                             << "/t/a.gif"
                                             << ""
                                             << "Picture"
                                             << "/t/a.gif" << pics;
        // A Background row is re-picked with the Background filter and keeps its label.
        QTest::newRow("background stays background") << "Background"
                                                     << "/t/b.jpg"
                                                     << ""
                                                     << "Background"
                                                     << "/t/b.jpg" << bgs;
        // No answer is queued. The box is still asked for, as the filter shows, and the row keeps
        // "old" without emitting changed.
        QTest::newRow("picture, cancelled") << "Picture"
                                            << ""
                                            << ""
                                            << "Picture"
                                            << "old" << pics;
        // A Video/Audio row is re-picked with the video filter.
        QTest::newRow("video") << "Video/Audio"
                               << "/t/v.avi"
                               << ""
                               << "Video/Audio"
                               << "/t/v.avi" << vids;
        // A "~" in the new file's name is refused with the tilde-file message, and the row stays.
        QTest::newRow("picture named with ~")
            << "Picture"
            << "/t/a~b.gif" << LessonRowList::tildeFileMessage() << "Picture"
            << "old" << pics;
        // An unknown label gives no message, no file box and no dialog, so DblClick returns at
        // once.
        QTest::newRow("unknown label") << "Dance"
                                       << ""
                                       << ""
                                       << "Dance"
                                       << "old"
                                       << "";
    }
    void doubleClickByLabel()
    {
        QFETCH(QString, label);
        QFETCH(QString, chosen);
        QFETCH(QString, message);
        QFETCH(QString, labelAfter);
        QFETCH(QString, itemAfter);
        QFETCH(QString, filter);
        TestEnv env;
        Host h(Screen::Editing);
        h.fill(3);
        // Rewrites row 2 with the case's label and the item "old".
        h.list->setRowText(2, label, "old");
        h.select({2});
        // A file is queued only when the case names one.
        if (!chosen.isEmpty())
            env.files.answer(chosen);
        h.list->DblClick();
        QCOMPARE(env.dialogs.prompts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(env.files.filters(), filter.isEmpty() ? QStringList{} : QStringList{filter});
        QCOMPARE(h.list->row(2).label, labelAfter);
        QCOMPARE(h.list->row(2).item, itemAfter);
        // changed is emitted only when the item was replaced.
        QCOMPARE(h.spy.count(), itemAfter != "old" ? 1 : 0);
        // A new video leaves the edited row selected and selects the last one as well.
        const QList<int> expected = label == "Video/Audio" ? QList<int>{2, 3} : QList<int>{2};
        QCOMPARE(h.list->selectedRows(), expected);
    }

    // Nothing selected: the double click does nothing.
    void doubleClickWithoutSelection()
    {
        TestEnv env;
        Host h(Screen::Creation);
        h.fill(2);
        // No row and no current item.
        h.select({});
        h.list->DblClick();
        QVERIFY(env.dialogs.shown().isEmpty());
        // No row dialog was opened either.
        QVERIFY(!LessonRowDialog::isLoaded());
    }

    // The row dialog for text rows: OK rewrites label and text, Cancel leaves everything.
    void dialogTextRows_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("labelAfter");
        QTest::addColumn<QString>("itemAfter");
        // OK trims the spaces typed around the text.
        QTest::newRow("speech rewritten") << "Speech"
                                          << "  new words  "
                                          << "" << true << ""
                                          << "Speech"
                                          << "new words";
        // The option column names the radio button the callback checks, which sets the new label.
        QTest::newRow("speech made a spoken fact") << "Speech"
                                                   << "fact"
                                                   << "optSpokenFact" << true << ""
                                                   << "Spoken Fact"
                                                   << "fact";
        QTest::newRow("reference made unspoken fact") << "Reference"
                                                      << "x"
                                                      << "optUnspokenFact" << true << ""
                                                      << "Unspoken Fact"
                                                      << "x";
        // The label is spelt "VoiceOver", and OK with no option keeps it.
        QTest::newRow("voiceover stays voiceover") << "VoiceOver"
                                                   << "v"
                                                   << "" << true << ""
                                                   << "VoiceOver"
                                                   << "v";
        QTest::newRow("voiceover made speech") << "VoiceOver"
                                               << "v"
                                               << "optSpeech" << true << ""
                                               << "Speech"
                                               << "v";
        // A \n typed in the dialog is stored as \r\n, as with Add.
        QTest::newRow("two lines") << "Speech"
                                   << "a\nb"
                                   << "" << true << ""
                                   << "Speech"
                                   << "a\r\nb";
        // The dialog's blank message is "Please enter some text.", not the Add messages.
        QTest::newRow("blank") << "Speech"
                               << "   "
                               << "" << true << "Please enter some text."
                               << "Speech"
                               << "old";
        QTest::newRow("~") << "Reference"
                           << "a~"
                           << "" << true << "Your text cannot contain the ~ character."
                           << "Reference"
                           << "old";
        QTest::newRow("a character the lesson cannot hold")
            << "Speech"
            << "\u2603"
            << "" << true << TextFile::cannotEncodeDescription("\u2603") << "Speech"
            << "old";
        // Cancel leaves the row as it was, even with new text typed and another option checked.
        QTest::newRow("cancel") << "Speech"
                                << "changed"
                                << "optReference" << false << ""
                                << "Speech"
                                << "old";
    }
    void dialogTextRows()
    {
        QFETCH(QString, label);
        QFETCH(QString, typed);
        QFETCH(QString, option);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        QFETCH(QString, labelAfter);
        QFETCH(QString, itemAfter);
        TestEnv env;
        Host h(Screen::Creation);
        h.fill(3);
        h.list->setRowText(2, label, "old");
        h.select({2});
        // Starting values that fail the checks if the callback never runs: voiceShown starts true,
        // and shownText starts empty.
        bool stayedOpen = false;
        QString shownText;
        bool voiceShown = true;
        whenDialogOpens([&](LessonRowDialog &d) {
            // The text the dialog opened with, which must be the row's item.
            shownText = d.txtItem->toPlainText();
            // The voice option is expected hidden for every row on this screen, VoiceOver rows
            // included.
            voiceShown = d.optVoice->isVisible();
            // strCallingForm names the screen the dialog writes back to.
            QCOMPARE(d.strCallingForm, FormNames::kLessonCreation);
            QVERIFY(d.fraSpeechOrFact->isVisible());
            QVERIFY(!d.fraAction->isVisible() && !d.fraWeb->isVisible());
            d.txtItem->setPlainText(typed);
            if (!option.isEmpty())
                d.findChild<QRadioButton *>(option)->setChecked(true);
            (ok ? d.cmdOK : d.cmdCancel)->click();
            if (LessonRowDialog::isLoaded()) { // refused: the dialog stays with the text as typed
                stayedOpen = d.txtItem->toPlainText() == typed;
                // Cancel closes the refused dialog so DblClick can return.
                d.cmdCancel->click();
            }
        });
        h.list->DblClick();
        // The dialog is gone once DblClick returns.
        QVERIFY(!LessonRowDialog::isLoaded());
        QCOMPARE(shownText, QString("old"));
        QVERIFY(!voiceShown);
        QCOMPARE(env.dialogs.prompts(), message.isEmpty() ? QStringList{} : QStringList{message});
        // The dialog stayed open, with the typed text, exactly in the cases that show a message.
        QCOMPARE(stayedOpen, !message.isEmpty());
        QCOMPARE(h.list->row(2).label, labelAfter);
        QCOMPARE(h.list->row(2).item, itemAfter);
        // OK marks the lesson changed even when nothing was changed; Cancel never does.
        QCOMPARE(h.spy.count(), ok && message.isEmpty() ? 1 : 0);
    }

    // Action rows: the name is looked up exactly; OK writes the chosen animation, Cancel
    // leaves the row; a name the table does not know opens with nothing chosen.
    void dialogActionRows_data()
    {
        QTest::addColumn<QString>("name");
        // The combo index the dialog opens at for the row's name; -1 means no entry is chosen.
        QTest::addColumn<int>("shownIndex");
        QTest::addColumn<QString>("choose"); // entry text; empty: leave as shown
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("after");
        // OK after choosing "Sad - sad expression" stores only the name, "Sad".
        QTest::newRow("Wave to Sad") << "Wave" << 56 << "Sad - sad expression" << true << "Sad";
        QTest::newRow("Wave, Cancel") << "Wave" << 56 << "Sad - sad expression" << false << "Wave";
        QTest::newRow("Wave, OK unchanged") << "Wave" << 56 << "" << true << "Wave";
        QTest::newRow("unknown, Cancel") << "Dance" << -1 << "" << false << "Dance";
        // OK with no entry chosen keeps the unknown name.
        QTest::newRow("unknown, OK with nothing chosen") << "Dance" << -1 << "" << true << "Dance";
        QTest::newRow("unknown, Greet chosen")
            << "Dance" << -1 << "Greet - bows" << true << "Greet";
        // Lookup is exact, so "wave" is not found and the box opens with nothing chosen.
        QTest::newRow("letter case differs") << "wave" << -1 << "" << false << "wave";
    }
    void dialogActionRows()
    {
        QFETCH(QString, name);
        QFETCH(int, shownIndex);
        QFETCH(QString, choose);
        QFETCH(bool, ok);
        QFETCH(QString, after);
        TestEnv env;
        Host h(Screen::Editing);
        h.fill(2);
        h.list->setRowText(1, "Action", name);
        h.select({1});
        // After OK this must equal the table index of the stored name, so the dialog's result
        // overwrites it.
        h.list->intSelectedAction = 3; // left over from an earlier edit
        // -2 is neither -1 nor a combo index, so the check fails if the callback never ran.
        int shown = -2;
        whenDialogOpens([&](LessonRowDialog &d) {
            shown = d.cboAction->currentIndex();
            QCOMPARE(d.strCallingForm, FormNames::kLessonEditing);
            QVERIFY(d.fraAction->isVisible());
            if (!choose.isEmpty())
                d.cboAction->setCurrentIndex(d.cboAction->findText(choose));
            (ok ? d.cmdOK : d.cmdCancel)->click();
        });
        h.list->DblClick();
        QCOMPARE(shown, shownIndex);
        // The whole row is compared, the empty source included.
        QCOMPARE(h.list->row(1), (LessonFile::Row{"Action", after, {}}));
        QCOMPARE(h.spy.count(), ok ? 1 : 0);
        // Checked only after OK; Cancel makes no claim about it.
        if (ok)
            QCOMPARE(h.list->intSelectedAction, AnimationTable::indexOf(after));
    }

    // Web rows: the address is trimmed of spaces and must be neither blank nor hold "~".
    void dialogWebRows_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("after");
        // Spaces around the address are trimmed away.
        QTest::newRow("trimmed") << "  www.example.org/a  "
                                 << ""
                                 << "www.example.org/a";
        // A blank address is refused, and the old address stays.
        QTest::newRow("blank") << "   "
                               << "Please enter some text."
                               << "www.old.org";
        // A "~" anywhere in the address is refused.
        QTest::newRow("~") << "www.a.org/~me"
                           << "Your text cannot contain the ~ character."
                           << "www.old.org";
    }
    void dialogWebRows()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, after);
        TestEnv env;
        Host h(Screen::Creation);
        h.fill(1);
        h.list->setRowText(1, "Web", "www.old.org");
        h.select({1});
        QString shown;
        whenDialogOpens([&](LessonRowDialog &d) {
            shown = d.txtWeb->text();
            QVERIFY(d.fraWeb->isVisible());
            d.txtWeb->setText(typed);
            // OK, then Cancel if OK was refused, so that DblClick returns.
            d.cmdOK->click();
            if (LessonRowDialog::isLoaded())
                d.cmdCancel->click();
        });
        h.list->DblClick();
        // The dialog shows the row's current address.
        QCOMPARE(shown, QString("www.old.org"));
        QCOMPARE(env.dialogs.prompts(), message.isEmpty() ? QStringList{} : QStringList{message});
        // On refusal the row keeps its old address.
        QCOMPARE(h.list->row(1), (LessonFile::Row{"Web", after, {}}));
        // changed is emitted only when OK was accepted.
        QCOMPARE(h.spy.count(), message.isEmpty() ? 1 : 0);
    }

    // The dialog writes to the screen it names and leaves the other one alone.
    void dialogWritesToItsCaller()
    {
        TestEnv env;
        // Two lists exist at once, each with its own window, inputs and spy.
        Host creation(Screen::Creation);
        Host editing(Screen::Editing);
        creation.fill(1);
        // fill leaves row 1 selected in each list, so a double click opens that row.
        editing.fill(1);
        // Writes to whichever dialog opens; the checks below show which list it came from.
        whenDialogOpens([](LessonRowDialog &d) {
            d.txtItem->setPlainText("edited");
            d.cmdOK->click();
        });
        // Only the editing list is double-clicked.
        editing.list->DblClick();
        QCOMPARE(editing.items(), QStringList{"edited"});
        QCOMPARE(creation.items(), QStringList{"r1"});
        QCOMPARE(editing.spy.count(), 1);
        // The creation list's spy stays at zero.
        QCOMPARE(creation.spy.count(), 0);
    }

    // Enter starts a new line in the text and presses nothing; Esc does nothing; closing
    // the window is Cancel. The dialog keeps its size in the middle of the stage.
    void dialogKeysAndClosing()
    {
        TestEnv env;
        Host h(Screen::Creation);
        h.fill(1);
        bool openAfterKeys = false;
        QString textAfterEnter;
        QRect geometry;
        QRect stage;
        whenDialogOpens([&](LessonRowDialog &d) {
            geometry = d.geometry();
            stage = d.parentWidget()->rect();
            // Focus and cursor at the end of the text, so Return adds its line break after "r1".
            d.txtItem->setFocus();
            d.txtItem->moveCursor(QTextCursor::End);
            // Return in the text box adds a line break.
            QTest::keyClick(d.txtItem, Qt::Key_Return);
            QTest::keyClick(d.txtItem, Qt::Key_Escape);
            // Esc and Return on the dialog itself neither close it nor press a button.
            QTest::keyClick(&d, Qt::Key_Escape);
            QTest::keyClick(&d, Qt::Key_Return);
            // Still open after all four keys.
            openAfterKeys = LessonRowDialog::isLoaded();
            // toPlainText reports the break as \n; the \r\n form appears only in stored rows.
            textAfterEnter = d.txtItem->toPlainText();
            // New text followed by close(): nothing is written, so closing acts as Cancel.
            d.txtItem->setPlainText("never written");
            d.close();
        });
        h.list->DblClick();
        QVERIFY(openAfterKeys);
        // Exactly one line break was added, by the Return in the text box.
        QCOMPARE(textAfterEnter, QString("r1\n"));
        QVERIFY(!LessonRowDialog::isLoaded());
        QCOMPARE(h.items(), QStringList{"r1"});
        QCOMPARE(h.spy.count(), 0);
        // The dialog's size is fixed at 667 by 233.
        QCOMPARE(geometry.size(), QSize(667, 233));
        // geometry is relative to the parent, and so is rect(), so both centres are in the
        // parent's coordinates.
        QCOMPARE(geometry.center(), stage.center());
    }

    // The pop-up menu: the row is found by the pointer's height alone; below the last row or
    // on an empty list no menu opens; Paste is offered only while a cut row is held.
    void popUpMenu()
    {
        TestEnv env;
        Host h(Screen::Creation);
        // Shown so that row rectangles are real and mouse events reach the viewport.
        h.window.show();
        // MouseDown returns whether a menu would open; an empty list gives none.
        QVERIFY(!h.list->MouseDown(Qt::RightButton, QPoint(10, 5), false)); // empty list
        h.fill(3);
        // topLevelItem is 0-based, so item 2 is row 3.
        const QRect third = h.list->visualItemRect(h.list->topLevelItem(2));
        // A left click opens no menu.
        QVERIFY(!h.list->MouseDown(Qt::LeftButton, third.center(), false));
        // x = 500 is far from the text, yet the click still lands on row 3; only the height is
        // used.
        QVERIFY(h.list->MouseDown(Qt::RightButton, QPoint(500, third.center().y()), false));
        QCOMPARE(h.list->clickedRow(), 3);
        // Paste is disabled because no row has been cut.
        QVERIFY(!h.list->mnuPaste->isEnabled());
        // Five pixels below the last row opens no menu and resets clickedRow to 0.
        QVERIFY(!h.list->MouseDown(Qt::RightButton, QPoint(10, third.bottom() + 5), false));
        QCOMPARE(h.list->clickedRow(), 0);

        // A real right click opens the menu and leaves the selection where it was.
        h.select({1});
        const QRect second = h.list->visualItemRect(h.list->topLevelItem(1));
        // A real right-button press on row 2.
        QTest::mousePress(h.list->viewport(), Qt::RightButton, {}, second.center());
        // QTRY_VERIFY polls, because the menu opens through the event loop.
        QTRY_VERIFY(h.list->mnuMove->isVisible());
        QCOMPARE(h.list->clickedRow(), 2);
        // The right click did not move the selection from row 1.
        QCOMPARE(h.list->selectedRows(), QList<int>{1});
        // Hidden before the actions are read, so the test goes on.
        h.list->mnuMove->hide();
        QStringList entries;
        for (QAction *a : h.list->mnuMove->actions())
            entries << a->text();
        // The menu's entries, in order.
        QCOMPARE(entries, (QStringList{"Cut", "Paste", "BookMark", "Clear All BookMarks"}));
    }

    // Cut and Paste by the right-clicked rows.
    void cutAndPaste()
    {
        TestEnv env;
        Host h(Screen::Editing);
        h.window.show();
        h.fill(5);
        // Maps a 1-based row to its 0-based item and right-clicks the middle of it.
        auto rightClick = [&](int position) {
            const QRect r = h.list->visualItemRect(h.list->topLevelItem(position - 1));
            return h.list->MouseDown(Qt::RightButton, r.center(), false);
        };
        QVERIFY(rightClick(2));
        // Cut removes row 2, r2, holds it, and emits changed.
        h.list->mnuCut->trigger();
        QCOMPARE(h.items(), (QStringList{"r1", "r3", "r4", "r5"}));
        QCOMPARE(h.spy.count(), 1);
        // Row 1 is selected first, so the test can show Paste leaves the selection alone.
        h.select({1});
        QVERIFY(rightClick(4)); // the old row 5
        QVERIFY(h.list->mnuPaste->isEnabled());
        // Paste puts the held row after the right-clicked row, here at the end.
        h.list->mnuPaste->trigger();
        QCOMPARE(h.items(), (QStringList{"r1", "r3", "r4", "r5", "r2"}));
        QCOMPARE(h.list->selectedRows(), QList<int>{1}); // Paste leaves the selection
        QCOMPARE(h.spy.count(), 2);
        QVERIFY(rightClick(1));
        // After a paste no row is held, so Paste is disabled.
        QVERIFY(!h.list->mnuPaste->isEnabled()); // nothing held any more

        // Cutting a second row before pasting: only the second can be pasted.
        QVERIFY(rightClick(1));
        // Cuts r1; the list becomes r3, r4, r5, r2.
        h.list->mnuCut->trigger();
        QVERIFY(rightClick(1));
        // Cuts r3; r1 is no longer held and is lost from the list.
        h.list->mnuCut->trigger();
        QCOMPARE(h.items(), (QStringList{"r4", "r5", "r2"}));
        QVERIFY(rightClick(3));
        // r3 is pasted after row 3, which is r2.
        h.list->mnuPaste->trigger();
        QCOMPARE(h.items(), (QStringList{"r4", "r5", "r2", "r3"}));

        // Cutting the only row empties the list; the row waits for another to be added.
        h.fill(1);
        QVERIFY(rightClick(1));
        h.list->mnuCut->trigger();
        QCOMPARE(h.list->rowCount(), 0);
        // An empty list opens no menu, so the held row cannot be pasted there.
        QVERIFY(!h.list->MouseDown(Qt::RightButton, QPoint(5, 5), false));
        // Adds a Clear Background row, whose empty item shows as "".
        h.list->Add("cmdClearBackground");
        QVERIFY(rightClick(1));
        h.list->mnuPaste->trigger();
        // The held r1 is pasted after the new row.
        QCOMPARE(h.items(), (QStringList{"", "r1"}));
    }

    // Bookmarks are red bold marks on screen only: toggled on the selected row, cleared all
    // at once, never a change to the lesson, and never on a row that is added or loaded.
    void bookmarks()
    {
        TestEnv env;
        Host h(Screen::Creation);
        h.fill(4);
        h.select({2});
        // Toggles the mark on the selected row, 2.
        h.list->BookMark();
        QVERIFY(h.list->isBookmarked(2));
        // 0-based item 1 is row 2.
        QTreeWidgetItem *second = h.list->topLevelItem(1);
        // Columns 0 and 1 are both marked red and bold.
        for (int c = 0; c < 2; ++c) {
            QCOMPARE(second->foreground(c).color(), QColor(255, 0, 0));
            QVERIFY(second->font(c).bold());
        }
        // A second call toggles the mark off: black and not bold again.
        h.list->BookMark();
        QVERIFY(!h.list->isBookmarked(2));
        QCOMPARE(second->foreground(0).color(), QColor(0, 0, 0));
        QVERIFY(!second->font(1).bold());

        // Marks rows 1, 3 and 4.
        for (int p : {1, 3, 4}) {
            h.select({p});
            h.list->BookMark();
        }
        h.select({3});
        // Clears every mark and keeps the selection on row 3.
        h.list->ClearAllBookMarks();
        for (int p = 1; p <= 4; ++p)
            QVERIFY(!h.list->isBookmarked(p));
        QCOMPARE(h.list->selectedRows(), QList<int>{3});
        // No bookmark action emitted changed.
        QCOMPARE(h.spy.count(), 0);

        // A marked row that is cut and pasted comes back unmarked; loading starts unmarked.
        h.list->setBookmarked(1, true);
        // Right-click row 1, which is marked, and cut it; r2 becomes row 1.
        QVERIFY(h.list->MouseDown(Qt::RightButton,
                                  h.list->visualItemRect(h.list->topLevelItem(0)).center(), false));
        h.list->mnuCut->trigger();
        // Right-click the new row 1 and paste the cut row after it, at position 2.
        QVERIFY(h.list->MouseDown(Qt::RightButton,
                                  h.list->visualItemRect(h.list->topLevelItem(0)).center(), false));
        h.list->mnuPaste->trigger();
        // The pasted row comes back unmarked.
        QVERIFY(!h.list->isBookmarked(2));
        h.select({});
        h.list->BookMark(); // nothing selected: nothing to mark
        h.list->ClearAllBookMarks();
        QCOMPARE(h.list->selectedRows(), QList<int>{});
    }

    // Rows read from a lesson hold bare names and have nothing to copy; the last row is
    // selected so that adds go to the end.
    void loadedRows()
    {
        TestEnv env;
        Host h(Screen::Editing);
        // Rows in the lesson's stored form: a \r\n line break, a bare picture name and an empty
        // source.
        const QList<LessonFile::Row> stored{
            {"Speech", "Hello\r\nthere", {}}, {"Picture", "cat.gif", {}}, {"Clear Fact", "", {}}};
        h.list->setRows(stored);
        // rows() gives back exactly what was set.
        QCOMPARE(h.list->rows(), stored);
        // The last of three rows is selected.
        QCOMPARE(h.list->selectedRows(), QList<int>{3});
        h.list->setRows({});
        QCOMPARE(h.list->rowCount(), 0);
        // selectedRow gives 0 when nothing is selected.
        QCOMPARE(h.list->selectedRow(), 0);
    }

    // The rows go through the lesson writer as they are: a file picked on the screen is
    // copied into the lesson folder under its bare name, a row read from the lesson keeps the
    // file the folder holds, and reading the lesson back gives the same rows.
    void rowsSaveThroughTheLessonWriter()
    {
        TestEnv env;
        QTemporaryDir dir;
        // The folder checked below for a lesson named Planets.
        QVERIFY(QDir(dir.path()).mkpath("Lessons/LPlanets"));
        // A file already in the lesson folder, named bare by the loaded row.
        const QString kept = dir.filePath("Lessons/LPlanets/old.gif");
        QFile f(kept);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
        f.close();
        // A file outside the lesson folder, with an upper-case ending.
        const QString picked = dir.filePath("sun.JPG");
        QFile p(picked);
        QVERIFY(p.open(QIODevice::WriteOnly));
        p.write("sun");
        p.close();

        Host h(Screen::Editing);
        // Loaded rows with empty sources, as read from a lesson.
        h.list->setRows({{"Speech", "Hi", {}}, {"Picture", "old.gif", {}}});
        env.files.answer(picked);
        // The picked picture becomes row 3, with the full path as its item and source.
        QVERIFY(h.list->Add("cmdAddPicture"));
        const QString path = LessonFile::lessonFilePath(dir.path(), "Planets");
        // Writes the three rows with CopyPolicy::OnlyWhenAbsent and no other contents.
        LessonFile::save(path, h.list->rows(), {}, LessonFile::CopyPolicy::OnlyWhenAbsent);
        // The picked file was copied into the folder under its bare name, keeping its case.
        QVERIFY(QFile::exists(dir.filePath("Lessons/LPlanets/sun.JPG")));
        const LessonFile::Contents back = LessonFile::read(path);
        const QList<LessonFile::Row> expected{
            {"Speech", "Hi", {}}, {"Picture", "old.gif", {}}, {"Picture", "sun.JPG", {}}};
        QCOMPARE(back.rows, expected);
        h.list->setRows(back.rows);
        // Loading the rows read back gives the same rows.
        QCOMPARE(h.list->rows(), expected);
    }
};

// Creates the application object that the widgets need and runs every test slot; the .moc include
// supplies the meta-object for a Q_OBJECT class declared in this .cpp.
QTEST_MAIN(tst_LessonRowList)
#include "tst_LessonRowList.moc"
