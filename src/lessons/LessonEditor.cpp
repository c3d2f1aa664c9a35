/*
 * Builds the "Edit Lesson" screen and carries an author's edits of one stored lesson from reading
 * to saving. The constructor lays out the panels, boxes, row list and buttons, and connects their
 * clicks. Form_Load then fills in the pictures and animation names, and the first Form_Activate
 * reads the lesson named in strList. Save, Back, Main Menu and Preview Section all save through
 * trySave, which calls SaveEditedLesson. That call goes through m_saveOver's check before
 * LessonFile::save writes, and it builds m_keptNote for files the lesson folder kept. boolDirty,
 * m_read and m_toldKept carry state across a visit.
 */
#include "LessonEditor.h"

#include "ActionPreview.h"
#include "AnimationTable.h"
#include "LessonAuthoring.h"
#include "LessonColumns.h"
#include "LessonRowList.h"
#include "QuizTypeBox.h"
#include "SectionPreview.h"
#include "core/Common.h"
#include "lists/ListSelectScreen.h"
#include "menu/MainMenu.h"
#include "platform/files/FileErrors.h"
#include "platform/files/PathResolver.h"
#include "platform/files/TextFile.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/RuntimeError.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Label styles with transparent backgrounds, so the text sits over the grey panels and the
// star-map pictures that Form_Load puts in them.
const char *const kWhite = "color: white; background: transparent;";
const char *const kYellow = "color: #FFFF00; background: transparent;";

// The add buttons inside the "Add a Row" panel.
const QList<LessonAuthoring::ButtonPlace> kEditAddPlaces = {
    {"cmdAddSpeech", 9600, 420, 2175, 300},        {"cmdAddSpokenFact", 9600, 720, 2175, 300},
    {"cmdUnspokenFact", 9600, 1020, 2175, 300},    {"cmdReference", 9600, 1320, 2175, 300},
    {"cmdAddVoiceover", 9600, 1620, 2175, 300},    {"cmdAddAction", 10680, 1860, 1095, 375},
    {"cmdAddWeb", 10680, 2340, 1095, 375},         {"cmdAddPicture", 1320, 2790, 1215, 495},
    {"cmdClearPicture", 2625, 2790, 1215, 495},    {"cmdAddBackground", 3930, 2790, 1215, 495},
    {"cmdClearBackground", 5235, 2790, 1215, 495}, {"cmdAddVideo", 6540, 2790, 1215, 495},
    {"cmdClear", 7845, 2790, 1215, 495},           {"cmdFactSummary", 9150, 2790, 1215, 495},
    {"cmdHide", 10455, 2790, 1215, 495},
};

// Load's width of "Item Type", in twips, until the first activation sets a tenth of the list.
constexpr int kLoadTypeColumnTwips = 4000;

} // namespace

// Positions and sizes are in the units of designedSize, 12120 by 9150, and place and picture map
// them onto the full-screen form.
LessonEditor::LessonEditor()
    : SingleForm(designedSize(), Placement::FullScreen)
{
    setCaption(QStringLiteral("Edit Lesson"));
    LessonAuthoring::setFace(*this);

    // Image1 covers the whole design area and is made first, so every control made after it is
    // stacked above it.
    Image1 = LessonAuthoring::picture(*this, 0, 0, 12120, 9150);

    // Grey panels that group the controls; Form_Load later shows pictures in them.
    auto panel = [&](int l, int t, int w, int h) {
        return LessonAuthoring::picture(*this, l, t, w, h, QStringLiteral("background: #808080;"));
    };
    // Unless told otherwise, text is 9.75 pt Times and not bold.
    auto text = [&](const QString &s, int l, int t, int w, int h, const char *style,
                    double points = 9.75, bool bold = false) {
        return LessonAuthoring::text(*this, s, l, t, w, h, LessonAuthoring::times(points, bold),
                                     style);
    };

    // "Add a Row".
    const int px = 120, py = 120;
    // The panel's texts, boxes and add buttons are all placed relative to px and py, so moving the
    // panel means changing only those two values.
    Picture1 = panel(px, py, 11895, 3375);
    // Blue, but light enough to read on the panel's dark star map.
    text(QStringLiteral("Add a Row"), px + 120, py + 60, 3000, 330,
         "color: #8CC8FF; background: transparent;", 12, true);
    text(QStringLiteral("Add Text"), px + 120, py + 480, 1100, 300, kWhite, 9.75, true);
    text(QStringLiteral("Add Action"), px + 120, py + 1900, 1100, 300, kWhite, 9.75, true);
    text(QStringLiteral("Add Website"), px + 120, py + 2380, 1150, 300, kWhite, 9.75, true);
    text(QStringLiteral("Other"), px + 120, py + 2880, 1100, 300, kWhite, 9.75, true);
    txtSpeech = new QPlainTextEdit(this);
    txtSpeech->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(txtSpeech, px + 1320, py + 420, 8175, 1200);
    cboAction = new QComboBox(this);
    place(cboAction, px + 1320, py + 1875, 8175, 345);
    cmdPreviewAction = new GraphicalButton(QStringLiteral("Preview "), this);
    place(cmdPreviewAction, px + 9600, py + 1860, 1005, 375);
    txtWeb = new QLineEdit(this);
    place(txtWeb, px + 1320, py + 2340, 9285, 375);
    // kEditAddPlaces holds positions relative to the panel, shifted here by px and py. The buttons
    // come back keyed by name for wireRowList.
    addButtons =
        LessonAuthoring::addButtons(*this, LessonRowList::Screen::Editing, kEditAddPlaces, px, py);

    // "Edit a Row", "Delete a Row" and "Preview Section".
    Picture3 = panel(120, 3600, 1935, 855);
    text(QStringLiteral("Edit a Row"), 180, 3630, 1800, 270, kYellow, 9.75, true);
    text(QStringLiteral("Double click on the row you want to edit"), 180, 3900, 1815, 540, kWhite);
    Picture4 = panel(2160, 3600, 3375, 855);
    text(QStringLiteral("Delete a Row"), 2220, 3630, 1800, 270, kYellow, 9.75, true);
    text(QStringLiteral("1"), 2220, 3840, 300, 600, kWhite, 24);
    text(QStringLiteral("Click on the row you want to delete"), 2520, 3900, 1500, 540, kWhite);
    text(QStringLiteral("2"), 4080, 3840, 300, 600, kWhite, 24);
    cmdDelete = new GraphicalButton(QStringLiteral("&Delete"), this);
    place(cmdDelete, 4440, 3960, 975, 375);
    Picture2 = panel(5640, 3600, 6375, 855);
    text(QStringLiteral("Preview Section"), 5700, 3630, 2400, 270, kYellow, 9.75, true);
    text(QStringLiteral("1"), 5700, 3840, 300, 600, kWhite, 24);
    text(QStringLiteral("Click the 1st row you want to preview, hold the shift key down and "
                        "click the last row you want to preview . "),
         6000, 3870, 4440, 570, kWhite);
    text(QStringLiteral("2"), 10500, 3840, 300, 600, kWhite, 24);
    cmdRun = new GraphicalButton(QStringLiteral("Preview"), this);
    place(cmdRun, 10860, 3960, 1035, 375);

    // The list is made in the same Editing mode as the add buttons.
    lvw = new LessonRowList(LessonRowList::Screen::Editing, this);
    place(lvw, 120, 4560, 11895, 3975);

    // The bottom line.
    Label11 = text(QStringLiteral("Quiz to play at end of lesson:"), 120, 8700, 2520, 375,
                   "background: transparent;", 9.75, true);
    // lblQuiz shows the quiz's name and keeps its kind in the "Tag" property, and quiz() reads
    // both back.
    lblQuiz = LessonAuthoring::quizBox(*this);
    lblQuiz->setFont(LessonAuthoring::times(9.75, true));
    place(lblQuiz, 2700, 8640, 2235, 375);
    cmdQuiz = new GraphicalButton(QStringLiteral("Select Quiz"), this);
    place(cmdQuiz, 5040, 8640, 1215, 375);
    auto bottomButton = [&](const QString &caption, int l, int w) {
        auto *b = new GraphicalButton(caption, this);
        b->setFont(LessonAuthoring::times(12));
        place(b, l, 8640, w, 375);
        return b;
    };
    cmdHelp = bottomButton(QStringLiteral("&Help !"), 6720, 1095);
    cmdMenu = bottomButton(QStringLiteral("&Main Menu"), 7920, 1455);
    cmdBack = bottomButton(QStringLiteral("&Back"), 9480, 1095);
    cmdSave = bottomButton(QStringLiteral("&Save"), 10680, 1335);

    LessonAuthoring::showLabelsAsPlainText(*this);
    // Each control gets its member name as its object name, so code that looks controls up by name
    // finds these.
    LessonAuthoring::setNames({{Image1, "Image1"},
                               {Picture1, "Picture1"},
                               {Picture2, "Picture2"},
                               {Picture3, "Picture3"},
                               {Picture4, "Picture4"},
                               {txtSpeech, "txtSpeech"},
                               {cboAction, "cboAction"},
                               {txtWeb, "txtWeb"},
                               {lvw, "lvw"},
                               {Label11, "Label11"},
                               {lblQuiz, "lblQuiz"},
                               {cmdDelete, "cmdDelete"},
                               {cmdRun, "cmdRun"},
                               {cmdQuiz, "cmdQuiz"},
                               {cmdHelp, "cmdHelp"},
                               {cmdMenu, "cmdMenu"},
                               {cmdBack, "cmdBack"},
                               {cmdSave, "cmdSave"},
                               {cmdPreviewAction, "cmdPreviewAction"}});

    // Connects the add buttons and input boxes to the row list, along with boolDirty, so adding
    // rows marks the lesson as changed.
    LessonAuthoring::wireRowList(*this, lvw, addButtons, txtSpeech, txtWeb, cboAction, boolDirty);
    // Delete errors are shown in this screen's error box instead of escaping the click handler.
    onClick(cmdDelete, [this] {
        try {
            lvw->DeleteRow();
        } catch (const RuntimeError &e) {
            Dialogs::StandardError(e.number(), e.description(),
                                   Dialogs::ErrorVariant::LessonEditor);
        }
    });
    // When the save-over check finds the lesson deleted or changed elsewhere, its question adds
    // the note about files that cannot come back.
    m_saveOver.setLossNote([this](bool deleted) { return missingFilesNote(deleted); });
    onClick(cmdSave, [this] { cmdSave_Click(); });
    // Back and Main Menu both pass through leave, which first asks about unsaved changes.
    onClick(cmdBack, [this] { leave(false); });
    onClick(cmdMenu, [this] { leave(true); });
    // cboAction's index is taken as an index into MerlinActions, whose order matches the combo's
    // entries.
    onClick(cmdPreviewAction, [this] {
        ActionPreview::Run(ActionPreview::editingScreen(this, MerlinActions),
                           cboAction->currentIndex());
    });
    // The lambdas read the current state at preview time, so the lesson name and rows are whatever
    // they are when Preview is clicked.
    onClick(cmdRun, [this] {
        SectionPreview::Run({lvw, false, [this] { return CheckLessonNotEmpty(); },
                             [this] { return trySave(); }, [this] { return strList; }});
    });
    onClick(cmdQuiz, [this] { QuizTypeBox::SelectQuiz(cmdQuiz, true); });
    onClick(cmdHelp, [] {
        try {
            HtmlHelp(QStringLiteral("Edit a Lesson.htm"));
        } catch (const RuntimeError &e) {
            Dialogs::StandardError(e.number(), e.description(),
                                   Dialogs::ErrorVariant::LessonEditor);
        }
    });
}

LessonEditor::~LessonEditor() = default;

// The list's width is not final at load time, so the Item Type column gets a fixed 4000 twips
// until activation fits it to the list.
void LessonEditor::Form_Load()
{
    LessonAuthoring::loadPictures(*this, Image1, Picture1);
    for (QLabel *p : {Picture2, Picture3, Picture4})
        LessonAuthoring::showPicture(p, QStringLiteral("StarMap.gif"));
    // Filled here, before any activation, so cmdPreviewAction has names to index.
    MerlinActions = AnimationTable::names();
    LessonColumns::fit(lvw, LessonAuthoring::scaledPixels(*this, kLoadTypeColumnTwips));
}

// For example, a list 900 pixels wide gets a 90-pixel Item Type column, unless fit raises it so
// that a label is not cut.
void LessonEditor::setColumnWidths()
{
    // A tenth of the list for "Item Type", and never so little that a label is cut.
    LessonColumns::fit(lvw, lvw->width() / 10);
}

void LessonEditor::resizeEvent(QResizeEvent *event)
{
    // The base class handles the resize first, then the columns are refitted to the new list
    // width.
    SingleForm::resizeEvent(event);
    setColumnWidths();
}

void LessonEditor::Form_Activate()
{
    setColumnWidths();
    // The lesson is read once a visit, when the screen first shows: the list screen names
    // it after the screen is made. Later activations (after the row dialog) keep the rows.
    if (!m_read) {
        // The flag is set before the read, so an activation that comes while ReadLesson's message
        // boxes are open does not start a second read.
        m_read = true;
        ReadLesson();
    }
}

QString LessonEditor::lessonPath() const
{
    // The path is rebuilt from strList on every call, so it always follows the current name.
    return LessonFile::lessonFilePath(Common::strDataPath, strList);
}

LessonFile::Quiz LessonEditor::quiz() const
{
    return LessonAuthoring::quiz(lblQuiz);
}

void LessonEditor::ReadLesson()
{
    // Clearing first means a read that fails leaves no rows and no quiz from an earlier lesson.
    lvw->setRows({});
    lblQuiz->clear();
    lblQuiz->setProperty("Tag", QString());
    // The reader fills damage when part of the file could not be read, while the rows it could
    // read are still returned.
    QString damage;
    LessonFile::Contents contents;
    try {
        // The name comes from the list screen; it must name a file inside "Lessons".
        if (!PathResolver::isBareFileName(strList))
            throw RuntimeError(RuntimeError::FileNotFound,
                               QStringLiteral("\"%1\" is not the name of a lesson.").arg(strList));
        // Noted before the read: a change made while it is read is asked about at the save.
        m_saveOver.note(lessonPath());
        contents = LessonFile::read(lessonPath(), &damage);
    } catch (const RuntimeError &e) {
        // One box for the whole reading, whichever step failed; the list stays empty.
        Dialogs::StandardError(e.number(), e.description(), Dialogs::ErrorVariant::LessonEditor);
        return;
    }
    lvw->setRows(contents.rows);
    // A quiz is shown only when both its name and its kind are present; otherwise lblQuiz stays
    // empty.
    if (!contents.quiz.name.isEmpty() && !contents.quiz.kind.isEmpty()) {
        lblQuiz->setText(contents.quiz.name);
        lblQuiz->setProperty("Tag", contents.quiz.kind);
    }
    // The damage text is followed by keepsShownRows, because a save writes only what the list
    // holds.
    if (!damage.isEmpty())
        Dialogs::instance().MsgBox(damage + keepsShownRows());
}

// Save, Yes when leaving, and Preview Section all call this before saving.
bool LessonEditor::CheckLessonNotEmpty()
{
    if (lvw->rowCount() > 0)
        return true;
    Dialogs::instance().MsgBox(QStringLiteral("Please add at least one item to the list."));
    return false;
}

bool LessonEditor::SaveEditedLesson()
{
    // The same name check as ReadLesson, thrown for trySave's handler to report.
    if (!PathResolver::isBareFileName(strList))
        throw RuntimeError(RuntimeError::FileNotFound,
                           QStringLiteral("\"%1\" is not the name of a lesson.").arg(strList));
    // Asked before anything is written, the pictures copied into the lesson's folder included.
    m_keptNote.clear();
    QStringList kept;
    // Copied once, so the writer and the kept-file loop below see the same rows.
    const QList<LessonFile::Row> rows = lvw->rows();
    // The writer runs only if the check lets it, and false means the author declined to save over.
    // With OnlyWhenAbsent, a picked file is not copied over a same-named file already in the
    // folder, and kept receives the names that were kept.
    if (!m_saveOver.save(lessonPath(), strList, [&](bool) {
            LessonFile::save(lessonPath(), rows, quiz(), LessonFile::CopyPolicy::OnlyWhenAbsent,
                             &kept);
        }))
        return false;
    // Cleared only after the write succeeded.
    boolDirty = false;
    // Each picked file the folder kept its own of is told once a visit: saving again keeps
    // the same file and says nothing new.
    QStringList fresh;
    for (const LessonFile::Row &row : rows) {
        const QString bare = LessonFile::bareFileName(row.item);
        if (row.source.isEmpty() || !kept.contains(bare, Qt::CaseInsensitive))
            continue;
        // The key pairs the case-folded name with the picked source. "Photo.gif" and "photo.gif"
        // from one source are told once, but the same name picked from another source is told
        // again.
        const QString told = bare.toCaseFolded() + u'\n' + row.source;
        if (m_toldKept.contains(told))
            continue;
        m_toldKept.insert(told);
        // Two rows with the same name from different sources add one entry.
        if (!fresh.contains(bare, Qt::CaseInsensitive))
            fresh << bare;
    }
    // One file gets the singular wording; two or more get a quoted list.
    if (fresh.size() == 1)
        m_keptNote = QStringLiteral("The lesson's folder already held a file named \"%1\", which "
                                    "is not the one you picked: the lesson keeps the folder's "
                                    "file. To show yours, give it another name and add it again.")
                         .arg(TextFile::shownInOrder(fresh.first()));
    else if (!fresh.isEmpty())
        m_keptNote = QStringLiteral("The lesson's folder already held files named %1, which are "
                                    "not the ones you picked: the lesson keeps the folder's "
                                    "files. To show yours, give them other names and add them "
                                    "again.")
                         .arg(quotedList(fresh, fresh.size()));
    return true;
}

// Only media rows with no picked source count, each name once regardless of case, checked in the
// lesson folder with a backslash separator.
QString LessonEditor::missingFilesNote(bool deleted) const
{
    const QString folder = LessonFile::lessonFolderPath(Common::strDataPath, strList);
    QStringList missing;
    for (const LessonFile::Row &row : lvw->rows()) {
        const LessonFile::RowKind *kind = LessonFile::kindByLabel(row.label);
        if (!kind || !kind->media || !row.source.isEmpty())
            continue; // a picked file is copied in again by the save
        const QString bare = LessonFile::bareFileName(row.item);
        if (bare.isEmpty() || missing.contains(bare, Qt::CaseInsensitive) ||
            PathResolver::exists(folder + QLatin1Char('\\') + bare))
            continue;
        missing << bare;
    }
    if (missing.isEmpty())
        return QString();
    // With ten missing files, this reads "10 files …" followed by eight quoted names and " and 2
    // more".
    const QString files = missing.size() == 1
                              ? QStringLiteral("1 file that its rows show cannot come back: %1. "
                                               "The row that shows it will not play")
                                    .arg(quotedList(missing, 8))
                              : QStringLiteral("%1 files that its rows show cannot come back: "
                                               "%2. The rows that show them will not play")
                                    .arg(missing.size())
                                    .arg(quotedList(missing, 8));
    // The opening depends on whether the whole folder went with the deleted lesson or only some
    // files are gone.
    return (deleted ? QStringLiteral("Its folder of pictures, documents and clips went with it: ")
                    : QStringLiteral("Its folder has lost some of its files: ")) +
           files + QStringLiteral(" until they are added again.");
}

// Tracing it: a, b and c with shown = 8 gives "a", "b" and "c". Ten names with shown = 8 gives
// eight names joined by commas, then " and 2 more".
QString LessonEditor::quotedList(const QStringList &names, int shown)
{
    QStringList quoted;
    for (qsizetype i = 0; i < names.size() && i < shown; ++i)
        quoted << u'"' + TextFile::shownInOrder(names.at(i)) + u'"';
    QString out;
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        if (i > 0)
            out += (i + 1 == quoted.size() && names.size() <= shown) ? QStringLiteral(" and ")
                                                                     : QStringLiteral(", ");
        out += quoted.at(i);
    }
    if (names.size() > shown)
        out += QStringLiteral(" and %1 more").arg(names.size() - shown);
    return out;
}

bool LessonEditor::trySave(bool tellSaved)
{
    try {
        // False here means the author chose not to save over; that is neither an error nor a
        // success.
        if (!SaveEditedLesson())
            return false;
    } catch (const RuntimeError &e) {
        // The stored lesson is as it was, and the rows stay on the screen. A folder where the
        // lesson's file goes is said as what it is, with nothing to write to the maker about.
        if (FileErrors::isFolderInTheWay(e.number(), e.description()))
            Dialogs::instance().MsgBox(FileErrors::folderInTheWayText(e.description()));
        else
            Dialogs::StandardError(e.number(), e.description(),
                                   Dialogs::ErrorVariant::LessonEditor);
        return false;
    }
    // The saved message comes first when asked for, then a blank line, then the kept-files note.
    QString message = tellSaved ? savedMessage() : QString();
    if (!m_keptNote.isEmpty())
        message += (message.isEmpty() ? QString() : QStringLiteral("\n\n")) + m_keptNote;
    if (!message.isEmpty())
        Dialogs::instance().MsgBox(message);
    return true;
}

void LessonEditor::cmdSave_Click()
{
    // Saving an empty list is refused before anything is written.
    if (CheckLessonNotEmpty())
        trySave(true);
}

void LessonEditor::leave(bool toMenu)
{
    if (boolDirty) {
        const int answer =
            Dialogs::instance().MsgBox(QStringLiteral("Save Changes?"), vbYesNoCancel);
        // Cancel, or closing the box, keeps the screen and its rows.
        if (answer != vbYes && answer != vbNo)
            return;
        // The screen goes only when the changes are written or given up: a failed save keeps
        // it, with the rows as they are.
        if (answer == vbYes && (!CheckLessonNotEmpty() || !trySave()))
            return;
    }
    // If the program is already ending, no next screen is shown and this one is not unloaded here.
    if (Program::isEnding())
        return;
    if (toMenu) {
        // The next screen is shown before this one unloads.
        MainMenu::instance().Show();
    } else {
        ListSelectScreen &edit = ListSelectScreen::instance();
        edit.strAction = QStringLiteral("Lesson");
        edit.Show();
    }
    Unload();
}

void LessonEditor::Form_Unload(int &cancel)
{
    Q_UNUSED(cancel);
    // Closes any help windows opened from cmdHelp.
    HtmlHelpCloseAll();
}

void LessonEditor::Form_Terminate()
{
    // Runs after Form_Unload and leaves both shared Common objects empty when this screen ends.
    Common::objAgent = nullptr;
    Common::objRequest.reset();
}

// A screen of its own: characters an earlier screen left standing leave it.
bool LessonEditor::usesCharacters() const
{
    return false;
}
