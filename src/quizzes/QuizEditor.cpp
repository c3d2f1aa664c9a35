/*
 * Runs the Edit Quiz screen against one quiz file. readFile fills the list with one row per line,
 * each row keeping the line's own text, and reports every line that does not split whole. Add
 * checks the Add area's boxes and appends the question. Save writes the whole list back with the
 * double-clicked row's new values, and Delete writes it back without the selected row. In each
 * case the file is written before the list changes. The flags boolAddDirty and boolEditDirty, read
 * together with whether the boxes hold text, are what addPending and editPending report to
 * ListEditorBase.
 */
#include "QuizEditor.h"

#include "DamagedLines.h"
#include "QuizQuestionChecks.h"
#include "QuizRows.h"
#include "lists/ListFile.h"
#include "lists/ListScreenLook.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/RuntimeError.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTreeWidget>
#include <cmath>

namespace {

// The "Question" column, designed at 3440 twips.
constexpr int kFirstColumn = 3440;
} // namespace

QuizEditor::QuizEditor()
    : SingleForm(designedSize(), Placement::FullScreen)
    , ListEditorBase(*this, QStringLiteral("Quiz"),
                     QStringLiteral("\"%1\" is not the name of a quiz."))
{
    setCaption(QStringLiteral("Edit Quiz"));
    ListScreenLook look(*this, QColor(0xC0, 0xC0, 0xFF), 9.75);
    auto times = [](double points, bool bold = false) {
        return ListScreenLook::times(points, bold);
    };
    Image9 = look.background();

    // An area: a picture box covered by the star map, its yellow heading at its right, level
    // with the area's button. Its controls are placed at the area's left and top plus their
    // own.
    auto area = [&](int t, int h, const QString &heading, int headingTop) {
        QLabel *p = look.area(120, t, 11760, h, QString::fromLatin1(ListScreenLook::kNavyPanel));
        look.areaHeading(heading, 14.25, 8160, headingTop, 3480, 375)
            ->setAlignment(Qt::AlignRight | Qt::AlignTop);
        return p;
    };
    auto label = [&](const QString &text, int l, int t, int w, int h = 300) {
        return look.label(text, l, t, w, h, times(11.25));
    };
    // The number starts 90 twips above the text it numbers, so a step at t 120 spans 30 to 480 and
    // stands above and below the 300-twip label beside it.
    auto step = [&](int number, int l, int t) { look.stepNumber(number, 18, l, t - 90, 375, 450); };
    auto lineBox = [&](int l, int t, int w) {
        auto *b = new QLineEdit(this);
        b->setFont(times(11.25));
        look.place(b, l, t, w, 375);
        return b;
    };
    auto questionBox = [&](int l, int t) {
        auto *b = new QPlainTextEdit(this);
        b->setFont(times(11.25));
        b->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        look.place(b, l, t, 4200, 1080);
        return b;
    };
    // Answers 1 and 2 in a left column, 3 and 4 in a right one, each with its number.
    auto answers = [&](QLineEdit *boxes[4], int top) {
        for (int i = 0; i < 4; ++i) {
            // For top 480, answer 1 sits at (5280, 480), answer 2 at (5280, 930), answer 3 at
            // (8460, 480) and answer 4 at (8460, 930).
            const int l = i < 2 ? 5280 : 8460, t = top + (i % 2) * 450;
            auto *n = new QLabel(QString::number(i + 1), this);
            n->setFont(times(15.75, true));
            n->setStyleSheet(QStringLiteral("color: #4080FF; background: transparent;"));
            n->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            look.place(n, l, t, 360, 375);
            // The box starts just right of its 360-twip number label.
            boxes[i] = lineBox(l + 360, t, 2820);
        }
    };
    auto numberBox = [&](int l, int t) {
        QLineEdit *b = lineBox(l, t, 840);
        b->setAlignment(Qt::AlignCenter);
        return b;
    };
    auto button = [&](const QString &caption, int l, int t) {
        return look.button(caption, l, t, 2295, 390, times(11.25));
    };

    // Add a Question.
    Image10 = area(420, 2280, QStringLiteral("Add a Question"), 1830);
    step(1, 60, 120);
    label(QStringLiteral("Type your question here"), 480, 120, 4200);
    txtAQuestion = questionBox(480, 450);
    step(2, 4860, 120);
    label(QStringLiteral("Enter 4 different answers including the correct answer"), 5280, 120,
          6360);
    answers(txtAAnsw, 480);
    step(3, 4860, 1440);
    label(QStringLiteral("Type the number of the correct answer"), 5280, 1440, 4020);
    txtACorrect = numberBox(9420, 1410);
    step(4, 4860, 1860);
    cmdAdd = button(QStringLiteral("&Add to Quiz"), 5280, 1830);

    // Edit a Question.
    Image11 = area(2820, 2640, QStringLiteral("Edit a Question"), 2190);
    step(1, 60, 120);
    label(QStringLiteral("Double click on the question in the list you want to edit"), 480, 120,
          7200);
    step(2, 60, 510);
    label(QStringLiteral("Correct the question if necessary"), 480, 510, 4200);
    txtEQuestion = questionBox(480, 840);
    step(3, 4860, 510);
    label(QStringLiteral("Correct the answers if necessary"), 5280, 510, 4200);
    answers(txtEAnsw, 840);
    step(4, 4860, 1830);
    label(QStringLiteral("Change the number of the correct answer if necessary"), 5280, 1830, 5220);
    txtECorrect = numberBox(10620, 1800);
    step(5, 4860, 2220);
    cmdSave = button(QStringLiteral("&Save Changes"), 5280, 2190);

    // Delete a Question.
    Image12 = area(5580, 600, QStringLiteral("Delete a Question"), 120);
    step(1, 60, 150);
    label(QStringLiteral("Click on the question in the list you want to delete"), 480, 150, 4800);
    step(2, 5400, 150);
    cmdDelete = button(QStringLiteral("&Delete Question"), 5820, 105);

    lblHead = look.heading(QStringLiteral("Edit Quiz"), 120, 0, 5055, 420);

    lvwList = QuizRows::createList(this);
    place(lvwList, 120, 6300, 11760, 2040);

    // The bottom buttons are placed against the form itself, not against the last area's position.
    look.setOrigin(0, 0);
    auto bottomButton = [&](const QString &caption, int l) {
        return look.button(caption, l, 8460, 1815, 420, times(12, true));
    };
    cmdHelp = bottomButton(QStringLiteral("&Help !"), 4200);
    cmdBack = bottomButton(QStringLiteral("&Back"), 6195);
    cmdMenu = bottomButton(QStringLiteral("&Main Menu"), 8190);

    // Questions typed by users are shown as they are, never as markup.
    look.finish({{txtAQuestion, "txtAQuestion"},
                 {txtACorrect, "txtACorrect"},
                 {txtEQuestion, "txtEQuestion"},
                 {txtECorrect, "txtECorrect"},
                 {lvwList, "lvwList"},
                 {cmdAdd, "cmdAdd"},
                 {cmdSave, "cmdSave"},
                 {cmdDelete, "cmdDelete"},
                 {cmdHelp, "cmdHelp"},
                 {cmdBack, "cmdBack"},
                 {cmdMenu, "cmdMenu"},
                 {Image9, "Image9"},
                 {Image10, "Image10"},
                 {Image11, "Image11"},
                 {Image12, "Image12"},
                 {lblHead, "lblHead"}});
    for (int i = 0; i < 4; ++i) {
        // The names count from 0, so txtAAnsw0 is the box of answer 1.
        txtAAnsw[i]->setObjectName(QStringLiteral("txtAAnsw%1").arg(i));
        txtEAnsw[i]->setObjectName(QStringLiteral("txtEAnsw%1").arg(i));
    }

    // The answer and number boxes mark their area changed on every change, the program's
    // own included; the question boxes only by a released key (eventFilter).
    for (QLineEdit *box : txtAAnsw)
        connect(box, &QLineEdit::textChanged, this, [this] { boolAddDirty = true; });
    connect(txtACorrect, &QLineEdit::textChanged, this, [this] { boolAddDirty = true; });
    for (QLineEdit *box : txtEAnsw)
        connect(box, &QLineEdit::textChanged, this, [this] { boolEditDirty = true; });
    connect(txtECorrect, &QLineEdit::textChanged, this, [this] { boolEditDirty = true; });
    txtAQuestion->installEventFilter(this);
    txtEQuestion->installEventFilter(this);
    // Tab goes from box to box in each area, in the order of its steps.
    txtAQuestion->setTabChangesFocus(true);
    txtEQuestion->setTabChangesFocus(true);
    QWidget *addOrder[] = {txtAQuestion, txtAAnsw[0], txtAAnsw[1], txtAAnsw[2],
                           txtAAnsw[3],  txtACorrect, cmdAdd};
    QWidget *editOrder[] = {txtEQuestion, txtEAnsw[0], txtEAnsw[1], txtEAnsw[2],
                            txtEAnsw[3],  txtECorrect, cmdSave};
    // Six links for seven widgets: each chain runs question, answers 1 to 4, number, then the
    // area's button.
    for (int i = 0; i + 1 < 7; ++i) {
        setTabOrder(addOrder[i], addOrder[i + 1]);
        setTabOrder(editOrder[i], editOrder[i + 1]);
    }

    // A single click only ends an edit; a row reaches the Edit area only by a double click.
    connect(lvwList, &QTreeWidget::itemClicked, this,
            [this] { guarded([this] { lvwList_Click(); }); });
    connect(lvwList, &QTreeWidget::itemDoubleClicked, this,
            [this] { guarded([this] { lvwList_DblClick(); }); });

    onClick(cmdAdd, [this] { AddQuizQuestion(); });
    onClick(cmdSave, [this] { SaveEditedQuizQuestion(); });
    onClick(cmdDelete, [this] { cmdDelete_Click(); });
    onClick(cmdBack, [this] { cmdBack_Click(); });
    onClick(cmdMenu, [this] { cmdMenu_Click(); });
    onClick(cmdHelp, [] { HtmlHelp(QStringLiteral("Edit a Quiz.htm")); });
}

QuizEditor::~QuizEditor() = default;

void QuizEditor::Form_Load()
{
    ListScreenLook::loadPictures(*this, Image9, QStringLiteral("bgnew.jpg"),
                                 {Image10, Image11, Image12}, QStringLiteral("StarMap.gif"));
}

void QuizEditor::setColumnWidths()
{
    // The designed 3440 twips are turned into pixels and scaled with the form, then rounded;
    // QuizRows shares the rest of the width among the other five columns.
    QuizRows::setColumnWidths(
        lvwList, int(std::lround(kFirstColumn / FormScaler::kTwipsPerPixel * scaler().scaleX())));
}

void QuizEditor::resizeEvent(QResizeEvent *event)
{
    SingleForm::resizeEvent(event);
    resized();
}

void QuizEditor::Form_Activate()
{
    activated();
}

void QuizEditor::readFile()
{
    // The list is emptied before reading, so a failed read leaves no rows from an earlier quiz.
    lvwList->clear();
    QList<int> damaged;
    try {
        const QStringList lines = ListFile::readLines(openFile());
        QList<QTreeWidgetItem *> rows;
        rows.reserve(lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString &line = lines.at(i);
            // An empty line is no whole question either: kept as a row, reported with the
            // others and written back unchanged, so that opening a quiz never edits it.
            QuizFile::Entry e;
            // splitRecord fills e with whatever fields it could find, even when it returns false.
            if (!QuizFile::splitRecord(line, e)) {
                // Kept as it stands, so that nothing of it is lost; shown as far as it
                // splits, and a line without "_" whole as the question.
                if (!line.contains(QLatin1Char('_')))
                    e.question = line;
                // Line numbers count from 1, so the third line (i = 2) is reported as 3.
                damaged.append(int(i + 1));
            }
            // The row stores the line exactly as read, so writing the quiz back returns it
            // unchanged unless the row is edited.
            rows.append(QuizRows::makeRowFromLine(line, e));
        }
        // Rows are collected first and added in one call, once the whole file has been read.
        lvwList->addTopLevelItems(rows);
    } catch (const RuntimeError &e) {
        // On a failed read no rows are added, and the damaged-line message is skipped.
        readFailed(e);
        fileError(e);
        return;
    }
    if (!damaged.isEmpty()) {
        // One plain message for the whole file, as the math quiz editor gives: the lines are
        // kept, so this is no error that could end the program.
        Dialogs::instance().MsgBox(DamagedLines::message(
            QStringLiteral("quiz"), strList, damaged,
            QStringLiteral("a question, four answers and the number of the right one, each "
                           "followed by \"_\""),
            QStringLiteral("double click it to correct it, or delete it"),
            QStringLiteral("double click one to correct it, or delete it")));
    }
}

void QuizEditor::Form_Unload(int &cancel)
{
    Q_UNUSED(cancel);
    HtmlHelpCloseAll();
}

void QuizEditor::Form_Terminate()
{
    terminated();
}

bool QuizEditor::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == txtAQuestion || watched == txtEQuestion) &&
        event->type() == QEvent::KeyRelease) {
        auto *box = static_cast<QPlainTextEdit *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter is handled on release, after the box has already taken in the break.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The line break Enter typed is taken out again (the first of the text, wherever
            // it stands); Enter marks nothing.
            const qsizetype at = QuizQuestionChecks::firstLineBreak(box->toPlainText());
            if (at >= 0) {
                QTextCursor cursor(box->document());
                cursor.setPosition(int(at));
                cursor.deleteChar();
            }
        } else if (box == txtAQuestion) {
            boolAddDirty = true;
        } else {
            boolEditDirty = true;
        }
    }
    // The key event is passed on to the base filter and is never swallowed here.
    return SingleForm::eventFilter(watched, event);
}

void QuizEditor::clearEditArea()
{
    txtEQuestion->clear();
    for (QLineEdit *box : txtEAnsw)
        box->clear();
    txtECorrect->clear();
}

void QuizEditor::clearAddArea()
{
    for (QLineEdit *box : txtAAnsw)
        box->clear();
    txtAQuestion->clear();
    txtACorrect->clear();
}

bool QuizEditor::AddQuizQuestion()
{
    // An add always ends an edit in progress, also when the add is then refused.
    endEdit();
    // Clearing fires textChanged and sets boolEditDirty, but editPending also needs text, so an
    // emptied Edit area counts as nothing pending.
    clearEditArea();

    const QuizFile::Entry entry = QuizQuestionChecks::oneLine(
        {txtAQuestion->toPlainText(), txtAAnsw[0]->text(), txtAAnsw[1]->text(), txtAAnsw[2]->text(),
         txtAAnsw[3]->text(), txtACorrect->text()});
    QString text = QuizQuestionChecks::fieldMessages(entry);
    // The count is checked only once every field passes, so the limit message never appears mixed
    // with field messages.
    if (text.isEmpty() && lvwList->topLevelItemCount() >= ListFile::kMaxRecords)
        text = QStringLiteral("A quiz holds at most 32,767 questions. ");
    if (!text.isEmpty()) {
        Dialogs::instance().MsgBox(text);
        return false;
    }
    // A quiz someone else changed is written whole from this screen's rows once the user says
    // so, rather than given one more line.
    if (!store([&](bool whole) {
            if (whole)
                ListFile::writeRecords(m_path, records(nullptr, nullptr, {})
                                                   << QuizFile::buildRecord(entry));
            else
                QuizFile::append(m_path, entry);
        }))
        return false;
    // The row is added only after store reports the file written.
    lvwList->addTopLevelItem(QuizRows::makeRow(entry));
    clearAddArea();
    // This reset comes after clearAddArea, because clearing the answer and number boxes sets the
    // flag again through textChanged.
    boolAddDirty = false;
    return true;
}

QStringList QuizEditor::records(const QTreeWidgetItem *skip, const QTreeWidgetItem *changed,
                                const QuizFile::Entry &values) const
{
    // Rows are walked in list order, so the file keeps the order shown on screen.
    QStringList records;
    records.reserve(lvwList->topLevelItemCount());
    for (int i = 0; i < lvwList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = lvwList->topLevelItem(i);
        if (row == skip)
            continue;
        // A changed row whose values equal its current fields keeps its stored record. A Save that
        // changes nothing therefore writes the line as it was read.
        if (row == changed && QuizRows::entryOf(row) != values)
            records.append(QuizFile::buildRecord(values));
        else
            records.append(QuizRows::recordOf(row));
    }
    return records;
}

bool QuizEditor::rewrite(const QTreeWidgetItem *skip, const QTreeWidgetItem *changed,
                         const QuizFile::Entry &values)
{
    const QStringList list = records(skip, changed, values);
    // The flag is ignored: every rewrite already writes all the rows.
    return store([&](bool) { ListFile::writeRecords(m_path, list); });
}

bool QuizEditor::SaveEditedQuizQuestion()
{
    // m_editRow is set only by a double click, so Save refuses until a row has been loaded.
    if (!boolEditSelected || !m_editRow) {
        Dialogs::instance().MsgBox(QStringLiteral(
            "You need to double click on a question from the list before you can edit it. "));
        return false;
    }
    const QuizFile::Entry values = QuizQuestionChecks::oneLine(
        {txtEQuestion->toPlainText(), txtEAnsw[0]->text(), txtEAnsw[1]->text(), txtEAnsw[2]->text(),
         txtEAnsw[3]->text(), txtECorrect->text()});
    const QString text = QuizQuestionChecks::fieldMessages(values);
    if (!text.isEmpty()) {
        Dialogs::instance().MsgBox(text);
        return false;
    }
    // The file is written first: a row changes only once its file has the change.
    if (!rewrite(nullptr, m_editRow, values))
        return false;
    // setEntry changes the row only when the values differ, and then drops the row's stored line
    // so the row is rebuilt from its fields.
    QuizRows::setEntry(m_editRow, values);

    clearEditArea();
    endEdit();
    // Reset last, because clearEditArea sets the flag through textChanged.
    boolEditDirty = false;
    return true;
}

void QuizEditor::cmdDelete_Click()
{
    QTreeWidgetItem *row = ListScreenLook::selectedRow(lvwList);
    if (!row)
        return;
    // Only Yes goes on; No or closing the box leaves the file and list untouched.
    if (Dialogs::instance().MsgBox(
            QStringLiteral("Are you sure you want to delete the question '") + row->text(0) +
                QStringLiteral("' from the list?"),
            vbYesNo) != vbYes)
        return;
    // The file is written without the row before the row leaves the list. If the write fails, both
    // stay as they were.
    if (!rewrite(row, nullptr, {}))
        return;
    // Deleting a QTreeWidgetItem also takes it out of its tree.
    delete row;
    endEdit();
    clearEditArea();
}

void QuizEditor::lvwList_Click()
{
    clearEditArea();
    endEdit();
}

void QuizEditor::lvwList_DblClick()
{
    QTreeWidgetItem *row = ListScreenLook::selectedRow(lvwList);
    if (!row)
        return;
    const QuizFile::Entry e = QuizRows::entryOf(row);
    txtEQuestion->setPlainText(e.question);
    txtEAnsw[0]->setText(e.answer1);
    txtEAnsw[1]->setText(e.answer2);
    txtEAnsw[2]->setText(e.answer3);
    txtEAnsw[3]->setText(e.answer4);
    txtECorrect->setText(e.correct);
    m_editRow = row;
    boolEditSelected = true;
    // Loading the boxes fires textChanged, which sets the flag, so it is reset only after all six
    // are filled.
    boolEditDirty = false;
}

bool QuizEditor::editPending() const
{
    // Text is required as well as the flag, because the program's own clearing also marks the area
    // dirty.
    bool text = !txtEQuestion->toPlainText().isEmpty() || !txtECorrect->text().isEmpty();
    for (const QLineEdit *box : txtEAnsw)
        text = text || !box->text().isEmpty();
    return text && boolEditDirty;
}

bool QuizEditor::addPending() const
{
    bool text = !txtAQuestion->toPlainText().isEmpty() || !txtACorrect->text().isEmpty();
    for (const QLineEdit *box : txtAAnsw)
        text = text || !box->text().isEmpty();
    return text && boolAddDirty;
}

void QuizEditor::cmdBack_Click()
{
    leave(false);
}

void QuizEditor::cmdMenu_Click()
{
    leave(true);
}

// A screen of its own: characters an earlier screen left standing leave it.
bool QuizEditor::usesCharacters() const
{
    return false;
}
