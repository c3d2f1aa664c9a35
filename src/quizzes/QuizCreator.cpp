/*
 * Builds the "Create a Quiz" screen and handles its buttons. The constructor lays the controls out
 * through ListScreenLook, in the same units as designedSize, and wires each click. Add checks the
 * boxes with QuizQuestionChecks and appends a row; Save turns the rows back into QuizFile entries
 * and writes them through the ListCreatorBase helpers pathToSave and writeList. boolListDirty
 * marks unsaved rows: Add sets it, and the first activation clears it. While boolDemoRunning is
 * set, Add, Save and Help only play the click; the demonstration itself is run by QuizDemo.
 */
#include "QuizCreator.h"

#include "QuizDemo.h"
#include "QuizQuestionChecks.h"
#include "QuizRows.h"
#include "core/Common.h"
#include "lists/GuidedDemo.h"
#include "lists/ListFile.h"
#include "lists/ListKinds.h"
#include "lists/ListScreenLook.h"
#include "platform/files/PathResolver.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GraphicalButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTreeWidget>
#include <cmath>

namespace {

// The list's first column, designed at three tenths of the list.
constexpr int kListLeft = 120, kListTop = 4680, kListWidth = 11760, kListHeight = 3000;
constexpr int kCreatorFirstColumn = 3530;

} // namespace

QuizCreator::QuizCreator()
    : SingleForm(designedSize(), Placement::FullScreen)
    , ListCreatorBase(this)
{
    setCaption(QStringLiteral("Create a Quiz"));
    ListScreenLook look(*this, QColor(0xE0, 0xE0, 0xE0), 9.75);
    auto times = [](double points, bool bold = false) {
        return ListScreenLook::times(points, bold);
    };
    Image5 = look.background();

    // The input panel; its controls are placed at the panel's left and top plus their own.
    Picture1 = look.area(120, 480, 11760, 4080, QString::fromLatin1(ListScreenLook::kNavyPanel));

    auto label = [&](const QString &text, int l, int t, int w, int h) {
        return look.label(text, l, t, w, h, times(12));
    };
    // The badge starts 90 units above t, so a step number and its label can be given the same top.
    auto step = [&](int number, int l, int t) { look.stepNumber(number, 24, l, t - 90, 375, 615); };
    auto lineBox = [&](int l, int t, int w) {
        auto *b = new QLineEdit(this);
        b->setFont(times(12));
        look.place(b, l, t, w, 390);
        return b;
    };
    auto panelButton = [&](const QString &caption, int l, int t) {
        return look.button(caption, l, t, 2295, 435, times(12));
    };

    // Left half: the name, the question, Add to Quiz.
    step(1, 60, 150);
    label(QStringLiteral("Enter quiz name"), 480, 150, 1935, 330);
    txtName = lineBox(2400, 120, 3120);
    step(2, 60, 660);
    label(QStringLiteral("Type your Question here"), 480, 660, 5400, 330);
    txtQuest = new QPlainTextEdit(this);
    txtQuest->setFont(times(12));
    txtQuest->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    look.place(txtQuest, 480, 1020, 5040, 1560);
    step(5, 60, 2760);
    cmdAdd = panelButton(QStringLiteral("&Add to Quiz"), 480, 2730);
    step(6, 60, 3360);
    label(QStringLiteral("Repeat steps 2 to 5 for each quiz question"), 480, 3360, 5400, 330);

    // Right half: the four answers, the correct number, Save Quiz.
    step(3, 5940, 150);
    label(QStringLiteral("Enter 4 different answers including the correct answer"), 6300, 150, 5460,
          330);
    // The answer rows are 450 units apart, with tops 570, 1020, 1470 and 1920; each number label
    // sits 30 units higher than its box.
    for (int i = 0; i < 4; ++i) {
        const int top = 570 + i * 450;
        auto *n = new QLabel(QString::number(i + 1), this);
        n->setFont(times(20.25, true));
        n->setStyleSheet(QStringLiteral("color: #4080FF; background: transparent;"));
        n->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        look.place(n, 6660, top - 30, 375, 450);
        txtAnsw[i] = lineBox(7080, top, 4560);
    }
    step(4, 5940, 2460);
    label(QStringLiteral("Type the number of the correct answer"), 6300, 2460, 4200, 330);
    txtCorrect = lineBox(10560, 2430, 1080);
    txtCorrect->setAlignment(Qt::AlignCenter);
    step(7, 5940, 3360);
    cmdSave = panelButton(QStringLiteral("&Save Quiz"), 6300, 3330);

    lblHead = look.heading(QStringLiteral("Create a New Quiz"), 120, 0, 5055, 480);

    lvwList = QuizRows::createList(this);
    place(lvwList, kListLeft, kListTop, kListWidth, kListHeight);

    Label13 = new QLabel(QStringLiteral("To remove a question from the list click on the question "
                                        "in the list and then click Delete Question"),
                         this);
    Label13->setWordWrap(true);
    Label13->setStyleSheet(QStringLiteral("background: transparent;"));
    Label13->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(Label13, 120, 7740, 9240, 435);
    // Until now look placed controls relative to the panel; from here on Delete Question and the
    // bottom buttons use the form's own left and top.
    look.setOrigin(0, 0);
    cmdDel = look.button(QStringLiteral("&Delete Question"), 9480, 7740, 2400, 435);

    auto bottomButton = [&](const QString &caption, int l, int w) {
        return look.button(caption, l, 8340, w, 450, times(12, true));
    };
    cmdHelp = bottomButton(QStringLiteral("&Help !"), 1320, 1455);
    cmdDemo = bottomButton(QStringLiteral("&View Demo"), 2955, 1815);
    cmdBack = bottomButton(QStringLiteral("&Back"), 4950, 1455);
    Command2 = bottomButton(QStringLiteral("&Main Menu"), 6585, 1815);
    cmdExitDemo = bottomButton(QStringLiteral("&Exit Demo"), 8580, 1815);
    // Exit Demo stays hidden until a demonstration shows it.
    cmdExitDemo->hide();

    // Questions and names typed by users are shown as they are, never as markup.
    look.finish({{txtName, "txtName"},
                 {txtQuest, "txtQuest"},
                 {txtCorrect, "txtCorrect"},
                 {lvwList, "lvwList"},
                 {cmdAdd, "cmdAdd"},
                 {cmdSave, "cmdSave"},
                 {cmdDel, "cmdDel"},
                 {cmdHelp, "cmdHelp"},
                 {cmdDemo, "cmdDemo"},
                 {cmdBack, "cmdBack"},
                 {Command2, "Command2"},
                 {cmdExitDemo, "cmdExitDemo"},
                 {Label13, "Label13"},
                 {Picture1, "Picture1"},
                 {lblHead, "lblHead"},
                 {Image5, "Image5"}});
    // The answer boxes are named from zero: txtAnsw0 to txtAnsw3.
    for (int i = 0; i < 4; ++i)
        txtAnsw[i]->setObjectName(QStringLiteral("txtAnsw%1").arg(i));

    // The filter lets eventFilter strip the line break that Enter types into the question.
    txtQuest->installEventFilter(this);
    // Tab goes from box to box in the order of the steps.
    txtQuest->setTabChangesFocus(true);
    QWidget *order[] = {txtName,    txtQuest,   txtAnsw[0], txtAnsw[1], txtAnsw[2],
                        txtAnsw[3], txtCorrect, cmdAdd,     cmdSave};
    // The nine widgets are chained pairwise, which takes eight setTabOrder calls.
    for (int i = 0; i + 1 < int(std::size(order)); ++i)
        setTabOrder(order[i], order[i + 1]);

    onClick(cmdAdd, [this] { cmdAdd_Click(); });
    onClick(cmdDel, [this] { cmdDel_Click(); });
    onClick(cmdSave, [this] { cmdSave_Click(); });
    onClick(cmdBack, [this] { cmdBack_Click(); });
    onClick(Command2, [this] { Command2_Click(); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
    // The demo buttons bypass the boolDemoRunning checks; QuizDemo makes its own.
    onClick(cmdDemo, [this] { QuizDemo::viewDemo(*this); });
    onClick(cmdExitDemo, [this] { QuizDemo::exitDemo(*this); });
}

QuizCreator::~QuizCreator() = default;

void QuizCreator::Form_Load()
{
    ListScreenLook::loadPictures(*this, Image5, QStringLiteral("bgnew.jpg"), {Picture1},
                                 QStringLiteral("StarMap.jpg"));
}

void QuizCreator::setColumnWidths()
{
    // The first column in pixels is the designed width converted from designed units to pixels,
    // scaled by the form's horizontal factor and rounded.
    const int first =
        int(std::lround(kCreatorFirstColumn / FormScaler::kTwipsPerPixel * scaler().scaleX()));
    QuizRows::setColumnWidths(lvwList, first);
    // The second column gets the rest of the visible list width.
    intColWidth = lvwList->viewport()->width() - first;
}

void QuizCreator::resizeEvent(QResizeEvent *event)
{
    SingleForm::resizeEvent(event);
    // The scale can change on any resize, so the column widths are worked out again each time.
    setColumnWidths();
}

void QuizCreator::Form_Activate()
{
    setColumnWidths();
    // A new screen starts with nothing to save. Later activations keep the flag: the rows
    // are still unsaved, and leaving must still ask.
    if (!m_activated)
        boolListDirty = false;
    m_activated = true;
    // The guided demo has reached this screen: Genie's demonstration runs now.
    QuizDemo::guidedArrival(*this);
}

void QuizCreator::Form_Unload(int &cancel)
{
    // Unloading is never cancelled here; unsaved rows are dealt with by leave() before this point.
    Q_UNUSED(cancel);
    HtmlHelpCloseAll();
}

bool QuizCreator::eventFilter(QObject *watched, QEvent *event)
{
    // Key release comes after the press has already inserted the break, so the break can now be
    // removed.
    if (watched == txtQuest && event->type() == QEvent::KeyRelease) {
        // Enter types a line break into the question; its release takes the first line
        // break of the text out again, wherever it stands, so the question stays one line.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // A negative position means the text holds no break. One break goes per release, so
            // pasted text with two breaks keeps one until the next Enter.
            const qsizetype at = QuizQuestionChecks::firstLineBreak(txtQuest->toPlainText());
            if (at >= 0) {
                QTextCursor cursor(txtQuest->document());
                cursor.setPosition(int(at));
                cursor.deleteChar();
            }
        }
    }
    // The event always passes on to the base class, so typing itself is never swallowed.
    return SingleForm::eventFilter(watched, event);
}

QList<QuizFile::Entry> QuizCreator::questions() const
{
    QList<QuizFile::Entry> out;
    out.reserve(lvwList->topLevelItemCount());
    // Entries come back in row order, so the saved file keeps the order shown in the list.
    for (int i = 0; i < lvwList->topLevelItemCount(); ++i)
        out.append(QuizRows::entryOf(lvwList->topLevelItem(i)));
    return out;
}

void QuizCreator::cmdAdd_Click()
{
    Common::PlayClick();
    if (boolDemoRunning)
        return;
    // The six boxes go in the order question, four answers, correct number.
    const QuizFile::Entry entry = QuizQuestionChecks::oneLine(
        {txtQuest->toPlainText(), txtAnsw[0]->text(), txtAnsw[1]->text(), txtAnsw[2]->text(),
         txtAnsw[3]->text(), txtCorrect->text()});
    QString text = QuizQuestionChecks::fieldMessages(entry);
    // The limit is checked only once the fields pass, so field messages come first. With 32,767
    // rows already listed, one more is refused, because the test is >=.
    if (text.isEmpty() && lvwList->topLevelItemCount() >= ListFile::kMaxRecords)
        text = QStringLiteral("A quiz holds at most 32,767 questions. ");
    if (!text.isEmpty()) {
        Dialogs::instance().MsgBox(text);
        return;
    }
    lvwList->addTopLevelItem(QuizRows::makeRow(entry));
    for (QLineEdit *box : txtAnsw)
        box->clear();
    txtQuest->clear();
    txtCorrect->clear();
    boolListDirty = true;
    // Focus returns to the question, ready for the next pass through steps 2 to 5.
    txtQuest->setFocus();
}

void QuizCreator::cmdDel_Click()
{
    Common::PlayClick();
    // The two halves of the confirmation are placed around the text of column 0 of the selected
    // row.
    deleteSelectedRow(lvwList, QStringLiteral("Are you sure you want to delete the question '"), 0,
                      QStringLiteral("' from the quiz?"));
}

void QuizCreator::cmdSave_Click()
{
    Common::PlayClick();
    if (boolDemoRunning)
        return;
    saveShowingErrors();
}

QString QuizCreator::saveErrorText(const RuntimeError &e)
{
    // A RuntimeError with number 53 is shown as "53 " followed by its description.
    return QString::number(e.number()) + QLatin1Char(' ') + e.description();
}

bool QuizCreator::saveShowingErrors()
{
    // Only RuntimeError is caught; any other exception reaches the caller.
    try {
        return SaveQuiz();
    } catch (const RuntimeError &e) {
        Dialogs::instance().MsgBox(saveErrorText(e));
        return false;
    }
}

bool QuizCreator::SaveQuiz()
{
    const QString path = pathToSave(txtName, QStringLiteral("Quiz"),
                                    QStringLiteral("Please enter a name for this Quiz."),
                                    QStringLiteral("*/~\\"), nameCharsMessage());
    if (path.isEmpty())
        return false;

    // strQuizPath keeps the chosen path even when the write below fails.
    strQuizPath = path;
    // When writeList reports false, no confirmation is shown and false is returned.
    if (!writeList([&] { QuizFile::save(strQuizPath, questions()); }))
        return false;
    saved(QStringLiteral("Your quiz has been saved."));
    return true;
}

void QuizCreator::cmdBack_Click()
{
    Common::PlayClick();
    // Back and Main Menu differ only in the flag passed to leave().
    leave(false);
}

void QuizCreator::Command2_Click()
{
    Common::PlayClick();
    leave(true);
}

void QuizCreator::cmdHelp_Click()
{
    Common::PlayClick();
    if (boolDemoRunning)
        return;
    HtmlHelp(QStringLiteral("Add a New Quiz.htm"));
}

// The characters belong here only while a demonstration runs.
bool QuizCreator::usesCharacters() const
{
    // GuidedDemo::isRunning also covers the moment a guided run arrives, before guidedArrival has
    // set boolDemoRunning.
    return boolDemoRunning || GuidedDemo::isRunning();
}
