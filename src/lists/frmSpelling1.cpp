/*
 * Screen where a spelling list is built: the user types a list name, a word, an optional
 * pronunciation and an optional sentence, adds them as a three-column row of List1, deletes rows,
 * and saves the rows as a spelling list file. boolListDirty records unsaved changes; Back, Main
 * Menu, starting the demo and the pronunciation test all ask through
 * SpellingWordChecks::mayLeaveCreator, which can call SaveList. A guided demo can also run here:
 * boolDemoRunning makes the boxes read-only and makes the click handlers return early, DemoRunner
 * drives the controls through the Host callbacks, and StopDemo or EndDemo put the screen back. On
 * losing focus the name and pronunciation boxes are lowercased and the word box is run through
 * caseRule, and Enter in any box clicks Add to List.
 */
#include "frmSpelling1.h"

#include "DemoRunner.h"
#include "GuidedDemo.h"
#include "ListKinds.h"
#include "PronunciationTest.h"
#include "SpellingListFile.h"
#include "SpellingWordChecks.h"
#include "core/Common.h"
#include "frmList.h"
#include "menu/frmMenu1.h"
#include "platform/agent/Agent.h"
#include "platform/files/AppPaths.h"
#include "platform/files/PathResolver.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/RuntimeError.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <cmath>
#include <functional>

namespace {

// Light yellow text with no background, for the labels and step numbers drawn on the dark panel.
const char *const kLightYellow = "color: #FFFFC0; background: transparent;";
// cmdDemo_Click tells the demo state from cmdDemo's caption by comparing it with these two
// strings, so they must stay the only captions it is given.
const QString kViewDemo = QStringLiteral("&View Demo");
const QString kExitDemo = QStringLiteral("&Exit Demo");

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
    // Only spaces are removed, not tabs or other white space: "  cat " becomes "cat".
    while (s.startsWith(QLatin1Char(' ')))
        s.remove(0, 1);
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

} // namespace

frmSpelling1::frmSpelling1()
    : SingleForm(designedSize(), Placement::FullScreen)
{
    setCaption(QStringLiteral("Create a Spelling List"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);
    setFont(times(9.75));

    Image1 = new QLabel(this);
    Image1->setScaledContents(true);
    // Full-screen background picture; Form_Load gives it a pixmap when the file loads.
    place(Image1, 0, 0, 11295, 8055);

    // The input panel; its controls are placed at the panel's left and top plus their own.
    Picture1 = new QLabel(this);
    Picture1->setScaledContents(true);
    Picture1->setStyleSheet(QStringLiteral("background: #202848;"));
    place(Picture1, 120, 360, 3255, 7215);
    // These must match Picture1's left and top, since the panel's controls are placed at px and py
    // plus their own offsets. For example, txtName ends up at 600, 720.
    const int px = 120, py = 360;

    // Each caption is word-wrapped and aligned top-left inside its given rectangle.
    auto label = [&](const QString &text, int l, int t, int w, int h, const char *style) {
        auto *lb = new QLabel(text, this);
        lb->setWordWrap(true);
        lb->setStyleSheet(QString::fromLatin1(style));
        lb->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        place(lb, px + l, py + t, w, h);
        return lb;
    };
    Label3 = label(QStringLiteral("Enter list name"), 480, 120, 1815, 255, kLightYellow);
    txtName = new QLineEdit(this);
    place(txtName, px + 480, py + 360, 2535, 405);
    Label1 = label(QStringLiteral("Enter spelling for word"), 480, 840, 2655, 495, kLightYellow);
    txtNew = new QLineEdit(this);
    place(txtNew, px + 480, py + 1080, 2535, 405);
    cmdTestit = new GraphicalButton(QStringLiteral("Test Pronunciation"), this);
    place(cmdTestit, px + 960, py + 1560, 2055, 375);
    Label5 = label(QStringLiteral("Optional - enter a different pronunciation and test the "
                                  "pronunciation till you are satisfied"),
                   480, 2040, 2655, 975, kLightYellow);
    txtPronounce = new QLineEdit(this);
    place(txtPronounce, px + 480, py + 3000, 2535, 405);
    cmdTest = new GraphicalButton(QStringLiteral("Test Pronunciation"), this);
    place(cmdTest, px + 960, py + 3480, 2055, 375);
    Label4 = label(QStringLiteral("Optional - enter a sentence containing the word"), 480, 3960,
                   2655, 495, kLightYellow);
    txtSentence = new QPlainTextEdit(this);
    txtSentence->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(txtSentence, px + 480, py + 4440, 2535, 645);
    Command1 = new GraphicalButton(QStringLiteral("&Add to List"), this);
    place(Command1, px + 960, py + 5160, 2055, 375);
    Label15 =
        label(QStringLiteral("Click button or Press Enter"), 240, 5520, 2775, 375, kLightYellow);
    Label15->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label13 = label(QStringLiteral("Repeat steps 2 to 6 till you have added all of the words"), 480,
                    6000, 2655, 735, kLightYellow);
    Command3 = new GraphicalButton(QStringLiteral("&Save List"), this);
    place(Command3, px + 960, py + 6720, 2055, 375);

    // The step numbers, level with their steps.
    const int stepTops[] = {120, 840, 1560, 2040, 3960, 5160, 6000, 6720};
    // Eight step numbers, one for each entry of stepTops, each drawn 60 right of the panel edge
    // and 60 above its step. Step 1 is at 180, 420.
    for (int i = 0; i < 8; ++i) {
        auto *n = new QLabel(QString::number(i + 1), this);
        n->setFont(times(24));
        n->setStyleSheet(QString::fromLatin1(kLightYellow));
        n->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        place(n, px + 60, py + stepTops[i] - 60, 375, 615);
    }

    // Dark heading above the panel.
    lblHead = new QLabel(QStringLiteral("Create a New Spelling List"), this);
    lblHead->setFont(times(14.25, true));
    lblHead->setStyleSheet(QStringLiteral("color: #000040; background: transparent;"));
    place(lblHead, 120, 0, 5055, 615);

    // The rows hold spelling, pronunciation and sentence in that order; every reader of List1 here
    // takes columns 0, 1 and 2 in that order.
    List1 = new QTreeWidget(this);
    List1->setColumnCount(3);
    List1->setHeaderLabels({QStringLiteral("Spell this way"), QStringLiteral("Say it this way"),
                            QStringLiteral("Sentence containing word")});
    List1->setRootIsDecorated(false);
    List1->setUniformRowHeights(true);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Column widths are set by setColumnWidths rather than by stretching the last column.
    List1->header()->setStretchLastSection(false);
    place(List1, 3360, 360, 7695, 6255);

    Label2 = new QLabel(
        QStringLiteral("To remove a word from the list click on it then click Delete Word"), this);
    Label2->setWordWrap(true);
    Label2->setStyleSheet(QStringLiteral("background: transparent;"));
    place(Label2, 4320, 6720, 5295, 495);
    Command2 = new GraphicalButton(QStringLiteral("&Delete Word"), this);
    place(Command2, 9600, 6720, 1455, 375);

    // The bottom row of buttons sits at 7200, in a larger bold font.
    auto bigButton = [&](const QString &caption, int l, int w) {
        auto *b = new GraphicalButton(caption, this);
        b->setFont(times(12, true));
        place(b, l, 7200, w, 375);
        return b;
    };
    Command5 = bigButton(QStringLiteral("&Pronunciation Tips"), 3600, 2295);
    cmdHelp = bigButton(QStringLiteral("&Help !"), 5880, 1095);
    cmdDemo = bigButton(kViewDemo, 6960, 1575);
    cmdBack = bigButton(QStringLiteral("&Back"), 8520, 1095);
    Command4 = bigButton(QStringLiteral("&Main Menu"), 9600, 1455);

    // Words and names typed by users are shown as they are, never as markup.
    for (QLabel *lb : findChildren<QLabel *>())
        lb->setTextFormat(Qt::PlainText);

    // The object names are what findChild looks up: demoRect, the demo's typing callback and the
    // demo panel "Picture1" all find controls by these strings.
    const std::pair<QObject *, const char *> names[] = {
        {txtName, "txtName"},         {txtNew, "txtNew"},     {txtPronounce, "txtPronounce"},
        {txtSentence, "txtSentence"}, {List1, "List1"},       {cmdTestit, "cmdTestit"},
        {cmdTest, "cmdTest"},         {Command1, "Command1"}, {Command2, "Command2"},
        {Command3, "Command3"},       {Command4, "Command4"}, {Command5, "Command5"},
        {cmdHelp, "cmdHelp"},         {cmdDemo, "cmdDemo"},   {cmdBack, "cmdBack"},
        {Picture1, "Picture1"},       {lblHead, "lblHead"},   {Image1, "Image1"}};
    for (const auto &[object, name] : names)
        object->setObjectName(QString::fromLatin1(name));

    // The filter lets eventFilter catch focus-out on all four boxes and Enter in the sentence box.
    for (QWidget *box : {static_cast<QWidget *>(txtName), static_cast<QWidget *>(txtNew),
                         static_cast<QWidget *>(txtPronounce), static_cast<QWidget *>(txtSentence)})
        box->installEventFilter(this);
    // Add to List is the screen's default button: Enter in any box clicks it.
    for (QLineEdit *box : {txtName, txtNew, txtPronounce})
        connect(box, &QLineEdit::returnPressed, Command1, &QAbstractButton::click);

    onClick(Command1, [this] { Command1_Click(); });
    onClick(Command2, [this] { Command2_Click(); });
    onClick(Command3, [this] { Command3_Click(); });
    onClick(cmdBack, [this] { leave(false); });
    onClick(Command4, [this] { leave(true); });
    // The click sound plays even during the demo, but the help opens only when no demo runs.
    onClick(cmdHelp, [this] {
        Common::PlayClick();
        if (!boolDemoRunning)
            HtmlHelp(QStringLiteral("Add a New Spelling List.htm"));
    });
    onClick(Command5, [this] {
        Common::PlayClick();
        if (!boolDemoRunning)
            HtmlHelp(QStringLiteral("Tips on Pronunciation.htm"));
    });
    // Both pronunciation buttons go through one method; the name passed decides which box is
    // spoken.
    onClick(cmdTestit, [this] { testPronunciation(QStringLiteral("cmdTestit")); });
    onClick(cmdTest, [this] { testPronunciation(QStringLiteral("cmdTest")); });
    onClick(cmdDemo, [this] { cmdDemo_Click(); });
}

frmSpelling1::~frmSpelling1() = default;

// The agent is made on first use and kept for later calls.
Agent *frmSpelling1::Agent1()
{
    if (!m_agent)
        m_agent = Agent::create(this);
    return m_agent;
}

void frmSpelling1::Form_Load()
{
    // A picture file that fails to load leaves its label without a pixmap.
    GraphicalButton::putGameFace(findChildren<GraphicalButton *>());
    const QPixmap background(AppPaths::programFile(QStringLiteral("Bgnew.jpg")));
    if (!background.isNull())
        Image1->setPixmap(background);
    const QPixmap panel(AppPaths::programFile(QStringLiteral("StarMap.gif")));
    if (!panel.isNull())
        Picture1->setPixmap(panel);
}

void frmSpelling1::setColumnWidths()
{
    // Integer division splits the width a quarter, a quarter and a half: a width of 802 gives 200,
    // 200 and 401.
    const int w = List1->width();
    List1->setColumnWidth(0, w / 4);
    List1->setColumnWidth(1, w / 4);
    List1->setColumnWidth(2, w / 2);
}

void frmSpelling1::resizeEvent(QResizeEvent *event)
{
    // Widths are recomputed after each resize so the columns keep their shares.
    SingleForm::resizeEvent(event);
    setColumnWidths();
}

void frmSpelling1::Form_Activate()
{
    setColumnWidths();
    // The guided demo has reached this screen: the demonstration runs now, with the
    // characters the demo brought. A later activation while it runs (or after an error left
    // it running) starts nothing.
    if (!Common::boolSpellDemo || boolDemoRunning)
        return;
    // The flag is set before anything else, so an activation while the demo starts finds it set
    // and returns.
    boolDemoRunning = true;
    lockInputs(true);
    cmdDemo->setText(kExitDemo);
    RunSpellingDemo();
}

void frmSpelling1::cmdDemo_Click()
{
    // While a demo runs, only the Exit Demo caption stops it; a click on any other caption does
    // nothing.
    if (boolDemoRunning) {
        if (cmdDemo->text() == kExitDemo)
            StopDemo();
        return;
    }
    if (cmdDemo->text() != kViewDemo)
        return;
    // The demonstration starts on an empty screen: words not yet saved are offered for
    // saving first, and nothing starts when that save is declined or fails.
    if (!SpellingWordChecks::mayLeaveCreator(boolListDirty, [this] { return SaveList(); }))
        return;
    // The rows are about to be cleared, so whether they were saved or not, nothing unsaved is
    // left.
    boolListDirty = false;

    cmdDemo->setText(kExitDemo);
    boolDemoRunning = true;
    txtName->clear();
    txtNew->clear();
    txtPronounce->clear();
    List1->clear();
    lockInputs(true);

    // Error 91 (no characters, no engine) goes on with the next step; any other error ends
    // the start, and Exit Demo then puts the screen back.
    auto step = [](const std::function<void()> &f) {
        try {
            f();
            return true;
        } catch (const RuntimeError &e) {
            // Only ObjectNotSet counts as going on; any other RuntimeError makes step return
            // false.
            return e.number() == RuntimeError::ObjectNotSet;
        }
    };
    if (!step([this] {
            bool connected = false;
            // A Connected call that throws counts as not connected.
            try {
                connected = Common::agent().Connected();
            } catch (const RuntimeError &) {
            }
            if (!connected) {
                // With no connected agent, this screen's own agent is installed in Common and the
                // characters are loaded.
                Common::objAgent = Agent1();
                Common::LoadCharacters();
            }
        }))
        return;
    if (!step([] {
            Character &genie = Common::character(Common::kGenie);
            if (!genie.Visible())
                genie.Show();
        }))
        return;
    RunSpellingDemo();
}

void frmSpelling1::RunSpellingDemo()
{
    // Host ties the demo script to this screen; stopFlag lets the runner see StopDemo's request
    // through boolStopDemo.
    DemoRunner::Host host;
    host.form = this;
    host.stopFlag = &boolStopDemo;
    host.panel = QStringLiteral("Picture1");
    host.rect = [this](const QString &control) { return demoRect(control); };
    // The sentence box is a plain-text editor, so it is set apart; any other name is looked up as
    // a QLineEdit, and a name that is not found is ignored.
    host.type = [this](const QString &control, const QString &text) {
        if (control == QLatin1String("txtSentence"))
            txtSentence->setPlainText(text);
        else if (auto *box = findChild<QLineEdit *>(control))
            box->setText(text);
    };
    host.addRow = [this](const QStringList &columns) {
        auto *row = new QTreeWidgetItem(List1);
        // Cells past the third are dropped; a row with fewer columns leaves the rest empty.
        for (int i = 0; i < columns.size() && i < 3; ++i)
            row->setText(i, columns.at(i));
    };
    host.clearList = [this] { List1->clear(); };
    host.save = [this] { SaveSample(); };
    host.end = [this] { EndDemo(); };
    // Only a failed run on a screen still loaded unlocks the boxes; boolDemoRunning stays true, so
    // the other handlers still refuse until Exit Demo.
    if (DemoRunner(host).run(Demo::SpellingDemo()) == DemoRunner::Outcome::Failed && !isUnloaded())
        // The screen stays running with Exit Demo offered, but its boxes take typing again.
        lockInputs(false);
}

QRectF frmSpelling1::demoRect(const QString &control) const
{
    // A name that matches no control gives an empty rectangle.
    auto *w = findChild<QWidget *>(control);
    return w ? scaler().exactPixelRect(w) : QRectF();
}

void frmSpelling1::StopDemo()
{
    // Set first, so the runner stops at its next check while the characters are being stopped
    // here.
    boolStopDemo = true;
    // Each step is tried on its own: a character that is gone must not keep the screen
    // from being put back. Exit Demo takes the characters away at once, without their
    // hiding animation.
    auto step = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const RuntimeError &) {
        }
    };
    step([] { Common::character(Common::kGenie).Stop(); });
    step([] { Common::character(Common::kGenie).StopAll(); });
    step([] { Common::character(Common::kMerlin).Stop(); });
    step([] { Common::character(Common::kMerlin).StopAll(); });
    step([] {
        Character &genie = Common::character(Common::kGenie);
        if (genie.Visible())
            genie.Hide(true);
    });
    step([] {
        Character &merlin = Common::character(Common::kMerlin);
        if (merlin.Visible())
            merlin.Hide(true);
    });
    List1->clear();
    txtName->clear();
    txtNew->clear();
    txtPronounce->clear();
    lockInputs(false);
    // The demo flags are cleared only after the screen has been put back.
    GuidedDemo::Finish(Common::boolSpellDemo);
    boolDemoRunning = false;
    cmdDemo->setText(kViewDemo);
}

void frmSpelling1::EndDemo()
{
    // The normal end of the script: the characters hide with their animation, and the rows and
    // boxes the demo filled are left as they are.
    Common::character(Common::kMerlin).Hide();
    Common::character(Common::kGenie).Hide();
    lockInputs(false);
    GuidedDemo::Finish(Common::boolSpellDemo);
    boolDemoRunning = false;
    cmdDemo->setText(kViewDemo);
}

void frmSpelling1::lockInputs(bool locked)
{
    // The boxes are made read-only rather than disabled; the buttons stay live, and their handlers
    // check boolDemoRunning.
    txtName->setReadOnly(locked);
    txtNew->setReadOnly(locked);
    txtPronounce->setReadOnly(locked);
    txtSentence->setReadOnly(locked);
}

QString frmSpelling1::sampleListPath() const
{
    // The demo's sample is the spelling list named "Week1".
    return ListKinds::filePath(*ListKinds::byWord(QStringLiteral("Spell")),
                               QStringLiteral("Week1"));
}

QByteArray frmSpelling1::sampleListBytes()
{
    // The rows the demonstration adds, as the list file holds them.
    QByteArray bytes;
    // Builds the bytes the demo's rows would make: each AddRow step becomes one record in Latin-1
    // followed by CR LF, so sampleMayBeWritten can compare them with a file already there.
    for (const Demo::Step &step : Demo::SpellingDemo().steps) {
        if (step.kind != Demo::Step::AddRow)
            continue;
        const QStringList &row = step.row;
        bytes +=
            SpellingListFile::buildRecord({row.value(0), row.value(1), row.value(2)}).toLatin1() +
            "\r\n";
    }
    return bytes;
}

void frmSpelling1::SaveSample()
{
    // The sample goes in as the demonstration built it, without a question or a message,
    // and only where it replaces nothing but an earlier sample: a teacher's own list of
    // the same name, in any letter case, is left as it is.
    const QString path = sampleListPath();
    if (!DemoRunner::sampleMayBeWritten(path, sampleListBytes()))
        return;
    // What is written is List1 as it is now, not the script's rows.
    QList<SpellingListFile::Entry> entries;
    for (int i = 0; i < List1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = List1->topLevelItem(i);
        entries.append({row->text(0), row->text(1), row->text(2)});
    }
    SpellingListFile::save(path, entries);
    boolListDirty = false;
}

void frmSpelling1::Form_Unload(int &cancel)
{
    Q_UNUSED(cancel);
    HtmlHelpCloseAll();
}

bool frmSpelling1::eventFilter(QObject *watched, QEvent *event)
{
    // On losing focus, the name and pronunciation are lowercased and the spelling goes through
    // caseRule; empty boxes are left alone.
    if (event->type() == QEvent::FocusOut) {
        if (watched == txtName || watched == txtPronounce) {
            auto *box = static_cast<QLineEdit *>(watched);
            if (!box->text().isEmpty())
                box->setText(box->text().toLower());
        } else if (watched == txtNew) {
            if (!txtNew->text().isEmpty())
                txtNew->setText(SpellingWordChecks::caseRule(txtNew->text()));
        }
    } else if (event->type() == QEvent::KeyPress && watched == txtSentence) {
        // The default button takes Enter from the sentence box too.
        auto *key = static_cast<QKeyEvent *>(event);
        // Only Enter with no modifier is taken; returning true keeps the sentence box from getting
        // the new line.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            Command1->click();
            return true;
        }
    }
    return SingleForm::eventFilter(watched, event);
}

void frmSpelling1::Command1_Click()
{
    if (boolDemoRunning)
        return;
    // An empty result means the fields passed; the last argument is the message for a missing
    // spelling.
    QString text = SpellingWordChecks::fieldMessages(
        txtNew->text(), txtPronounce->text(), txtSentence->toPlainText(),
        QStringLiteral("Please enter the spelling for the word. "));
    // The row limit is checked only when the fields pass, so with 32767 rows already present
    // nothing more is added.
    if (text.isEmpty() && List1->topLevelItemCount() >= 32767)
        text = QStringLiteral("A spelling list holds at most 32,767 words. ");
    if (!text.isEmpty()) {
        Dialogs::instance().MsgBox(text);
        return;
    }
    boolListDirty = true;
    auto *row = new QTreeWidgetItem(List1);
    // Only the spelling is trimmed; the pronunciation is stored as typed and the sentence is made
    // a single line.
    row->setText(0, trimBlanks(txtNew->text()));
    row->setText(1, txtPronounce->text());
    row->setText(2, SpellingWordChecks::oneLine(txtSentence->toPlainText()));
    txtNew->clear();
    txtPronounce->clear();
    txtSentence->clear();
    // Focus goes back to the word box, ready for the next word.
    txtNew->setFocus();
}

void frmSpelling1::Command2_Click()
{
    if (boolDemoRunning || List1->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem *row = List1->currentItem();
    // The current row must also be selected, so a row that only has focus is not deleted.
    if (!row || !row->isSelected())
        return;
    if (Dialogs::instance().MsgBox(QStringLiteral("Are you sure you want to delete ") +
                                       row->text(0) + QStringLiteral(" from the list?"),
                                   vbYesNo) != vbYes)
        return;
    delete row;
    // Removing words is an unsaved change too: leaving now asks "Save list?".
    boolListDirty = true;
}

void frmSpelling1::Command3_Click()
{
    if (boolDemoRunning)
        return;
    // Any of these characters in the name stops the save; SaveList also checks the name, because
    // the leave and demo paths call it without this check.
    static const QString forbidden = QStringLiteral("?><*./~\\");
    for (QChar c : txtName->text()) {
        if (forbidden.contains(c)) {
            Dialogs::instance().MsgBox(nameCharsMessage());
            txtName->setFocus();
            return;
        }
    }
    SaveList();
}

bool frmSpelling1::SaveList()
{
    const QString name = txtName->text();
    if (name.isEmpty()) {
        Dialogs::instance().MsgBox(QStringLiteral("Please enter a name for this spelling list."));
        txtName->setFocus();
        return false;
    }
    // Every path to the save keeps the list inside the spelling list folder.
    if (!PathResolver::isBareFileName(name)) {
        Dialogs::instance().MsgBox(nameCharsMessage());
        txtName->setFocus();
        return false;
    }
    const QString path = ListKinds::filePath(*ListKinds::byWord(QStringLiteral("Spell")), name);
    // When the file exists, any answer but Yes returns false with nothing written.
    if (PathResolver::exists(path) &&
        Dialogs::instance().MsgBox(
            QStringLiteral("There is already a list called ") + name +
                QStringLiteral(". Do you want to overwrite it with this list?"),
            vbYesNo, QStringLiteral("List Already Exists")) != vbYes)
        return false;

    QList<SpellingListFile::Entry> entries;
    entries.reserve(List1->topLevelItemCount());
    for (int i = 0; i < List1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = List1->topLevelItem(i);
        entries.append({row->text(0), row->text(1), row->text(2)});
    }
    try {
        SpellingListFile::save(path, entries);
    } catch (const RuntimeError &e) {
        // A failed write reports the error's description and returns false, so a caller asking
        // before leaving stays on this screen.
        Dialogs::instance().MsgBox(QStringLiteral("The list could not be saved. ") +
                                   e.description());
        return false;
    }
    boolListDirty = false;
    // During the demo the save is silent.
    if (!boolDemoRunning)
        Dialogs::instance().MsgBox(QStringLiteral("Your list has been saved."));
    return true;
}

void frmSpelling1::leave(bool toMenu)
{
    if (boolDemoRunning)
        return;
    // Leaving needs mayLeaveCreator's consent; a declined or failed save keeps the screen open.
    if (!SpellingWordChecks::mayLeaveCreator(boolListDirty, [this] { return SaveList(); }))
        return;
    if (toMenu)
        frmMenu1::instance().Show();
    else
        frmList::instance().Show();
    // The next screen is shown before this one unloads.
    Unload();
}

QPoint frmSpelling1::creatorPlacement() const
{
    const double tpp = FormScaler::kTwipsPerPixel;
    const QRectF box = scaler().exactPixelRect(txtNew);
    const QRectF panel = scaler().exactPixelRect(Picture1);
    // The box's left and width are in twips inside the panel; the panel's place in pixels.
    const double boxRight = (box.x() - panel.x()) * tpp + box.width() * tpp;
    double x, y;
    // An 800-pixel-wide screen uses an offset of 800 and a top of 0; any other width uses 250 and
    // the panel's top divided by the twips-per-pixel value.
    if (Common::intScreenWidth == 800) {
        x = (boxRight - panel.x() - 800) / tpp;
        y = 0;
    } else {
        x = (boxRight - panel.x() - 250) / tpp;
        y = panel.y() / tpp;
    }
    // Each coordinate is rounded to a whole pixel with nearbyint.
    return QPoint(int(std::nearbyint(x)), int(std::nearbyint(y)));
}

void frmSpelling1::testPronunciation(const QString &name)
{
    if (boolDemoRunning)
        return;
    // The button's settings are looked up by the name passed in.
    const auto &button = PronunciationTest::button(name);
    PronunciationTest::Screen screen;
    screen.form = this;
    screen.ownAgent = [this] { return Agent1(); };
    screen.placement = [this](PronunciationTest::Move) { return creatorPlacement(); };
    screen.rebindPlacement = PronunciationTest::Move::Creator;
    screen.mayLeave = [this] {
        return SpellingWordChecks::mayLeaveCreator(boolListDirty, [this] { return SaveList(); });
    };
    // cmdTestit speaks the spelling box and cmdTest the pronunciation box; the spelling box is
    // passed again as the word itself.
    const bool spelling = name == QLatin1String("cmdTestit");
    PronunciationTest::press(button, spelling ? txtNew->text() : txtPronounce->text(),
                             spelling ? txtNew->text() : txtPronounce->text(), txtNew->text(),
                             screen);
}
