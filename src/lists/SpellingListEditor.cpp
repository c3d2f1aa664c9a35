/*
 * Builds the Edit Spelling List screen and keeps its three-column list in step with the list file.
 * readFile fills the list from SpellingListFile::readForEdit. Add Word appends one record through
 * store, while Save Changes and Delete call rewrite, which collects the rows through entries, with
 * one row left out or replaced, and writes the file whole. A row is added, changed or removed only
 * once that write has succeeded. The dirty flags, boolEditSelected and m_editRow carry the Add and
 * Edit areas' state between clicks, and addPending and editPending report it.
 */
#include "SpellingListEditor.h"

#include "ListScreenLook.h"
#include "SpellingListFile.h"
#include "SpellingWordChecks.h"
#include "core/Common.h"
#include "platform/agent/Agent.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/RuntimeError.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <cmath>

namespace {

// Reads a row back in column order (spelling, pronunciation, sentence), the same order readFile
// fills the columns in.
SpellingListFile::Entry entryOf(const QTreeWidgetItem *row)
{
    return {row->text(0), row->text(1), row->text(2)};
}

} // namespace

SpellingListEditor::SpellingListEditor()
    : SingleForm(designedSize(), Placement::FullScreen)
    , ListEditorBase(*this, QStringLiteral("Spell"),
                     QStringLiteral("\"%1\" is not the name of a spelling list."))
{
    setCaption(QStringLiteral("Edit Spelling List"));
    ListScreenLook look(*this, QColor(0xC0, 0xC0, 0xFF), 9.75);
    Image4 = look.background();

    // An area: a panel of the background colour covered by the star map, its heading at the
    // top. Its controls are placed at the panel's left and top plus their own.
    auto panel = [&](int l, int t, int w, int h, const QString &heading) {
        // The heading is set 120 in and 60 down with width w - 240, so it keeps 120 clear on each
        // side: 4335 for the 4575-wide Add Word panel.
        QLabel *p = look.area(l, t, w, h, QStringLiteral("background: #C0C0FF;"));
        look.areaHeading(heading, 12, 120, 60, w - 240, 315);
        return p;
    };
    // A step number sits 60 above the row it marks, so step(2, 1080) puts the number at top 1020.
    auto step = [&](int number, int top) { look.stepNumber(number, 24, 60, top - 60, 375, 615); };
    auto lineBox = [&](int l, int t, int w, int h) {
        auto *b = new QLineEdit(this);
        look.place(b, l, t, w, h);
        return b;
    };
    auto sentenceBox = [&](int l, int t, int w, int h) {
        auto *b = new QPlainTextEdit(this);
        b->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        look.place(b, l, t, w, h);
        return b;
    };
    const QString test = QStringLiteral("Test Pronunciation");

    // Add Word.
    Picture3 = panel(120, 360, 4575, 3735, QStringLiteral("Add Word"));
    step(1, 360);
    look.label(QStringLiteral("Enter spelling for word"), 480, 360, 3975, 255);
    txtASpell = lineBox(480, 600, 2295, 375);
    step(2, 1080);
    cmdATest = look.button(test, 480, 1080, 1935, 375);
    step(3, 1560);
    look.label(QStringLiteral("Optional - enter a different pronunciation and test the "
                              "pronunciation till you are satisfied"),
               480, 1560, 3975, 480);
    txtAPronounce = lineBox(480, 2040, 1935, 375);
    cmdATest2 = look.button(test, 2520, 2040, 1935, 375);
    step(4, 2480);
    look.label(QStringLiteral("Optional - enter a sentence containing the word"), 480, 2480, 3975,
               280);
    txtASentence = sentenceBox(480, 2760, 3975, 405);
    // Only the Add Word sentence box gets navy text; the Edit Word sentence box keeps the default
    // palette.
    QPalette navy = txtASentence->palette();
    navy.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80));
    txtASentence->setPalette(navy);
    step(5, 3240);
    cmdAdd = look.button(QStringLiteral("&Add to List"), 480, 3240, 1935, 375);

    // Edit Word.
    Picture1 = panel(4800, 360, 4575, 3735, QStringLiteral("Edit Word"));
    step(1, 420);
    look.label(QStringLiteral("Double click on the word in the list you want to edit"), 480, 420,
               3975, 480);
    step(2, 960);
    look.label(QStringLiteral("Correct the spelling if necessary"), 480, 960, 3975, 240);
    txtESpell = lineBox(480, 1200, 1935, 375);
    cmdETest = look.button(test, 2520, 1200, 1935, 375);
    step(3, 1680);
    look.label(QStringLiteral("Correct the pronunciation if necessary"), 480, 1680, 3975, 240);
    txtEPronounce = lineBox(480, 1920, 1935, 375);
    cmdETest2 = look.button(test, 2520, 1920, 1935, 375);
    step(4, 2400);
    look.label(QStringLiteral("Correct the sentence if necessary"), 480, 2400, 3975, 240);
    txtESentence = sentenceBox(480, 2640, 3975, 405);
    step(5, 3240);
    cmdSave = look.button(QStringLiteral("&Save Changes"), 480, 3240, 1935, 375);

    // Delete Word.
    Picture2 = panel(9480, 360, 1935, 3735, QStringLiteral("Delete Word"));
    step(1, 420);
    look.label(QStringLiteral("Click on the word in the list you want to delete"), 480, 420, 1335,
               960);
    step(2, 1440);
    cmdDelete = look.button(QStringLiteral("&Delete"), 480, 1440, 1095, 375);

    lblHead = look.heading(QStringLiteral("Edit Spelling List"), 120, 0, 3375, 615);
    // The heading sits above the areas, which begin before its box ends.
    lblHead->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblHead->raise();

    List = look.list({QStringLiteral("Spell this way"), QStringLiteral("Say it this way"),
                      QStringLiteral("Sentence")});
    place(List, 120, 4080, 11295, 3135);

    // Back to form coordinates, so the bottom buttons' lefts such as 4200 are measured from the
    // form and not from the Delete Word panel, which set the origin last.
    look.setOrigin(0, 0);
    auto bigButton = [&](const QString &caption, int l, int w) {
        // The bottom buttons share top 7320, just under the list, which ends at 4080 + 3135 =
        // 7215.
        auto *b = look.button(caption, l, 7320, w, 375);
        b->setFont(ListScreenLook::times(12, true));
        return b;
    };
    cmdTips = bigButton(QStringLiteral("&Pronunciation Tips"), 4200, 2175);
    cmdHelp = bigButton(QStringLiteral("&Help !"), 6480, 1575);
    cmdBack = bigButton(QStringLiteral("&Back"), 8160, 1575);
    cmdMenu = bigButton(QStringLiteral("&Main Menu"), 9840, 1575);

    // Words typed by users are shown as they are, never as markup.
    look.finish({{txtASpell, "txtASpell"},
                 {txtAPronounce, "txtAPronounce"},
                 {txtASentence, "txtASentence"},
                 {txtESpell, "txtESpell"},
                 {txtEPronounce, "txtEPronounce"},
                 {txtESentence, "txtESentence"},
                 {List, "List"},
                 {cmdATest, "cmdATest"},
                 {cmdATest2, "cmdATest2"},
                 {cmdAdd, "cmdAdd"},
                 {cmdETest, "cmdETest"},
                 {cmdETest2, "cmdETest2"},
                 {cmdSave, "cmdSave"},
                 {cmdDelete, "cmdDelete"},
                 {cmdTips, "cmdTips"},
                 {cmdHelp, "cmdHelp"},
                 {cmdBack, "cmdBack"},
                 {cmdMenu, "cmdMenu"},
                 {Picture1, "Picture1"},
                 {Picture2, "Picture2"},
                 {Picture3, "Picture3"},
                 {lblHead, "lblHead"},
                 {Image4, "Image4"}});

    // Text set by the program moves the flags as typing does.
    for (QLineEdit *box : {txtASpell, txtAPronounce})
        connect(box, &QLineEdit::textChanged, this, [this] { boolAddDirty = true; });
    // As with the Add Word boxes above, only the spelling and pronunciation boxes set a dirty
    // flag; the sentence boxes never do.
    for (QLineEdit *box : {txtESpell, txtEPronounce})
        connect(box, &QLineEdit::textChanged, this, [this] { boolEditDirty = true; });
    connect(List, &QTreeWidget::itemClicked, this, [this] { guarded([this] { List_Click(); }); });
    connect(List, &QTreeWidget::itemDoubleClicked, this,
            [this] { guarded([this] { List_DblClick(); }); });

    onClick(cmdAdd, [this] { AddWord(); });
    onClick(cmdSave, [this] { SaveEditedWord(); });
    onClick(cmdDelete, [this] { cmdDelete_Click(); });
    onClick(cmdBack, [this] { leave(false); });
    onClick(cmdMenu, [this] { leave(true); });
    onClick(cmdHelp, [] { HtmlHelp(QStringLiteral("Edit a Spelling List.htm")); });
    onClick(cmdTips, [] { HtmlHelp(QStringLiteral("Tips on Pronunciation.htm")); });
    // The four test buttons are found by the object names given to look.finish, so this has to run
    // after finish; each one passes its own name, and testPronunciation picks its boxes from that
    // name.
    for (const char *name : {"cmdATest", "cmdATest2", "cmdETest", "cmdETest2"}) {
        const QString n = QString::fromLatin1(name);
        onClick(findChild<GraphicalButton *>(n), [this, n] { testPronunciation(n); });
    }
}

SpellingListEditor::~SpellingListEditor() = default;

Agent *SpellingListEditor::Agent1()
{
    // Created on first use; m_agent is a QPointer, so once the agent is destroyed it reads null
    // and the next call creates a new one.
    if (!m_agent)
        m_agent = Agent::create(this);
    return m_agent;
}

void SpellingListEditor::Form_Load()
{
    // The background picture goes behind the whole screen and the star map onto the three area
    // panels.
    ListScreenLook::loadPictures(*this, Image4, QStringLiteral("bgnew.jpg"),
                                 {Picture1, Picture2, Picture3}, QStringLiteral("StarMap.gif"));
}

void SpellingListEditor::setColumnWidths()
{
    const int w = List->width();
    // margin is 200 twips turned into scaled pixels. For a 900-pixel list the columns are 225, 225
    // and 450 minus margin.
    const int margin = int(std::lround(200 / FormScaler::kTwipsPerPixel * scaler().scaleX()));
    List->setColumnWidth(0, w / 4);
    List->setColumnWidth(1, w / 4);
    List->setColumnWidth(2, w / 2 - margin);
}

void SpellingListEditor::resizeEvent(QResizeEvent *event)
{
    SingleForm::resizeEvent(event);
    resized();
}

void SpellingListEditor::Form_Activate()
{
    activated();
}

void SpellingListEditor::readFile()
{
    // Cleared first, so a failed read leaves an empty list and not the rows of an earlier file.
    List->clear();
    try {
        const QList<SpellingListFile::Entry> entries = SpellingListFile::readForEdit(openFile());
        QList<QTreeWidgetItem *> rows;
        rows.reserve(entries.size());
        for (const SpellingListFile::Entry &e : entries)
            rows.append(new QTreeWidgetItem({e.spelling, e.pronunciation, e.sentence}));
        // Rows are built only after readForEdit has returned, so a read that throws adds none.
        List->addTopLevelItems(rows);
    } catch (const RuntimeError &e) {
        // A failed read goes to both ListEditorBase handlers, readFailed first and then fileError,
        // and the list stays empty.
        readFailed(e);
        fileError(e);
    }
}

void SpellingListEditor::Form_Unload(int &cancel)
{
    Q_UNUSED(cancel);
    // cancel is never set, so unloading is never refused here; every help window opened through
    // HtmlHelp is closed.
    HtmlHelpCloseAll();
}

void SpellingListEditor::Form_Terminate()
{
    terminated();
}

bool SpellingListEditor::AddWord()
{
    // Adding ends any edit in progress and empties the Edit Word spelling and pronunciation boxes;
    // the Edit sentence box is left as it is.
    endEdit();
    txtESpell->clear();
    txtEPronounce->clear();

    // fieldMessages gathers the messages for the three fields; an empty result means all of them
    // passed.
    QString text = SpellingWordChecks::fieldMessages(
        txtASpell->text(), txtAPronounce->text(), txtASentence->toPlainText(),
        QStringLiteral("Please enter the spelling for the new word. "));
    // The size limit is checked only when the fields passed, so just one kind of message shows.
    // With 32767 rows already listed, the next word is refused.
    if (text.isEmpty() && List->topLevelItemCount() >= 32767)
        text = QStringLiteral("A spelling list holds at most 32,767 words. ");
    if (!text.isEmpty()) {
        Dialogs::instance().MsgBox(text);
        return false;
    }

    const QString sentence = SpellingWordChecks::oneLine(txtASentence->toPlainText());
    const SpellingListFile::Entry added{SpellingWordChecks::trimBlanks(txtASpell->text()),
                                        SpellingWordChecks::trimBlanks(txtAPronounce->text()),
                                        SpellingWordChecks::trimBlanks(sentence)};
    // A list someone else changed is written whole from this screen's rows once the user says
    // so, rather than given one more line.
    if (!store([&](bool whole) {
            // When whole, the written list is every current row (entries with nothing skipped or
            // changed) followed by the new entry, the same place the row takes below.
            if (whole)
                SpellingListFile::rewrite(m_path, entries(nullptr, nullptr, {}) << added);
            else
                SpellingListFile::append(m_path, added);
        }))
        return false;
    // The row keeps the pronunciation and sentence as typed; a later rewrite writes them so.
    List->addTopLevelItem(new QTreeWidgetItem(
        {SpellingWordChecks::trimBlanks(txtASpell->text()), txtAPronounce->text(), sentence}));

    txtASpell->clear();
    txtAPronounce->clear();
    txtASentence->clear();
    // Clearing the boxes fires textChanged, which sets boolAddDirty again, so the flag is reset
    // only after they are cleared.
    boolAddDirty = false;
    return true;
}

QList<SpellingListFile::Entry>
SpellingListEditor::entries(const QTreeWidgetItem *skip, const QTreeWidgetItem *changed,
                            const SpellingListFile::Entry &values) const
{
    QList<SpellingListFile::Entry> out;
    out.reserve(List->topLevelItemCount());
    for (int i = 0; i < List->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = List->topLevelItem(i);
        // Rows keep their list order. A null skip or changed matches no row, so entries(nullptr,
        // nullptr, {}) returns every row as it is.
        if (row == skip)
            continue;
        out.append(row == changed ? values : entryOf(row));
    }
    return out;
}

bool SpellingListEditor::rewrite(QTreeWidgetItem *skip, QTreeWidgetItem *changed,
                                 const SpellingListFile::Entry &values)
{
    // The list is built before store is called, and the whole flag is ignored because this path
    // always writes the full file.
    const QList<SpellingListFile::Entry> list = entries(skip, changed, values);
    return store([&](bool) { SpellingListFile::rewrite(m_path, list); });
}

bool SpellingListEditor::SaveEditedWord()
{
    // Saving needs a double-clicked row that is still in the list; m_editRow is nulled when that
    // row is deleted.
    if (!boolEditSelected || !m_editRow) {
        Dialogs::instance().MsgBox(QStringLiteral(
            "You need to double click on a word from the list before you can edit it. "));
        return false;
    }
    const QString text = SpellingWordChecks::fieldMessages(
        txtESpell->text(), txtEPronounce->text(), txtESentence->toPlainText(),
        QStringLiteral("Please enter the spelling for the new word. "));
    if (!text.isEmpty()) {
        Dialogs::instance().MsgBox(text);
        return false;
    }
    // The file is written first: a row changes only once its file has the change.
    const SpellingListFile::Entry values{txtESpell->text(), txtEPronounce->text(),
                                         SpellingWordChecks::oneLine(txtESentence->toPlainText())};
    // Unlike AddWord, spelling and pronunciation are written untrimmed, and only the sentence is
    // made one line. When the write fails, the row and the boxes stay as they were.
    if (!rewrite(nullptr, m_editRow, values))
        return false;
    m_editRow->setText(0, values.spelling);
    m_editRow->setText(1, values.pronunciation);
    m_editRow->setText(2, values.sentence);

    endEdit();
    // Clearing the boxes below sets boolEditDirty again through textChanged, but with the boxes
    // empty editPending still reports nothing pending.
    boolEditDirty = false;
    txtESpell->clear();
    txtEPronounce->clear();
    txtESentence->clear();
    return true;
}

void SpellingListEditor::cmdDelete_Click()
{
    // Works on the selected row; with none selected the click does nothing.
    QTreeWidgetItem *row = ListScreenLook::selectedRow(List);
    if (!row)
        return;
    if (Dialogs::instance().MsgBox(QStringLiteral("Are you sure you want to delete ") +
                                       row->text(0) + QStringLiteral(" from the list?"),
                                   vbYesNo) != vbYes)
        return;
    // The file is rewritten without the row before the row is removed, so a failed write keeps the
    // row in the list.
    if (!rewrite(row, nullptr, {}))
        return;
    // Clearing m_editRow keeps SaveEditedWord from writing into a deleted item.
    if (row == m_editRow)
        m_editRow = nullptr;
    // Deleting a QTreeWidgetItem also removes it from its tree.
    delete row;
    txtESpell->clear();
    txtEPronounce->clear();
    // The edit selection ends even when a different row was being edited; the Edit sentence box is
    // not cleared here.
    boolEditSelected = false;
}

void SpellingListEditor::List_Click()
{
    // A single click abandons an edit. A double click passes through here first via itemClicked,
    // and List_DblClick then refills the boxes.
    txtESpell->clear();
    txtEPronounce->clear();
    txtESentence->clear();
    endEdit();
}

void SpellingListEditor::List_DblClick()
{
    QTreeWidgetItem *row = ListScreenLook::selectedRow(List);
    if (!row)
        return;
    txtESpell->setText(row->text(0));
    txtEPronounce->setText(row->text(1));
    txtESentence->setPlainText(row->text(2));
    m_editRow = row;
    boolEditSelected = true;
    // Filling the boxes fires textChanged and sets boolEditDirty, so the flag is reset last: a
    // word that has just been loaded is not a pending edit.
    boolEditDirty = false;
}

bool SpellingListEditor::editPending() const
{
    // Pending means the spelling or pronunciation box holds text and has changed since it was
    // loaded or saved; the sentence alone never counts.
    return (!txtESpell->text().isEmpty() || !txtEPronounce->text().isEmpty()) && boolEditDirty;
}

bool SpellingListEditor::addPending() const
{
    // The same rule for the Add Word area: text in the spelling or pronunciation box, changed
    // since the last add.
    return (!txtASpell->text().isEmpty() || !txtAPronounce->text().isEmpty()) && boolAddDirty;
}

QPoint SpellingListEditor::editorPlacement(PronunciationTest::Move move) const
{
    const double tpp = FormScaler::kTwipsPerPixel;
    const QRectF list = scaler().exactPixelRect(List);
    const double h = Common::character(Common::kMerlin).Height();
    const double lower = move == PronunciationTest::Move::EditorShort ? 0 : 2600;
    // The list's pixel rect is turned into twips, Merlin's Height() and the drop are subtracted in
    // twips, and the result is turned back into pixels. In the designed layout the list spans 120
    // to the right and 4080 to 7215 down, so Merlin's left is 620 and its top is 7215 - h - 2600,
    // or 7215 - h for EditorShort, where its bottom meets the list's bottom.
    const double x = (list.x() * tpp + 500) / tpp;
    const double y = ((list.y() + list.height()) * tpp - h - lower) / tpp;
    return QPoint(int(std::nearbyint(x)), int(std::nearbyint(y)));
}

void SpellingListEditor::testPronunciation(const QString &name)
{
    const auto &button = PronunciationTest::button(name);
    PronunciationTest::Screen screen;
    screen.form = this;
    // The test reaches this screen's agent, Merlin's placement and mayLeave only through these
    // callbacks.
    screen.ownAgent = [this] { return Agent1(); };
    screen.placement = [this](PronunciationTest::Move move) { return editorPlacement(move); };
    screen.rebindPlacement = PronunciationTest::Move::Editor;
    screen.mayLeave = [this] { return mayLeave(); };
    // The button name picks the boxes: cmdA buttons read the Add Word area and cmdE buttons the
    // Edit Word area, and a trailing 2 reads the pronunciation box instead of the spelling.
    // cmdETest2 therefore sends txtEPronounce's text together with txtESpell's spelling.
    const bool add = name.startsWith(QLatin1String("cmdA"));
    const bool pronunciation = name.endsWith(QLatin1Char('2'));
    QLineEdit *spell = add ? txtASpell : txtESpell;
    QLineEdit *required = pronunciation ? (add ? txtAPronounce : txtEPronounce) : spell;
    PronunciationTest::press(button, required->text(), required->text(), spell->text(), screen);
}

// A screen of its own: characters an earlier screen left standing leave it.
bool SpellingListEditor::usesCharacters() const
{
    return false;
}
