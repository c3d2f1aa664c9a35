/*
 * Screen for editing one spelling list, with an add area, an edit area and a delete area above a
 * three-column tree of the file's words. Form_Activate reads the file once into the rows. After
 * that, an add appends one record, while a save or a delete rebuilds the whole list from the rows
 * through rewrite and changes the rows only after the file has been written. A failed read clears
 * m_path, so checkFile turns every later write into that same error. The dirty flags and the
 * pending tests feed mayLeave, which Back and Main Menu ask before the screen goes and which is
 * also handed to the pronunciation test.
 */
#include "frmEditSpell.h"

#include "ListKinds.h"
#include "SpellingListFile.h"
#include "SpellingWordChecks.h"
#include "core/Common.h"
#include "frmEdit.h"
#include "menu/frmMenu1.h"
#include "platform/agent/Agent.h"
#include "platform/files/AppPaths.h"
#include "platform/files/PathResolver.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/RuntimeError.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <cmath>

namespace {

// kLightYellow is used for the instruction labels and step numbers, kYellow for the area headings.
const char *const kLightYellow = "color: #FFFFC0; background: transparent;";
const char *const kYellow = "color: #FFFF00; background: transparent;";

// setPointSizeF keeps fractional sizes such as 9.75 and 14.25 exact.
QFont times(double points, bool bold = false)
{
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Leading and trailing blanks only, as the list file trims its fields.
QString trimBlanks(QString s)
{
    while (s.startsWith(QLatin1Char(' ')))
        s.remove(0, 1);
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// Columns 0, 1 and 2 hold the spelling, pronunciation and sentence in that order. rewrite relies
// on this order to write unchanged rows back as they were read.
SpellingListFile::Entry entryOf(const QTreeWidgetItem *row)
{
    return {row->text(0), row->text(1), row->text(2)};
}

// The row the user has selected, or none.
QTreeWidgetItem *selectedRow(QTreeWidget *list)
{
    // A current item can exist while nothing is selected; in that case no row is returned, so
    // delete and double click do nothing.
    QTreeWidgetItem *row = list->currentItem();
    return row && row->isSelected() ? row : nullptr;
}

} // namespace

frmEditSpell::frmEditSpell()
    : SingleForm(designedSize(), Placement::FullScreen)
{
    setCaption(QStringLiteral("Edit Spelling List"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xFF));
    setPalette(pal);
    setFont(times(9.75));

    // Image4 is the background picture over the whole designed area. It is made first so that the
    // controls created later lie above it.
    Image4 = new QLabel(this);
    Image4->setScaledContents(true);
    place(Image4, 0, 0, designedSize().width(), designedSize().height());

    // An area: a panel of the background colour covered by the star map, its heading at the
    // top. Its controls are placed at the panel's left and top plus their own.
    auto panel = [&](int l, int t, int w, int h, const QString &heading) {
        // The panel label is returned so that Form_Load can put the star map on it. The heading is
        // a separate label, 120 units in from the panel's left edge and 60 units down from its
        // top.
        auto *p = new QLabel(this);
        p->setScaledContents(true);
        p->setStyleSheet(QStringLiteral("background: #C0C0FF;"));
        place(p, l, t, w, h);
        auto *head = new QLabel(heading, this);
        head->setFont(times(12, true));
        head->setStyleSheet(QString::fromLatin1(kYellow));
        place(head, l + 120, t + 60, w - 240, 315);
        return p;
    };
    // px and py are captured by reference. Each area sets them to its panel's left and top before
    // making its controls, and the big buttons reset them to 0 so their positions are absolute.
    int px = 0, py = 0;
    auto label = [&](const QString &text, int l, int t, int w, int h) {
        auto *lb = new QLabel(text, this);
        lb->setWordWrap(true);
        lb->setStyleSheet(QString::fromLatin1(kLightYellow));
        lb->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        place(lb, px + l, py + t, w, h);
        return lb;
    };
    // The step number sits at 60 against the controls' 480, and 60 above the top of the row it
    // numbers.
    auto step = [&](int number, int top) {
        auto *n = new QLabel(QString::number(number), this);
        n->setFont(times(24));
        n->setStyleSheet(QString::fromLatin1(kLightYellow));
        n->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        place(n, px + 60, py + top - 60, 375, 615);
    };
    auto lineBox = [&](int l, int t, int w, int h) {
        auto *b = new QLineEdit(this);
        place(b, px + l, py + t, w, h);
        return b;
    };
    auto sentenceBox = [&](int l, int t, int w, int h) {
        auto *b = new QPlainTextEdit(this);
        b->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        place(b, px + l, py + t, w, h);
        return b;
    };
    auto button = [&](const QString &caption, int l, int t, int w, int h) {
        auto *b = new GraphicalButton(caption, this);
        place(b, px + l, py + t, w, h);
        return b;
    };
    const QString test = QStringLiteral("Test Pronunciation");

    // Add Word.
    Picture3 = panel(120, 360, 4575, 3735, QStringLiteral("Add Word"));
    // This is set after panel, which ignores px and py; step, label, lineBox, sentenceBox and
    // button all read them.
    px = 120, py = 360;
    step(1, 360);
    label(QStringLiteral("Enter spelling for word"), 480, 360, 3975, 255);
    txtASpell = lineBox(480, 600, 2295, 375);
    step(2, 1080);
    cmdATest = button(test, 480, 1080, 1935, 375);
    step(3, 1560);
    label(QStringLiteral("Optional - enter a different pronunciation and test the "
                         "pronunciation till you are satisfied"),
          480, 1560, 3975, 480);
    txtAPronounce = lineBox(480, 2040, 1935, 375);
    cmdATest2 = button(test, 2520, 2040, 1935, 375);
    step(4, 2480);
    label(QStringLiteral("Optional - enter a sentence containing the word"), 480, 2480, 3975, 280);
    txtASentence = sentenceBox(480, 2760, 3975, 405);
    QPalette navy = txtASentence->palette();
    navy.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80));
    txtASentence->setPalette(navy);
    step(5, 3240);
    cmdAdd = button(QStringLiteral("&Add to List"), 480, 3240, 1935, 375);

    // Edit Word.
    Picture1 = panel(4800, 360, 4575, 3735, QStringLiteral("Edit Word"));
    px = 4800, py = 360;
    step(1, 420);
    label(QStringLiteral("Double click on the word in the list you want to edit"), 480, 420, 3975,
          480);
    step(2, 960);
    label(QStringLiteral("Correct the spelling if necessary"), 480, 960, 3975, 240);
    txtESpell = lineBox(480, 1200, 1935, 375);
    cmdETest = button(test, 2520, 1200, 1935, 375);
    step(3, 1680);
    label(QStringLiteral("Correct the pronunciation if necessary"), 480, 1680, 3975, 240);
    txtEPronounce = lineBox(480, 1920, 1935, 375);
    cmdETest2 = button(test, 2520, 1920, 1935, 375);
    step(4, 2400);
    label(QStringLiteral("Correct the sentence if necessary"), 480, 2400, 3975, 240);
    txtESentence = sentenceBox(480, 2640, 3975, 405);
    step(5, 3240);
    cmdSave = button(QStringLiteral("&Save Changes"), 480, 3240, 1935, 375);

    // Delete Word.
    Picture2 = panel(9480, 360, 1935, 3735, QStringLiteral("Delete Word"));
    px = 9480, py = 360;
    step(1, 420);
    label(QStringLiteral("Click on the word in the list you want to delete"), 480, 420, 1335, 960);
    step(2, 1440);
    cmdDelete = button(QStringLiteral("&Delete"), 480, 1440, 1095, 375);

    lblHead = new QLabel(QStringLiteral("Edit Spelling List"), this);
    lblHead->setFont(times(14.25, true));
    lblHead->setStyleSheet(QStringLiteral("color: #000040; background: transparent;"));
    place(lblHead, 120, 0, 3375, 615);
    // The heading sits above the areas, which begin before its box ends.
    lblHead->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblHead->raise();

    // Single selection with no edit triggers means rows change only through the add, save and
    // delete paths, which keeps the rows in step with the file.
    List = new QTreeWidget(this);
    List->setColumnCount(3);
    List->setHeaderLabels({QStringLiteral("Spell this way"), QStringLiteral("Say it this way"),
                           QStringLiteral("Sentence")});
    List->setRootIsDecorated(false);
    List->setUniformRowHeights(true);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // No column stretches, because setColumnWidths sets all three widths on each resize and
    // activation.
    List->header()->setStretchLastSection(false);
    place(List, 120, 4080, 11295, 3135);

    px = 0, py = 0;
    auto bigButton = [&](const QString &caption, int l, int w) {
        auto *b = button(caption, l, 7320, w, 375);
        b->setFont(times(12, true));
        return b;
    };
    cmdTips = bigButton(QStringLiteral("&Pronunciation Tips"), 4200, 2175);
    cmdHelp = bigButton(QStringLiteral("&Help !"), 6480, 1575);
    cmdBack = bigButton(QStringLiteral("&Back"), 8160, 1575);
    cmdMenu = bigButton(QStringLiteral("&Main Menu"), 9840, 1575);

    // Words typed by users are shown as they are, never as markup.
    for (QLabel *lb : findChildren<QLabel *>())
        lb->setTextFormat(Qt::PlainText);

    // The object names matter. The test buttons are found by name at the end of the constructor,
    // and testPronunciation chooses its boxes from the name's prefix and last character.
    const std::pair<QObject *, const char *> names[] = {{txtASpell, "txtASpell"},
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
                                                        {Image4, "Image4"}};
    for (const auto &[object, name] : names)
        object->setObjectName(QString::fromLatin1(name));

    // Text set by the program moves the flags as typing does.
    for (QLineEdit *box : {txtASpell, txtAPronounce})
        connect(box, &QLineEdit::textChanged, this, [this] { boolAddDirty = true; });
    // Only the spelling and pronunciation boxes set the dirty flags. A change to a sentence box
    // alone leaves nothing pending.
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
    // If a name here does not match a name set above, findChild returns null for that button.
    for (const char *name : {"cmdATest", "cmdATest2", "cmdETest", "cmdETest2"}) {
        const QString n = QString::fromLatin1(name);
        onClick(findChild<GraphicalButton *>(n), [this, n] { testPronunciation(n); });
    }
}

frmEditSpell::~frmEditSpell() = default;

Agent *frmEditSpell::Agent1()
{
    // The agent is created on first use and kept in m_agent after that.
    if (!m_agent)
        m_agent = Agent::create(this);
    return m_agent;
}

void frmEditSpell::Form_Load()
{
    GraphicalButton::putGameFace(findChildren<GraphicalButton *>());
    // If a picture fails to load, its labels are left without it and the screen still works.
    const QPixmap background(AppPaths::programFile(QStringLiteral("bgnew.jpg")));
    if (!background.isNull())
        Image4->setPixmap(background);
    const QPixmap stars(AppPaths::programFile(QStringLiteral("StarMap.gif")));
    if (!stars.isNull())
        for (QLabel *p : {Picture1, Picture2, Picture3})
            p->setPixmap(stars);
}

void frmEditSpell::setColumnWidths()
{
    const int w = List->width();
    // The margin is 200 twips converted to pixels and scaled. With a List 800 pixels wide, the
    // columns are 200, 200 and 400 less the margin.
    const int margin = int(std::lround(200 / FormScaler::kTwipsPerPixel * scaler().scaleX()));
    List->setColumnWidth(0, w / 4);
    List->setColumnWidth(1, w / 4);
    List->setColumnWidth(2, w / 2 - margin);
}

void frmEditSpell::resizeEvent(QResizeEvent *event)
{
    SingleForm::resizeEvent(event);
    // The base resize runs first so that List already has its new width.
    setColumnWidths();
}

void frmEditSpell::Form_Activate()
{
    setColumnWidths();
    // The file is read once a visit: the screen activates again when a dialog of ours
    // closes, and reading again would list every word twice.
    if (m_read)
        return;
    m_read = true;
    readList();
}

void frmEditSpell::readList()
{
    // The path is worked out before the name is checked. On any error it is cleared again, so
    // nothing is ever written to it.
    m_path = ListKinds::filePath(*ListKinds::byWord(QStringLiteral("Spell")), strList);
    List->clear();
    try {
        // Only a name inside the spelling list folder is opened or written.
        if (!PathResolver::isBareFileName(strList))
            throw RuntimeError(
                RuntimeError::FileNotFound,
                QStringLiteral("\"%1\" is not the name of a spelling list.").arg(strList));
        // Every line becomes a row, blank lines included. Row order and row count therefore match
        // the file, and rewrite gives the same lines back.
        const QList<SpellingListFile::Entry> entries = SpellingListFile::readForEdit(m_path);
        QList<QTreeWidgetItem *> rows;
        rows.reserve(entries.size());
        for (const SpellingListFile::Entry &e : entries)
            rows.append(new QTreeWidgetItem({e.spelling, e.pronunciation, e.sentence}));
        List->addTopLevelItems(rows);
    } catch (const RuntimeError &e) {
        // The list stays empty and nothing is ever written over a file that could not be
        // read: every later add, save and delete reports the same error.
        m_path.clear();
        // The read error is kept so that checkFile can raise it again on each later add, save or
        // delete.
        m_readError = e.description();
        m_readErrorNumber = e.number();
        fileError(e);
    }
}

void frmEditSpell::Form_Unload(int &cancel)
{
    Q_UNUSED(cancel);
    HtmlHelpCloseAll();
}

void frmEditSpell::Form_Terminate()
{
    Common::objAgent = nullptr;
    Common::objRequest.reset();
}

bool frmEditSpell::fileError(const RuntimeError &e)
{
    Dialogs::StandardError(e.number(), e.description());
    return false;
}

// The file must still be there: a list deleted behind the editor's back is reported, never
// silently made again.
void frmEditSpell::checkFile() const
{
    // An empty path means the read failed, so the stored number and description are thrown again.
    if (m_path.isEmpty())
        throw RuntimeError(m_readErrorNumber, m_readError);
    // Existence is checked before each write, and the message names the path as resolved.
    if (!PathResolver::exists(m_path))
        throw RuntimeError(RuntimeError::FileNotFound,
                           QStringLiteral("The list \"%1\" is no longer there.")
                               .arg(PathResolver::resolve(m_path)));
}

bool frmEditSpell::AddWord()
{
    // An add drops any edit selection: the edit row is forgotten and the edit spelling and
    // pronunciation boxes are emptied, so a later save asks for a double click again.
    boolEditSelected = false;
    m_editRow = nullptr;
    txtESpell->clear();
    txtEPronounce->clear();

    QString text = SpellingWordChecks::fieldMessages(
        txtASpell->text(), txtAPronounce->text(), txtASentence->toPlainText(),
        QStringLiteral("Please enter the spelling for the new word. "));
    // The word limit is tested only once the fields pass, so field messages come first. At 32,767
    // rows the add is refused.
    if (text.isEmpty() && List->topLevelItemCount() >= 32767)
        text = QStringLiteral("A spelling list holds at most 32,767 words. ");
    if (!text.isEmpty()) {
        Dialogs::instance().MsgBox(text);
        return false;
    }

    // The sentence is flattened before it is trimmed, so "Hi\n" becomes "Hi " and then "Hi".
    const QString sentence = SpellingWordChecks::oneLine(txtASentence->toPlainText());
    try {
        checkFile();
        SpellingListFile::append(m_path, {trimBlanks(txtASpell->text()),
                                          trimBlanks(txtAPronounce->text()), trimBlanks(sentence)});
    } catch (const RuntimeError &e) {
        // fileError returns false. A failed append therefore leaves the boxes, the rows and
        // boolAddDirty as they were, so the add can be tried again.
        return fileError(e);
    }
    // The row keeps the pronunciation and sentence as typed; a later rewrite writes them so.
    List->addTopLevelItem(
        new QTreeWidgetItem({trimBlanks(txtASpell->text()), txtAPronounce->text(), sentence}));

    // Clearing fires textChanged, which sets boolAddDirty, so the flag is reset afterwards.
    txtASpell->clear();
    txtAPronounce->clear();
    txtASentence->clear();
    boolAddDirty = false;
    return true;
}

bool frmEditSpell::rewrite(QTreeWidgetItem *skip, QTreeWidgetItem *changed,
                           const SpellingListFile::Entry &values)
{
    // The rows are written in order, leaving out skip and putting values in place of changed. For
    // example, rows A, B, C with skip B write A, C; with changed B they write A, values, C.
    QList<SpellingListFile::Entry> entries;
    entries.reserve(List->topLevelItemCount());
    for (int i = 0; i < List->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = List->topLevelItem(i);
        if (row == skip)
            continue;
        entries.append(row == changed ? values : entryOf(row));
    }
    try {
        checkFile();
        SpellingListFile::rewrite(m_path, entries);
    } catch (const RuntimeError &e) {
        return fileError(e);
    }
    return true;
}

bool frmEditSpell::SaveEditedWord()
{
    // A save needs both a double click (the flag) and a row that still exists. Delete and add
    // clear m_editRow.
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
    // Edited values go to the file untrimmed, as typed, with only the sentence flattened. If the
    // write fails, the row and the boxes keep the edit so it can be saved again.
    if (!rewrite(nullptr, m_editRow, values))
        return false;
    m_editRow->setText(0, values.spelling);
    m_editRow->setText(1, values.pronunciation);
    m_editRow->setText(2, values.sentence);

    // Only after a successful save is the edit selection dropped and the boxes emptied.
    boolEditSelected = false;
    m_editRow = nullptr;
    boolEditDirty = false;
    txtESpell->clear();
    txtEPronounce->clear();
    txtESentence->clear();
    return true;
}

void frmEditSpell::cmdDelete_Click()
{
    QTreeWidgetItem *row = selectedRow(List);
    if (!row)
        return;
    // The question names the row's spelling; any answer but Yes leaves the list alone.
    if (Dialogs::instance().MsgBox(QStringLiteral("Are you sure you want to delete ") +
                                       row->text(0) + QStringLiteral(" from the list?"),
                                   vbYesNo) != vbYes)
        return;
    // The row is left out of the rewrite, and it is deleted from the tree only once the file no
    // longer holds it.
    if (!rewrite(row, nullptr, {}))
        return;
    // Forgetting the edit row keeps a later save from using an item that has been deleted.
    if (row == m_editRow)
        m_editRow = nullptr;
    delete row;
    txtESpell->clear();
    txtEPronounce->clear();
    boolEditSelected = false;
}

void frmEditSpell::List_Click()
{
    // A single click cancels any edit in progress, so a save needs a fresh double click.
    txtESpell->clear();
    txtEPronounce->clear();
    txtESentence->clear();
    boolEditSelected = false;
    m_editRow = nullptr;
}

void frmEditSpell::List_DblClick()
{
    QTreeWidgetItem *row = selectedRow(List);
    if (!row)
        return;
    // setText fires textChanged and sets boolEditDirty, so the flag is cleared at the end of this
    // method.
    txtESpell->setText(row->text(0));
    txtEPronounce->setText(row->text(1));
    txtESentence->setPlainText(row->text(2));
    m_editRow = row;
    boolEditSelected = true;
    boolEditDirty = false;
}

bool frmEditSpell::editPending() const
{
    // Pending needs both text and a change. A flag set by clearing the boxes counts for nothing
    // once the boxes are empty.
    return (!txtESpell->text().isEmpty() || !txtEPronounce->text().isEmpty()) && boolEditDirty;
}

bool frmEditSpell::addPending() const
{
    return (!txtASpell->text().isEmpty() || !txtAPronounce->text().isEmpty()) && boolAddDirty;
}

bool frmEditSpell::mayLeave()
{
    // The lambdas let mayLeaveEditor ask the pending state again after the edit's save has run.
    return SpellingWordChecks::mayLeaveEditor(
        [this] { return editPending(); }, [this] { return SaveEditedWord(); },
        [this] { return addPending(); }, [this] { return AddWord(); });
}

void frmEditSpell::leave(bool toMenu)
{
    // If the user cancels, or a save fails, the screen stays.
    if (!mayLeave())
        return;
    if (toMenu) {
        frmMenu1::instance().Show();
    } else {
        frmEdit &edit = frmEdit::instance();
        // frmEdit is shown with strAction set to "Spell" before Show is called.
        edit.strAction = QStringLiteral("Spell");
        edit.Show();
    }
    // The next screen is shown before this one unloads.
    Unload();
}

QPoint frmEditSpell::editorPlacement(PronunciationTest::Move move) const
{
    // Pixels are converted to twips, offset, and converted back. For example, with 15 twips per
    // pixel, a list bottom at 480 pixels (7200 twips), h = 1800 and the 2600 offset, the result is
    // 2800 twips, which rounds to 187 pixels.
    const double tpp = FormScaler::kTwipsPerPixel;
    const QRectF list = scaler().exactPixelRect(List);
    const double h = Common::character(Common::kMerlin).Height();
    const double lower = move == PronunciationTest::Move::EditorShort ? 0 : 2600;
    const double x = (list.x() * tpp + 500) / tpp;
    const double y = ((list.y() + list.height()) * tpp - h - lower) / tpp;
    return QPoint(int(std::nearbyint(x)), int(std::nearbyint(y)));
}

void frmEditSpell::testPronunciation(const QString &name)
{
    const auto &button = PronunciationTest::button(name);
    PronunciationTest::Screen screen;
    screen.form = this;
    screen.ownAgent = [this] { return Agent1(); };
    screen.placement = [this](PronunciationTest::Move move) { return editorPlacement(move); };
    screen.rebindPlacement = PronunciationTest::Move::Editor;
    screen.mayLeave = [this] { return mayLeave(); };
    // The button name chooses the boxes. A "cmdA" prefix means the add area, otherwise the edit
    // area; a final "2" means the pronunciation box, otherwise the spelling box.
    const bool add = name.startsWith(QLatin1String("cmdA"));
    const bool pronunciation = name.endsWith(QLatin1Char('2'));
    QLineEdit *spell = add ? txtASpell : txtESpell;
    QLineEdit *required = pronunciation ? (add ? txtAPronounce : txtEPronounce) : spell;
    // The chosen box's text is passed twice, followed by the area's spelling.
    PronunciationTest::press(button, required->text(), required->text(), spell->text(), screen);
}
