#include "MathQuizEditor.h"

#include "platform/files/TextFile.h"

#include "DamagedLines.h"
#include "MathKeypad.h"
#include "MathQuizFile.h"
#include "core/EvalMessages.h"
#include "core/Evaluator.h"
#include "lists/ListFile.h"
#include "lists/ListScreenLook.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/RuntimeError.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <cmath>

namespace {

// A row read from a line that is not a whole question keeps that line here, and every
// rewrite writes it back exactly as it was.
constexpr int kRawLineRole = Qt::UserRole + 1;

// The small picture on every row of the list.
const QIcon &mathRowIcon()
{
    static const QIcon icon = [] {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x20, 0x28, 0x48));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
        p.setPen(QPen(QColor(0xFF, 0xFF, 0x80), 2));
        p.drawLine(QPointF(8, 4), QPointF(8, 12));
        p.drawLine(QPointF(4, 8), QPointF(12, 8));
        return QIcon(pm);
    }();
    return icon;
}

QTreeWidgetItem *newRow(const MathQuizFile::Entry &e)
{
    auto *row = new QTreeWidgetItem({e.question, e.answer, e.words});
    row->setIcon(0, mathRowIcon());
    return row;
}

// The entry of a question typed in an area, its answer and words worked out afresh; none
// once a message has said why not.
std::optional<MathQuizFile::Entry> questionEntry(const QString &question)
{
    if (question.isEmpty()) {
        Dialogs::instance().MsgBox(QStringLiteral("Please enter a question. "));
        return std::nullopt;
    }
    // The evaluator says which signs a question may hold; a pasted control character is said
    // as what it is, since it cannot be seen in the box.
    if (const QString c = TextFile::firstControl(question); !c.isEmpty()) {
        Dialogs::instance().MsgBox(TextFile::controlDescription(QStringLiteral("question"), c));
        return std::nullopt;
    }
    QString error;
    std::optional<MathQuizFile::Entry> entry = MathQuizFile::makeEntry(question, &error);
    if (!entry)
        ShowEvalError(error);
    return entry;
}

void setRow(QTreeWidgetItem *row, const MathQuizFile::Entry &e)
{
    row->setText(0, e.question);
    row->setText(1, e.answer);
    row->setText(2, e.words);
    row->setData(0, kRawLineRole, QVariant());
}

} // namespace

MathQuizEditor::MathQuizEditor()
    : SingleForm(designedSize(), Placement::FullScreen)
    , ListEditorBase(*this, QStringLiteral("Math"),
                     QStringLiteral("\"%1\" is not the name of a math quiz."))
{
    setCaption(QStringLiteral("Edit a Math Quiz"));
    ListScreenLook look(*this, QColor(0xC0, 0xC0, 0xFF), 9.75);
    Image4 = look.background();

    // An area: a panel covered by the star map, its heading in yellow at the top. Its
    // controls are placed at the panel's left and top plus their own.
    auto panel = [&](int l, int t, int w, int h, const QString &heading) {
        QLabel *p = look.area(l, t, w, h, QString::fromLatin1(ListScreenLook::kNavyPanel));
        look.areaHeading(heading, 12, 120, 60, w - 240, 315);
        return p;
    };
    auto step = [&](int number, int top) { look.stepNumber(number, 24, 60, top - 90, 375, 615); };
    auto answerBox = [&](int l, int t, int w, int h) {
        auto *b = new QLineEdit(this);
        QPalette paleYellow = b->palette();
        paleYellow.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
        b->setPalette(paleYellow);
        look.place(b, l, t, w, h);
        return b;
    };
    const QString check = QStringLiteral("Check Answer");

    // Edit a Question, top left.
    Picture1 = panel(120, 480, 5655, 2085, QStringLiteral("Edit a Question"));
    step(1, 420);
    look.label(QStringLiteral("Double click on the question in the list you want to edit"), 480,
               420, 5055, 315);
    step(2, 810);
    look.label(QStringLiteral("Correct the question if necessary"), 480, 810, 3135, 315);
    txtEQuestion = new QLineEdit(this);
    look.place(txtEQuestion, 480, 1125, 3135, 375);
    cmdETest = look.button(check, 3720, 1125, 1815, 375);
    txtEanswer = answerBox(480, 1590, 3135, 375);
    step(3, 1590);
    cmdSave = look.button(QStringLiteral("&Save Changes"), 3720, 1590, 1815, 375);

    // The keypad, top right.
    Frame4 = new MathKeypad(this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame4->place(*this, 5880, 480);

    // Add a Question, under the Edit area.
    Picture2 = panel(120, 2655, 5655, 1935, QStringLiteral("Add a Question"));
    step(1, 420);
    look.label(QStringLiteral("Enter your question here"), 480, 420, 3135, 315);
    txtAQuestion = new QPlainTextEdit(this);
    txtAQuestion->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtAQuestion->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtAQuestion->setTabChangesFocus(true);
    look.place(txtAQuestion, 480, 750, 3135, 375);
    cmdATest = look.button(check, 3720, 750, 1815, 375);
    txtAAnswer = answerBox(480, 1230, 3135, 375);
    step(2, 1230);
    cmdAdd = look.button(QStringLiteral("&Add to Quiz"), 3720, 1230, 1815, 375);

    // Delete a Question, under the keypad.
    Picture3 = panel(5880, 2655, MathKeypad::designedSize().width(), 1935,
                     QStringLiteral("Delete a Question"));
    step(1, 420);
    look.label(QStringLiteral("Click on the question in the list you want to delete"), 480, 420,
               4575, 315);
    step(2, 900);
    cmdDelete = look.button(QStringLiteral("&Delete Question"), 480, 900, 2055, 375);

    look.setOrigin(0, 0);
    lblHead = look.heading(QStringLiteral("Edit Math Quiz"), 120, 0, 3375, 480);

    lvwList = look.list({QStringLiteral("Question"), QStringLiteral("Answer"),
                         QStringLiteral("Question in Words")});
    place(lvwList, 120, 4710, 11295, 2535);

    auto bigButton = [&](const QString &caption, int l) {
        auto *b = look.button(caption, l, 7425, 1575, 405);
        b->setFont(ListScreenLook::times(12, true));
        return b;
    };
    cmdHelp = bigButton(QStringLiteral("&Help !"), 6480);
    cmdBack = bigButton(QStringLiteral("&Back"), 8160);
    cmdMenu = bigButton(QStringLiteral("&Main Menu"), 9840);

    // Questions and words read from a file are shown as they are, never as markup.
    look.finish({{txtAQuestion, "txtAQuestion"},
                 {txtAAnswer, "txtAAnswer"},
                 {txtEQuestion, "txtEQuestion"},
                 {txtEanswer, "txtEanswer"},
                 {lvwList, "lvwList"},
                 {cmdATest, "cmdATest"},
                 {cmdAdd, "cmdAdd"},
                 {cmdETest, "cmdETest"},
                 {cmdSave, "cmdSave"},
                 {cmdDelete, "cmdDelete"},
                 {cmdHelp, "cmdHelp"},
                 {cmdBack, "cmdBack"},
                 {cmdMenu, "cmdMenu"},
                 {Picture1, "Picture1"},
                 {Picture2, "Picture2"},
                 {Picture3, "Picture3"},
                 {lblHead, "lblHead"},
                 {Image4, "Image4"}});

    // The areas are marked changed by keys released in their question boxes, not by text
    // the program puts there.
    txtAQuestion->installEventFilter(this);
    txtEQuestion->installEventFilter(this);
    connect(Frame4, &MathKeypad::keyClicked, this,
            [this](const QString &symbol) { guarded([&] { keypadClicked(symbol); }); });
    connect(lvwList, &QTreeWidget::itemClicked, this,
            [this] { guarded([this] { lvwList_Click(); }); });
    connect(lvwList, &QTreeWidget::itemDoubleClicked, this,
            [this] { guarded([this] { lvwList_DblClick(); }); });

    // No button of this screen plays the click.
    onClick(cmdATest, [this] { checkAnswer(txtAQuestion->toPlainText(), txtAAnswer); });
    onClick(cmdETest, [this] { checkAnswer(txtEQuestion->text(), txtEanswer); });
    onClick(cmdAdd, [this] { AddMathQuestion(); });
    onClick(cmdSave, [this] { SaveEditedMathQuestion(); });
    onClick(cmdDelete, [this] { cmdDelete_Click(); });
    onClick(cmdBack, [this] { leave(false); });
    onClick(cmdMenu, [this] { leave(true); });
    onClick(cmdHelp, [] { HtmlHelp(QStringLiteral("Edit a Math Quiz.htm")); });
}

MathQuizEditor::~MathQuizEditor() = default;

void MathQuizEditor::Form_Load()
{
    ListScreenLook::loadPictures(*this, Image4, QStringLiteral("bgnew.jpg"),
                                 {Picture1, Picture2, Picture3}, QStringLiteral("StarMap.gif"));
}

void MathQuizEditor::setColumnWidths()
{
    const int w = lvwList->width();
    const int margin = int(std::lround(100 / FormScaler::kTwipsPerPixel * scaler().scaleX()));
    lvwList->setColumnWidth(0, w / 7 * 3);
    lvwList->setColumnWidth(1, w / 7);
    lvwList->setColumnWidth(2, std::max(0, w / 7 * 3 - margin));
}

void MathQuizEditor::resizeEvent(QResizeEvent *event)
{
    SingleForm::resizeEvent(event);
    resized();
}

void MathQuizEditor::Form_Activate()
{
    activated();
}

void MathQuizEditor::readFile()
{
    lvwList->clear();
    QList<int> problems;
    try {
        const QStringList lines = ListFile::readLines(openFile());
        QList<QTreeWidgetItem *> rows;
        rows.reserve(lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            MathQuizFile::Entry e;
            const bool whole = MathQuizFile::splitRecord(lines.at(i), e);
            QTreeWidgetItem *row = newRow(e);
            if (!whole) {
                row->setData(0, kRawLineRole, lines.at(i));
                problems.append(int(i + 1));
            }
            rows.append(row);
        }
        lvwList->addTopLevelItems(rows);
    } catch (const RuntimeError &e) {
        readFailed(e);
        Dialogs::instance().MsgBox(QStringLiteral("The math quiz \"%1\" could not be opened. %2")
                                       .arg(strList, e.description()));
        return;
    }
    if (!problems.isEmpty()) {
        // One message for the whole file, however many lines are damaged.
        Dialogs::instance().MsgBox(
            DamagedLines::message(QStringLiteral("math quiz"), strList, problems,
                                  QStringLiteral("a question needs \"_\" and then \"@\""),
                                  QStringLiteral("double click it to correct it, or delete it"),
                                  QStringLiteral("double click one to correct it, or delete it")));
    }
}

void MathQuizEditor::Form_Unload(int &cancel)
{
    Q_UNUSED(cancel);
    HtmlHelpCloseAll();
}

void MathQuizEditor::Form_Terminate()
{
    terminated();
}

bool MathQuizEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease &&
        (watched == txtAQuestion || watched == txtEQuestion)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter marks nothing. The Add box is multi-line: the line break the key typed
            // (the first one in the box) is taken out again, so a question stays one line.
            if (watched == txtAQuestion) {
                const QString text = txtAQuestion->toPlainText();
                const qsizetype p = text.indexOf(QLatin1Char('\n'));
                if (p >= 0) {
                    txtAQuestion->setPlainText(text.left(p) + text.mid(p + 1));
                    QTextCursor c = txtAQuestion->textCursor();
                    c.setPosition(int(p));
                    txtAQuestion->setTextCursor(c);
                }
            }
        } else if (watched == txtAQuestion) {
            boolAddDirty = true;
        } else {
            boolEditDirty = true;
        }
    }
    return SingleForm::eventFilter(watched, event);
}

void MathQuizEditor::checkAnswer(const QString &question, QLineEdit *answerBox)
{
    QString copy = question;
    const QString result = EvaluateQuestion(copy);
    if (IsEvalError(result)) {
        ShowEvalError(result);
        return;
    }
    answerBox->setText(result);
}

void MathQuizEditor::keypadClicked(const QString &symbol)
{
    // A question typed on the keypad is as much a change as one typed on the keyboard:
    // leaving asks "Save Changes?" rather than dropping it.
    if (boolEditSelected) {
        MathKeypad::appendTo(txtEQuestion, symbol);
        boolEditDirty = true;
    } else {
        MathKeypad::appendTo(txtAQuestion, symbol);
        boolAddDirty = true;
    }
}

bool MathQuizEditor::AddMathQuestion()
{
    endEdit();

    const std::optional<MathQuizFile::Entry> entry = questionEntry(txtAQuestion->toPlainText());
    if (!entry)
        return false;
    if (lvwList->topLevelItemCount() >= ListFile::kMaxRecords) {
        Dialogs::instance().MsgBox(QStringLiteral("A math quiz holds at most 32,767 questions. "));
        return false;
    }
    // A quiz someone else changed is written whole from this screen's rows once the user says
    // so, rather than given one more line.
    if (!store([&](bool whole) {
            if (whole)
                ListFile::writeRecords(m_path, lines(nullptr) << MathQuizFile::buildRecord(*entry));
            else
                MathQuizFile::append(m_path, *entry);
        }))
        return false;
    lvwList->addTopLevelItem(newRow(*entry));
    txtAQuestion->clear();
    txtAAnswer->clear();
    txtAQuestion->setFocus();
    boolAddDirty = false;
    return true;
}

QStringList MathQuizEditor::lines(const QTreeWidgetItem *skip) const
{
    QStringList lines;
    lines.reserve(lvwList->topLevelItemCount());
    for (int i = 0; i < lvwList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = lvwList->topLevelItem(i);
        if (row == skip)
            continue;
        const QVariant raw = row->data(0, kRawLineRole);
        lines.append(raw.isValid()
                         ? raw.toString()
                         : MathQuizFile::buildRecord({row->text(0), row->text(1), row->text(2)}));
    }
    return lines;
}

bool MathQuizEditor::rewrite(const QTreeWidgetItem *skip)
{
    const QStringList list = lines(skip);
    return store([&](bool) { ListFile::writeRecords(m_path, list); });
}

bool MathQuizEditor::SaveEditedMathQuestion()
{
    if (!boolEditSelected || !m_editRow) {
        Dialogs::instance().MsgBox(QStringLiteral(
            "You need to double click on a question from the list before you can edit it. "));
        return false;
    }
    const std::optional<MathQuizFile::Entry> entry = questionEntry(txtEQuestion->text());
    if (!entry)
        return false;
    // The file is written first: the row changes only once its file has the change, so a
    // failed write leaves list and file agreeing.
    QTreeWidgetItem *row = m_editRow;
    const QVariant oldRaw = row->data(0, kRawLineRole);
    const MathQuizFile::Entry old{row->text(0), row->text(1), row->text(2)};
    setRow(row, *entry);
    if (!rewrite(nullptr)) {
        setRow(row, old);
        row->setData(0, kRawLineRole, oldRaw);
        return false;
    }
    txtEQuestion->clear();
    txtEanswer->clear();
    txtEQuestion->setFocus();
    endEdit();
    boolEditDirty = false;
    return true;
}

void MathQuizEditor::cmdDelete_Click()
{
    QTreeWidgetItem *row = ListScreenLook::selectedRow(lvwList);
    if (!row)
        return;
    if (Dialogs::instance().MsgBox(QStringLiteral("Are you sure you want to delete the question ") +
                                       row->text(2) + QStringLiteral(" from the list?"),
                                   vbYesNo) != vbYes)
        return;
    if (!rewrite(row))
        return;
    delete row;
    txtEQuestion->clear();
    txtEanswer->clear();
    endEdit();
}

void MathQuizEditor::lvwList_Click()
{
    txtEQuestion->clear();
    txtEanswer->clear();
    endEdit();
}

void MathQuizEditor::lvwList_DblClick()
{
    QTreeWidgetItem *row = ListScreenLook::selectedRow(lvwList);
    if (!row)
        return;
    txtEQuestion->setText(row->text(0));
    txtEanswer->setText(row->text(1));
    m_editRow = row;
    boolEditSelected = true;
    boolEditDirty = false;
}

bool MathQuizEditor::editPending() const
{
    return !txtEQuestion->text().isEmpty() && boolEditDirty;
}

bool MathQuizEditor::addPending() const
{
    return !txtAQuestion->toPlainText().isEmpty() && boolAddDirty;
}

// A screen of its own: characters an earlier screen left standing leave it.
bool MathQuizEditor::usesCharacters() const
{
    return false;
}
