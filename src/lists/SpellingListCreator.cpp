#include "SpellingListCreator.h"

#include "DemoRunner.h"
#include "GuidedDemo.h"
#include "ListKinds.h"
#include "ListScreenLook.h"
#include "PronunciationTest.h"
#include "SpellingListFile.h"
#include "SpellingWordChecks.h"
#include "core/Common.h"
#include "platform/agent/Agent.h"
#include "platform/files/PathResolver.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/DefaultButton.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/RuntimeError.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <cmath>
#include <functional>

namespace {

const QString kViewDemo = QStringLiteral("&View Demo");
const QString kExitDemo = QStringLiteral("&Exit Demo");

} // namespace

SpellingListCreator::SpellingListCreator()
    : SingleForm(designedSize(), Placement::FullScreen)
    , ListCreatorBase(this)
{
    setCaption(QStringLiteral("Create a Spelling List"));
    ListScreenLook look(*this, QColor(0xE0, 0xE0, 0xE0), 9.75);
    Image1 = look.background();

    // The input panel; its controls are placed at the panel's left and top plus their own.
    Picture1 = look.area(120, 360, 3255, 7215, QString::fromLatin1(ListScreenLook::kNavyPanel));
    auto lineBox = [&](int l, int t) {
        auto *b = new QLineEdit(this);
        look.place(b, l, t, 2535, 405);
        return b;
    };
    Label3 = look.label(QStringLiteral("Enter list name"), 480, 120, 1815, 255);
    txtName = lineBox(480, 360);
    Label1 = look.label(QStringLiteral("Enter spelling for word"), 480, 840, 2655, 495);
    txtNew = lineBox(480, 1080);
    cmdTestit = look.button(QStringLiteral("Test Pronunciation"), 960, 1560, 2055, 375);
    Label5 = look.label(QStringLiteral("Optional - enter a different pronunciation and test the "
                                       "pronunciation till you are satisfied"),
                        480, 2040, 2655, 975);
    txtPronounce = lineBox(480, 3000);
    cmdTest = look.button(QStringLiteral("Test Pronunciation"), 960, 3480, 2055, 375);
    Label4 = look.label(QStringLiteral("Optional - enter a sentence containing the word"), 480,
                        3960, 2655, 495);
    txtSentence = new QPlainTextEdit(this);
    txtSentence->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    look.place(txtSentence, 480, 4440, 2535, 645);
    Command1 = look.button(QStringLiteral("&Add to List"), 960, 5160, 2055, 375);
    Label15 = look.label(QStringLiteral("Click button or Press Enter"), 240, 5520, 2775, 375);
    Label15->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label13 = look.label(QStringLiteral("Repeat steps 2 to 6 till you have added all of the words"),
                         480, 6000, 2655, 735);
    Command3 = look.button(QStringLiteral("&Save List"), 960, 6720, 2055, 375);

    // The step numbers, level with their steps.
    const int stepTops[] = {120, 840, 1560, 2040, 3960, 5160, 6000, 6720};
    for (int i = 0; i < 8; ++i)
        look.stepNumber(i + 1, 24, 60, stepTops[i] - 60, 375, 615);

    lblHead = look.heading(QStringLiteral("Create a New Spelling List"), 120, 0, 5055, 615);
    // The heading sits above the areas, which begin before its box ends: at the top of its box
    // the tails of its letters stay whole.
    lblHead->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblHead->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblHead->raise();

    List1 = look.list({QStringLiteral("Spell this way"), QStringLiteral("Say it this way"),
                       QStringLiteral("Sentence containing word")});
    place(List1, 3360, 360, 7695, 6255);

    Label2 = new QLabel(
        QStringLiteral("To remove a word from the list click on it then click Delete Word"), this);
    Label2->setWordWrap(true);
    Label2->setStyleSheet(QStringLiteral("background: transparent;"));
    place(Label2, 4320, 6720, 5295, 495);
    look.setOrigin(0, 0);
    Command2 = look.button(QStringLiteral("&Delete Word"), 9600, 6720, 1455, 375);

    auto bigButton = [&](const QString &caption, int l, int w) {
        return look.button(caption, l, 7200, w, 375, ListScreenLook::times(12, true));
    };
    Command5 = bigButton(QStringLiteral("&Pronunciation Tips"), 3600, 2295);
    cmdHelp = bigButton(QStringLiteral("&Help !"), 5880, 1095);
    cmdDemo = bigButton(kViewDemo, 6960, 1575);
    cmdBack = bigButton(QStringLiteral("&Back"), 8520, 1095);
    Command4 = bigButton(QStringLiteral("&Main Menu"), 9600, 1455);

    // Words and names typed by users are shown as they are, never as markup.
    look.finish({{txtName, "txtName"},
                 {txtNew, "txtNew"},
                 {txtPronounce, "txtPronounce"},
                 {txtSentence, "txtSentence"},
                 {List1, "List1"},
                 {cmdTestit, "cmdTestit"},
                 {cmdTest, "cmdTest"},
                 {Command1, "Command1"},
                 {Command2, "Command2"},
                 {Command3, "Command3"},
                 {Command4, "Command4"},
                 {Command5, "Command5"},
                 {cmdHelp, "cmdHelp"},
                 {cmdDemo, "cmdDemo"},
                 {cmdBack, "cmdBack"},
                 {Picture1, "Picture1"},
                 {lblHead, "lblHead"},
                 {Image1, "Image1"}});

    for (QWidget *box : {static_cast<QWidget *>(txtName), static_cast<QWidget *>(txtNew),
                         static_cast<QWidget *>(txtPronounce), static_cast<QWidget *>(txtSentence)})
        box->installEventFilter(this);
    // Add to List is the screen's default button: Enter clicks it from any box or list.
    setDefaultButton(Command1);

    onClick(Command1, [this] { Command1_Click(); });
    onClick(Command2, [this] { Command2_Click(); });
    onClick(Command3, [this] { Command3_Click(); });
    onClick(cmdBack, [this] { leave(false); });
    onClick(Command4, [this] { leave(true); });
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
    onClick(cmdTestit, [this] { testPronunciation(QStringLiteral("cmdTestit")); });
    onClick(cmdTest, [this] { testPronunciation(QStringLiteral("cmdTest")); });
    onClick(cmdDemo, [this] { cmdDemo_Click(); });
}

SpellingListCreator::~SpellingListCreator() = default;

Agent *SpellingListCreator::Agent1()
{
    if (!m_agent)
        m_agent = Agent::create(this);
    return m_agent;
}

void SpellingListCreator::Form_Load()
{
    ListScreenLook::loadPictures(*this, Image1, QStringLiteral("Bgnew.jpg"), {Picture1},
                                 QStringLiteral("StarMap.gif"));
}

void SpellingListCreator::setColumnWidths()
{
    const int w = List1->width();
    List1->setColumnWidth(0, w / 4);
    List1->setColumnWidth(1, w / 4);
    List1->setColumnWidth(2, w / 2);
}

void SpellingListCreator::resizeEvent(QResizeEvent *event)
{
    SingleForm::resizeEvent(event);
    setColumnWidths();
}

void SpellingListCreator::Form_Activate()
{
    setColumnWidths();
    // The guided demo has reached this screen: the demonstration runs now, with the
    // characters the demo brought. A later activation while it runs (or after an error left
    // it running) starts nothing.
    if (!Common::boolSpellDemo || boolDemoRunning)
        return;
    boolDemoRunning = true;
    lockInputs(true);
    cmdDemo->setText(kExitDemo);
    RunSpellingDemo();
}

void SpellingListCreator::cmdDemo_Click()
{
    if (boolDemoRunning) {
        if (cmdDemo->text() == kExitDemo)
            StopDemo();
        return;
    }
    if (cmdDemo->text() != kViewDemo)
        return;
    // The demonstration starts on an empty screen: words not yet saved are offered for
    // saving first, and nothing starts when that save is declined or fails.
    if (!mayLeave())
        return;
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
            return e.number() == RuntimeError::ObjectNotSet;
        }
    };
    if (!step([this] {
            bool connected = false;
            try {
                connected = Common::agent().Connected();
            } catch (const RuntimeError &) {
            }
            if (!connected) {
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

void SpellingListCreator::RunSpellingDemo()
{
    DemoRunner::Host host;
    host.form = this;
    host.stopFlag = &boolStopDemo;
    host.panel = QStringLiteral("Picture1");
    host.exitDemo = QStringLiteral("cmdDemo"); // "Exit Demo" while the run lasts
    host.rect = [this](const QString &control) { return demoRect(control); };
    host.type = [this](const QString &control, const QString &text) {
        if (control == QLatin1String("txtSentence"))
            txtSentence->setPlainText(text);
        else if (auto *box = findChild<QLineEdit *>(control))
            box->setText(text);
    };
    host.addRow = [this](const QStringList &columns) {
        auto *row = new QTreeWidgetItem(List1);
        for (int i = 0; i < columns.size() && i < 3; ++i)
            row->setText(i, columns.at(i));
    };
    host.clearList = [this] { List1->clear(); };
    host.save = [this] { SaveSample(); };
    host.end = [this] { EndDemo(); };
    if (DemoRunner(host).run(Demo::SpellingDemo()) == DemoRunner::Outcome::Failed && !isUnloaded())
        // The screen stays running with Exit Demo offered, but its boxes take typing again.
        lockInputs(false);
}

QRectF SpellingListCreator::demoRect(const QString &control) const
{
    auto *w = findChild<QWidget *>(control);
    return w ? scaler().exactPixelRect(w) : QRectF();
}

void SpellingListCreator::StopDemo()
{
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
    GuidedDemo::Finish(Common::boolSpellDemo);
    boolDemoRunning = false;
    cmdDemo->setText(kViewDemo);
}

void SpellingListCreator::EndDemo()
{
    Common::character(Common::kMerlin).Hide();
    Common::character(Common::kGenie).Hide();
    lockInputs(false);
    GuidedDemo::Finish(Common::boolSpellDemo);
    boolDemoRunning = false;
    cmdDemo->setText(kViewDemo);
}

void SpellingListCreator::lockInputs(bool locked)
{
    txtName->setReadOnly(locked);
    txtNew->setReadOnly(locked);
    txtPronounce->setReadOnly(locked);
    txtSentence->setReadOnly(locked);
}

QString SpellingListCreator::sampleListPath() const
{
    return ListKinds::filePath(*ListKinds::byWord(QStringLiteral("Spell")),
                               QStringLiteral("Week1"));
}

QByteArray SpellingListCreator::sampleListBytes()
{
    // The rows the demonstration adds, as the list file holds them.
    QByteArray bytes;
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

void SpellingListCreator::SaveSample()
{
    // The sample goes in as the demonstration built it, without a question or a message,
    // and only where it replaces nothing but an earlier sample: a teacher's own list of
    // the same name, in any letter case, is left as it is.
    const QString path = sampleListPath();
    if (!DemoRunner::sampleMayBeWritten(path, sampleListBytes()))
        return;
    QList<SpellingListFile::Entry> entries;
    for (int i = 0; i < List1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = List1->topLevelItem(i);
        entries.append({row->text(0), row->text(1), row->text(2)});
    }
    SpellingListFile::save(path, entries);
    boolListDirty = false;
}

void SpellingListCreator::Form_Unload(int &cancel)
{
    Q_UNUSED(cancel);
    HtmlHelpCloseAll();
}

bool SpellingListCreator::eventFilter(QObject *watched, QEvent *event)
{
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
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            // Held down, it presses once.
            if (!DefaultButton::heldRepeat(key))
                Command1->click();
            return true;
        }
    }
    return SingleForm::eventFilter(watched, event);
}

void SpellingListCreator::Command1_Click()
{
    if (boolDemoRunning)
        return;
    QString text = SpellingWordChecks::fieldMessages(
        txtNew->text(), txtPronounce->text(), txtSentence->toPlainText(),
        QStringLiteral("Please enter the spelling for the word. "));
    if (text.isEmpty() && List1->topLevelItemCount() >= 32767)
        text = QStringLiteral("A spelling list holds at most 32,767 words. ");
    if (!text.isEmpty()) {
        Dialogs::instance().MsgBox(text);
        return;
    }
    boolListDirty = true;
    auto *row = new QTreeWidgetItem(List1);
    row->setText(0, SpellingWordChecks::trimBlanks(txtNew->text()));
    row->setText(1, txtPronounce->text());
    row->setText(2, SpellingWordChecks::oneLine(txtSentence->toPlainText()));
    txtNew->clear();
    txtPronounce->clear();
    txtSentence->clear();
    txtNew->setFocus();
}

void SpellingListCreator::Command2_Click()
{
    deleteSelectedRow(List1, QStringLiteral("Are you sure you want to delete "), 0,
                      QStringLiteral(" from the list?"));
}

void SpellingListCreator::Command3_Click()
{
    if (boolDemoRunning)
        return;
    // The name rule itself runs inside SaveList, on every road to a save.
    SaveList();
}

bool SpellingListCreator::SaveList()
{
    // The same rule for Save List and for the Yes of "Save list?".
    const QString path = pathToSave(txtName, QStringLiteral("Spell"),
                                    QStringLiteral("Please enter a name for this spelling list."),
                                    QStringLiteral("?><*./~\\"), nameCharsMessage());
    if (path.isEmpty())
        return false;

    QList<SpellingListFile::Entry> entries;
    entries.reserve(List1->topLevelItemCount());
    for (int i = 0; i < List1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = List1->topLevelItem(i);
        entries.append({row->text(0), row->text(1), row->text(2)});
    }
    try {
        if (!writeList([&] { SpellingListFile::save(path, entries); }))
            return false;
    } catch (const RuntimeError &e) {
        Dialogs::instance().MsgBox(QStringLiteral("The list could not be saved. ") +
                                   e.description());
        return false;
    }
    saved(QStringLiteral("Your list has been saved."));
    return true;
}

QPoint SpellingListCreator::creatorPlacement() const
{
    const double tpp = FormScaler::kTwipsPerPixel;
    const QRectF box = scaler().exactPixelRect(txtNew);
    const QRectF panel = scaler().exactPixelRect(Picture1);
    // The box's left and width are in twips inside the panel; the panel's place in pixels.
    const double boxRight = (box.x() - panel.x()) * tpp + box.width() * tpp;
    double x, y;
    if (Common::intScreenWidth == 800) {
        x = (boxRight - panel.x() - 800) / tpp;
        y = 0;
    } else {
        x = (boxRight - panel.x() - 250) / tpp;
        y = panel.y() / tpp;
    }
    return QPoint(int(std::nearbyint(x)), int(std::nearbyint(y)));
}

void SpellingListCreator::testPronunciation(const QString &name)
{
    if (boolDemoRunning)
        return;
    const auto &button = PronunciationTest::button(name);
    PronunciationTest::Screen screen;
    screen.form = this;
    screen.ownAgent = [this] { return Agent1(); };
    screen.placement = [this](PronunciationTest::Move) { return creatorPlacement(); };
    screen.rebindPlacement = PronunciationTest::Move::Creator;
    screen.mayLeave = [this] { return mayLeave(); };
    const bool spelling = name == QLatin1String("cmdTestit");
    PronunciationTest::press(button, spelling ? txtNew->text() : txtPronounce->text(),
                             spelling ? txtNew->text() : txtPronounce->text(), txtNew->text(),
                             screen);
}

// The characters belong here only while a demonstration runs.
bool SpellingListCreator::usesCharacters() const
{
    return boolDemoRunning || GuidedDemo::isRunning();
}
