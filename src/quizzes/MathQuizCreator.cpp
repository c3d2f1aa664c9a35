#include "MathQuizCreator.h"

#include "platform/files/TextFile.h"

#include "MathDemo.h"
#include "MathKeypad.h"
#include "MathQuizFile.h"
#include "core/Common.h"
#include "core/EvalMessages.h"
#include "core/Evaluator.h"
#include "lists/GuidedDemo.h"
#include "lists/ListFile.h"
#include "lists/ListKinds.h"
#include "lists/ListScreenLook.h"
#include "platform/files/PathResolver.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GraphicalButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <cmath>

MathQuizCreator::MathQuizCreator()
    : SingleForm(designedSize(), Placement::FullScreen)
    , ListCreatorBase(this)
{
    setCaption(QStringLiteral("Create a Test"));
    ListScreenLook look(*this, QColor(0xE0, 0xE0, 0xE0), 12);
    Image2 = look.background();

    // The input panel; its controls are placed at the panel's left and top plus their own.
    const int px = 120, py = 480;
    Picture1 = look.area(px, py, 11055, 3960, QString::fromLatin1(ListScreenLook::kNavyPanel));
    auto step = [&](int number, int top) { look.stepNumber(number, 24, 60, top - 90, 375, 615); };

    step(1, 120);
    look.label(QStringLiteral("Enter quiz name"), 480, 150, 1815, 315);
    txtName = new QLineEdit(this);
    look.place(txtName, 2280, 90, 3000, 405);

    step(2, 660);
    look.label(
        QStringLiteral("Type your question here or use the calculator buttons - Just enter in "
                       "math format "),
        480, 660, 4800, 555);
    look.label(QStringLiteral("eg 5 + 6"), 480, 1230, 1500, 315);
    txtQuest = new QLineEdit(this);
    look.place(txtQuest, 480, 1560, 4800, 405);
    cmdTest = look.button(QStringLiteral("Check Answer"), 480, 2070, 1815, 405);
    txtanswer = new QLineEdit(this);
    QPalette paleYellow = txtanswer->palette();
    paleYellow.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
    txtanswer->setPalette(paleYellow);
    look.place(txtanswer, 2400, 2070, 2880, 405);

    Frame2 = new MathKeypad(this);
    Frame2->place(*this, px + 5640, py + 90);
    // The legend of the keyboard's own signs, under the keypad.
    const int legendTop = 90 + MathKeypad::designedSize().height() + 90;
    auto *legendHead = look.label(QStringLiteral("Keyboard Keys"), 5640, legendTop, 2415, 315);
    legendHead->setFont(ListScreenLook::times(12, false, true));
    // Placed again, so that the scaler keeps the underlined font rather than the plain one it
    // was placed with.
    scaler().add(legendHead, scaler().designedRect(legendHead));
    look.label(QStringLiteral("*  Multiplication"), 5640, legendTop + 330, 1755, 315);
    look.label(QStringLiteral("/  Division"), 7560, legendTop + 330, 1335, 315);
    look.label(QStringLiteral("|  Fraction"), 9000, legendTop + 330, 1335, 315);

    step(3, 2640);
    cmdAdd = look.button(QStringLiteral("&Add to Quiz"), 480, 2640, 1815, 405);
    step(4, 3120);
    look.label(QStringLiteral("Repeat steps 2 to 3 for each question"), 480, 3180, 4800, 315);
    step(5, 3480);
    cmdSave = look.button(QStringLiteral("&Save Quiz"), 480, 3480, 1815, 405);

    lblHead = look.heading(QStringLiteral("Create a New Math Quiz"), 120, 0, 5055, 480);

    lvwList = look.list({QStringLiteral("Question"), QStringLiteral("Answer"),
                         QStringLiteral("Question in Words")});
    place(lvwList, 120, 4560, 11055, 2400);

    Label13 = new QLabel(QStringLiteral("To remove a question from the list click on the question "
                                        "and then click Delete Question"),
                         this);
    Label13->setWordWrap(true);
    Label13->setStyleSheet(QStringLiteral("background: transparent;"));
    place(Label13, 120, 7020, 8895, 375);
    look.setOrigin(0, 0);
    cmdDel = look.button(QStringLiteral("&Delete Question"), 9120, 7005, 2055, 405);

    auto bigButton = [&](const QString &caption, int l, int w) {
        return look.button(caption, l, 7560, w, 405, ListScreenLook::times(12, true));
    };
    cmdHelp = bigButton(QStringLiteral("&Help !"), 3360, 1215);
    cmdDemo = bigButton(QStringLiteral("&View Demo"), 4680, 1575);
    cmdBack = bigButton(QStringLiteral("&Back"), 6360, 1215);
    cmdMenu = bigButton(QStringLiteral("&Main Menu"), 7680, 1575);
    cmdExitDemo = bigButton(QStringLiteral("&Exit Demo"), 9360, 1575);
    cmdExitDemo->hide();

    // Names and questions typed by users are shown as they are, never as markup.
    look.finish({{txtName, "txtName"},
                 {txtQuest, "txtQuest"},
                 {txtanswer, "txtanswer"},
                 {lvwList, "lvwList"},
                 {cmdTest, "cmdTest"},
                 {cmdAdd, "cmdAdd"},
                 {cmdSave, "cmdSave"},
                 {cmdDel, "cmdDel"},
                 {cmdHelp, "cmdHelp"},
                 {cmdDemo, "cmdDemo"},
                 {cmdBack, "cmdBack"},
                 {cmdMenu, "cmdMenu"},
                 {cmdExitDemo, "cmdExitDemo"},
                 {Picture1, "Picture1"},
                 {lblHead, "lblHead"},
                 {Image2, "Image2"},
                 {Label13, "Label13"}});

    // Add to Quiz is the screen's default button: Enter adds from any box or list.
    setDefaultButton(cmdAdd);
    // The keypad types at the end of the question, whatever its caret; it is not guarded
    // by the demonstration flag, which switches the keypad off instead.
    connect(Frame2, &MathKeypad::keyClicked, this,
            [this](const QString &symbol) { MathKeypad::appendTo(txtQuest, symbol); });

    // This screen's buttons play no click.
    onClick(cmdTest, [this] { cmdTest_Click(); });
    onClick(cmdAdd, [this] { cmdAdd_Click(); });
    onClick(cmdDel, [this] { cmdDel_Click(); });
    onClick(cmdSave, [this] { cmdSave_Click(); });
    onClick(cmdBack, [this] { leave(false); });
    onClick(cmdMenu, [this] { leave(true); });
    onClick(cmdHelp, [this] {
        if (!boolDemoRunning)
            HtmlHelp(QStringLiteral("Add a New Math Quiz.htm"));
    });
    onClick(cmdDemo, [this] { MathDemo::viewDemo(*this); });
    onClick(cmdExitDemo, [this] { MathDemo::exitDemo(*this); });
}

MathQuizCreator::~MathQuizCreator() = default;

void MathQuizCreator::Form_Load()
{
    ListScreenLook::loadPictures(*this, Image2, QStringLiteral("bgnew.jpg"), {Picture1},
                                 QStringLiteral("StarMap.jpg"));
}

void MathQuizCreator::setColumnWidths()
{
    const int w = lvwList->width();
    const int question = w * 3 / 10;
    intColWidth = w - question;
    const int answer = intColWidth / 5;
    const int margin = int(std::lround(200 / FormScaler::kTwipsPerPixel * scaler().scaleX()));
    lvwList->setColumnWidth(0, question);
    lvwList->setColumnWidth(1, answer);
    lvwList->setColumnWidth(2, std::max(0, intColWidth - answer - margin));
}

void MathQuizCreator::resizeEvent(QResizeEvent *event)
{
    SingleForm::resizeEvent(event);
    setColumnWidths();
}

void MathQuizCreator::Form_Activate()
{
    setColumnWidths();
    boolListDirty = false;
    // The guided demo has reached this screen: Genie's demonstration runs now.
    MathDemo::guidedArrival(*this);
}

void MathQuizCreator::Form_Unload(int &cancel)
{
    Q_UNUSED(cancel);
    // Help windows stay open when this screen closes.
}

void MathQuizCreator::cmdTest_Click()
{
    if (boolDemoRunning)
        return;
    QString copy = txtQuest->text();
    const QString result = EvaluateQuestion(copy);
    if (IsEvalError(result)) {
        ShowEvalError(result);
        return;
    }
    txtanswer->setText(result);
}

void MathQuizCreator::cmdAdd_Click()
{
    if (boolDemoRunning)
        return;
    const QString question = txtQuest->text();
    if (question.isEmpty()) {
        Dialogs::instance().MsgBox(QStringLiteral("Please enter a question. "));
        return;
    }
    if (question.contains(QLatin1Char('_'))) {
        Dialogs::instance().MsgBox(QStringLiteral("The question cannot contain an underscore. "));
        return;
    }
    // The evaluator says which signs a question may hold; a pasted control character is said
    // as what it is, since it cannot be seen in the box.
    if (const QString c = TextFile::firstControl(question); !c.isEmpty()) {
        Dialogs::instance().MsgBox(TextFile::controlDescription(QStringLiteral("question"), c));
        return;
    }
    AddQuestionRow();
}

void MathQuizCreator::AddQuestionRow()
{
    QString error;
    const std::optional<MathQuizFile::Entry> entry =
        MathQuizFile::makeEntry(txtQuest->text(), &error);
    if (!entry) {
        ShowEvalError(error);
        return;
    }
    // A math quiz file holds at most 32,767 questions: the list never grows past what can
    // be saved.
    if (lvwList->topLevelItemCount() >= ListFile::kMaxRecords) {
        Dialogs::instance().MsgBox(QStringLiteral("A math quiz holds at most 32,767 questions. "));
        return;
    }
    lvwList->addTopLevelItem(new QTreeWidgetItem({entry->question, entry->answer, entry->words}));
    txtQuest->clear();
    txtanswer->clear();
    boolListDirty = true;
    txtQuest->setFocus();
}

void MathQuizCreator::cmdDel_Click()
{
    // A question taken out of a saved quiz is an unsaved change: leaving now asks
    // "Save list?", so the file does not keep a question the teacher removed.
    deleteSelectedRow(lvwList, QStringLiteral("Are you sure you want to delete the question '"), 0,
                      QStringLiteral("' from the quiz?"));
}

void MathQuizCreator::cmdSave_Click()
{
    if (boolDemoRunning)
        return;
    // The name rule itself runs inside SaveMathQuiz, on every road to a save.
    SaveMathQuiz();
}

bool MathQuizCreator::SaveMathQuiz()
{
    // The same rule for Save Quiz and for the Yes of "Save list?".
    const QString path = pathToSave(txtName, QStringLiteral("Math"),
                                    QStringLiteral("Please enter a name for this Math Test."),
                                    QStringLiteral("?><*./~\\"), nameCharsMessage());
    if (path.isEmpty())
        return false;

    strQuizPath = path;
    QList<MathQuizFile::Entry> entries;
    entries.reserve(lvwList->topLevelItemCount());
    for (int i = 0; i < lvwList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = lvwList->topLevelItem(i);
        entries.append({row->text(0), row->text(1), row->text(2)});
    }
    try {
        if (!writeList([&] { MathQuizFile::save(path, entries); }))
            return false;
    } catch (const RuntimeError &e) {
        // Reported as a failed save is on the quiz creator: the number and the description.
        // The old file is whole and the list stays for another try.
        Dialogs::instance().MsgBox(QString::number(e.number()) + QLatin1Char(' ') +
                                   e.description());
        return false;
    }
    saved(QStringLiteral("Your quiz has been saved."));
    return true;
}

// The characters belong here only while a demonstration runs.
bool MathQuizCreator::usesCharacters() const
{
    return boolDemoRunning || GuidedDemo::isRunning();
}
