#include "LessonCreator.h"

#include "ActionPreview.h"
#include "LessonAuthoring.h"
#include "LessonColumns.h"
#include "LessonDemo.h"
#include "LessonRowList.h"
#include "QuizTypeBox.h"
#include "SectionPreview.h"
#include "core/Common.h"
#include "lists/GuidedDemo.h"
#include "lists/MaintenanceHub.h"
#include "menu/MainMenu.h"
#include "platform/files/FileErrors.h"
#include "platform/files/PathResolver.h"
#include "platform/files/TextFile.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/RuntimeError.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

const char *const kPanelText = "color: #FFFFC0; background: transparent;";

// Where each add button stands in the input panel.
const QList<LessonAuthoring::ButtonPlace> kAddPlaces = {
    {"cmdAddSpeech", 9240, 1080, 2175, 300},       {"cmdAddVoiceover", 9240, 1380, 2175, 300},
    {"cmdAddSpokenFact", 9240, 1680, 2175, 300},   {"cmdUnspokenFact", 9240, 1980, 2175, 300},
    {"cmdReference", 9240, 2280, 2175, 300},       {"cmdAddAction", 10320, 2640, 1095, 375},
    {"cmdAddWeb", 10320, 3120, 1095, 375},         {"cmdAddPicture", 720, 3600, 1215, 495},
    {"cmdClearPicture", 2040, 3600, 1335, 495},    {"cmdAddBackground", 3480, 3600, 1335, 495},
    {"cmdClearBackground", 4920, 3600, 1335, 495}, {"cmdAddVideo", 6360, 3600, 1335, 495},
    {"cmdClear", 7800, 3600, 1095, 495},           {"cmdSummarise", 9000, 3600, 1215, 495},
    {"cmdHide", 10320, 3600, 1095, 495},
};

// The designed width of "Item Type", in twips.
constexpr int kTypeColumnTwips = 2400;

} // namespace

LessonCreator::LessonCreator()
    : SingleForm(designedSize(), Placement::FullScreen)
{
    setCaption(QStringLiteral("Create a Lesson"));
    LessonAuthoring::setFace(*this);

    Image1 = LessonAuthoring::picture(*this, 0, 0, 11895, 8655);

    lblHead = new QLabel(QStringLiteral("Create a New Lesson Plan"), this);
    lblHead->setFont(LessonAuthoring::times(14.25, true));
    lblHead->setStyleSheet(QStringLiteral("color: #000040; background: transparent;"));
    lblHead->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(lblHead, 120, 0, 5055, 375);

    // The input panel; its controls are placed at the panel's left and top plus their own.
    const int px = 120, py = 360;
    Picture1 = LessonAuthoring::picture(*this, px, py, 11535, 4695,
                                        QStringLiteral("background: #202848;"));

    auto label = [&](const QString &text, int l, int t, int w, int h, double points = 9.75,
                     bool bold = true) {
        return LessonAuthoring::text(*this, text, px + l, py + t, w, h,
                                     LessonAuthoring::times(points, bold && points < 20),
                                     kPanelText);
    };
    const struct
    {
        const char *text;
        int left, top;
    } numerals[] = {{"1", 120, 0}, {"2", 120, 480}, {"3", 120, 4080}, {"4", 9360, 4080}};
    for (const auto &n : numerals)
        label(QString::fromLatin1(n.text), n.left, n.top, 420, 600, 24);
    label(QStringLiteral("Enter lesson name"), 600, 120, 1575, 375);
    label(QStringLiteral("Add speech, actions, pictures and videos in the order you want them "
                         "to appear"),
          600, 600, 8000, 375);
    label(QStringLiteral("Add text"), 120, 1080, 600, 495, 9.75, false);
    label(QStringLiteral("Add action"), 120, 2520, 600, 495, 9.75, false);
    label(QStringLiteral("Add website"), 120, 3120, 600, 495, 9.75, false);
    label(QStringLiteral("Other"), 120, 3720, 600, 375, 9.75, false);
    label(QStringLiteral("Optional - select a quiz to play at the end of the lesson"), 600, 4125,
          2475, 555);
    label(QStringLiteral("Selected Quiz:"), 4440, 4200, 1275, 375);

    txtName = new QLineEdit(this);
    place(txtName, px + 2160, py + 120, 2175, 405);
    txtSpeech = new QPlainTextEdit(this);
    txtSpeech->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(txtSpeech, px + 720, py + 1080, 8535, 1485);
    cboAction = new QComboBox(this);
    place(cboAction, px + 720, py + 2640, 8535, 345);
    cmdPreviewAction = new GraphicalButton(QStringLiteral("Preview "), this);
    place(cmdPreviewAction, px + 9240, py + 2640, 1095, 375);
    txtWeb = new QLineEdit(this);
    place(txtWeb, px + 720, py + 3120, 9495, 375);

    addButtons =
        LessonAuthoring::addButtons(*this, LessonRowList::Screen::Creation, kAddPlaces, px, py);

    cmdQuiz = new GraphicalButton(QStringLiteral("Select Quiz"), this);
    place(cmdQuiz, px + 3120, py + 4200, 1215, 375);
    lblQuiz = LessonAuthoring::quizBox(*this);
    place(lblQuiz, px + 5760, py + 4200, 2055, 375);
    cmdSave = new GraphicalButton(QStringLiteral("&Save Lesson"), this);
    place(cmdSave, px + 9840, py + 4200, 1575, 375);

    lvw = new LessonRowList(LessonRowList::Screen::Creation, this);
    place(lvw, 120, 5040, 11535, 3015);

    lblHint = new QLabel(
        QStringLiteral("To remove a row from the list click on it then click Delete Row"), this);
    lblHint->setWordWrap(true);
    lblHint->setStyleSheet(QStringLiteral("background: transparent;"));
    place(lblHint, 120, 8040, 2895, 495);

    auto bottomButton = [&](const QString &caption, int l, int w) {
        auto *b = new GraphicalButton(caption, this);
        // A point under the row's designed 12 keeps "Main Menu" on one line in its width.
        b->setFont(LessonAuthoring::times(11));
        place(b, l, 8160, w, 375);
        return b;
    };
    Command2 = bottomButton(QStringLiteral("&Delete Row"), 3000, 1335);
    cmdRun = bottomButton(QStringLiteral("Preview Section"), 5400, 1695);
    cmdHelp = bottomButton(QStringLiteral("&Help !"), 7200, 855);
    cmdDemo = bottomButton(QStringLiteral("&View Demo"), 8160, 1335);
    cmdBack = bottomButton(QStringLiteral("&Back"), 9600, 735);
    cmdMenu = bottomButton(QStringLiteral("&Main Menu"), 10440, 1215);

    auto frame = [&](int l, int t, int w, int h) {
        auto *f = new QLabel(this);
        f->setVisible(false);
        place(f, l, t, w, h);
        scaler().setRule(f, FormScaler::Rule::KeepSizeAndFont);
        return f;
    };
    fraFilebox = frame(0, 0, 8415, 5175);
    fraEditForm = frame(600, 0, 10215, 3615);
    fraCutPaste = frame(2640, 5160, 1095, 615);

    LessonAuthoring::showLabelsAsPlainText(*this);
    LessonAuthoring::setNames({{Image1, "Image1"},
                               {lblHead, "lblHead"},
                               {Picture1, "Picture1"},
                               {txtName, "txtName"},
                               {txtSpeech, "txtSpeech"},
                               {cboAction, "cboAction"},
                               {txtWeb, "txtWeb"},
                               {lblQuiz, "lblQuiz"},
                               {lvw, "lvw"},
                               {cmdQuiz, "cmdQuiz"},
                               {cmdSave, "cmdSave"},
                               {Command2, "Command2"},
                               {cmdRun, "cmdRun"},
                               {cmdHelp, "cmdHelp"},
                               {cmdDemo, "cmdDemo"},
                               {cmdBack, "cmdBack"},
                               {cmdMenu, "cmdMenu"},
                               {fraFilebox, "fraFilebox"},
                               {fraEditForm, "fraEditForm"},
                               {fraCutPaste, "fraCutPaste"},
                               {cmdPreviewAction, "cmdPreviewAction"}});

    LessonAuthoring::wireRowList(*this, lvw, addButtons, txtSpeech, txtWeb, cboAction, boolDirty);
    connect(txtName, &QLineEdit::textChanged, this, [this] { boolDirty = true; });
    connect(txtSpeech, &QPlainTextEdit::textChanged, this, [this] { boolDirty = true; });
    onClick(Command2, [this] { lvw->DeleteRow(); });
    onClick(cmdSave, [this] { cmdSave_Click(); });
    onClick(cmdBack, [this] { leave(false); });
    onClick(cmdMenu, [this] { leave(true); });
    onClick(cmdHelp, [this] {
        Common::PlayClick();
        if (!boolDemoRunning)
            HtmlHelp(QStringLiteral("Add a New Lesson.htm"));
    });
    // The previews and Select Quiz run also while the guided demo runs.
    onClick(cmdPreviewAction, [this] {
        ActionPreview::Run(ActionPreview::creationScreen(this), cboAction->currentIndex());
    });
    onClick(cmdRun, [this] {
        SectionPreview::Run({lvw, true, [this] { return ValidateLesson(); },
                             [this] { return SaveLesson() == SaveResult::Saved; },
                             [this] { return txtName->text(); }});
    });
    onClick(cmdQuiz, [this] { QuizTypeBox::SelectQuiz(cmdQuiz, false); });
    onClick(cmdDemo, [this] { LessonDemo::cmdDemoClick(*this); });
}

LessonCreator::~LessonCreator() = default;

void LessonCreator::Form_Load()
{
    LessonAuthoring::loadPictures(*this, Image1, Picture1);
}

void LessonCreator::setColumnWidths()
{
    LessonColumns::fit(lvw, LessonAuthoring::scaledPixels(*this, kTypeColumnTwips));
}

void LessonCreator::resizeEvent(QResizeEvent *event)
{
    SingleForm::resizeEvent(event);
    setColumnWidths();
}

void LessonCreator::Form_Activate()
{
    setColumnWidths();
    // The guided tour of making a lesson ends here, with Genie's demonstration.
    LessonDemo::guidedStart(*this);
}

void LessonCreator::Form_Unload(int &cancel)
{
    // The help window stays open when this screen goes.
    Q_UNUSED(cancel);
}

LessonFile::Quiz LessonCreator::quiz() const
{
    return LessonAuthoring::quiz(lblQuiz);
}

QString LessonCreator::lessonPath() const
{
    return LessonFile::lessonFilePath(Common::strDataPath, txtName->text());
}

bool LessonCreator::ValidateLesson()
{
    const QString name = txtName->text();
    QString message;
    bool nameFault = false;
    if (LessonRowList::trimSpaces(name).isEmpty()) {
        message += QStringLiteral("Please enter a lesson name.");
        nameFault = true;
    }
    if (lvw->rowCount() == 0)
        message += QStringLiteral("Please add at least one item to the list.");
    static const QString forbidden = QStringLiteral("\\~/><.?*");
    bool illegal = false;
    for (QChar c : name)
        illegal = illegal || forbidden.contains(c);
    // A mark that reorders text is refused as a control character is (the name would show
    // mirrored), and said as what it is.
    const QString refused = PathResolver::refusedInNewName(name);
    const bool control = !refused.isEmpty();
    const bool reorders = control && PathResolver::reordersText(refused.at(0));
    if (illegal) {
        message += QStringLiteral("Ilegal character. Please don't use the  \\~ /  > < . ? * in the "
                                  "name of this lesson.");
        nameFault = true;
    }
    // The name becomes a file name and part of a folder name: characters that cannot be
    // typed or kept in a lesson's name are refused here, before anything is made.
    if (control && reorders) {
        message += QStringLiteral("Please don't use marks that change the direction of the text "
                                  "in the name of this lesson.");
        nameFault = true;
    } else if (control) {
        message += QStringLiteral("Please don't use control characters such as tabs or line "
                                  "breaks in the name of this lesson.");
        nameFault = true;
    }
    QString bad;
    if (!control && !TextFile::canEncode(name, &bad)) {
        message += QStringLiteral("The character \"%1\" cannot be used in the name of this "
                                  "lesson.")
                       .arg(TextFile::shownInOrder(bad));
        nameFault = true;
    }
    // The folder "L<name>" must fit in a file name of this system as well as the file.
    if (!nameFault && !PathResolver::fitsFileName(name, 1)) {
        message += PathResolver::nameTooLongText();
        nameFault = true;
    }
    // A lesson is its file "<name>" and its folder "L<name>" side by side: a name whose file
    // would be another lesson's folder ("Lsun" beside the lesson "sun"), or whose folder
    // would be another lesson's file ("sun" beside a lesson "Lsun"), would mix two lessons.
    if (!nameFault && !name.isEmpty()) {
        const QString file = LessonFile::lessonFilePath(Common::strDataPath, name);
        const QString folder = LessonFile::lessonFolderPath(Common::strDataPath, name);
        if (PathResolver::isDir(file) || PathResolver::isFile(folder)) {
            // A folder of the name that is no lesson's own ("Lsun" with no lesson "sun" beside
            // it, or any folder whose name has no leading L) is only in the way: said as that,
            // naming it, as the other creators say it.
            QString inTheWay;
            if (!name.startsWith(u'L', Qt::CaseInsensitive) ||
                !PathResolver::isFile(
                    LessonFile::lessonFilePath(Common::strDataPath, name.mid(1)))) {
                try {
                    FileErrors::checkNoFolderAt(file);
                } catch (const RuntimeError &e) {
                    inTheWay = FileErrors::folderInTheWayText(e.description());
                }
            }
            message += !inTheWay.isEmpty()
                           ? inTheWay
                           : QStringLiteral("Another lesson is stored under this name. Please "
                                            "choose a different name for this lesson.");
            nameFault = true;
        }
    }
    if (nameFault)
        txtName->setFocus();
    if (message.isEmpty())
        return true;
    Dialogs::instance().MsgBox(message);
    return false;
}

LessonCreator::SaveResult LessonCreator::SaveLesson()
{
    const QString name = txtName->text();
    const QString path = lessonPath();
    if (!txtName->isReadOnly()) {
        // A new name: what is there now is what the author agrees to replace.
        m_saveOver.forget();
        if (PathResolver::exists(path)) {
            m_saveOver.note(path, SaveOverCheck::sinceAsked());
            if (Dialogs::instance().MsgBox(QStringLiteral("There is already a lesson called ") +
                                               name +
                                               QStringLiteral(". Do you want to overwrite it "
                                                              "with this list?"),
                                           vbYesNo, QStringLiteral("List Already Exists")) != vbYes)
                return SaveResult::Declined;
        }
    }
    // Asked before anything is written, the copies into the lesson's folder included. A
    // lesson deleted since is made again without a question: the screen holds every row and
    // the picked files it copies, so nothing is lost.
    m_saveOver.setRemakesDeleted(true);
    // Two picked files of one name from different folders are both kept: the later one under
    // a name of its own, which its row then shows.
    QList<QPair<int, QString>> renamed;
    try {
        if (!m_saveOver.save(path, name, [&](bool) {
                LessonFile::save(path, lvw->rows(), quiz(), LessonFile::CopyPolicy::Replace,
                                 nullptr, &renamed);
            }))
            return SaveResult::Declined;
    } catch (const RuntimeError &e) {
        // The writer has left the stored lesson as it was; the rows stay on the screen.
        Dialogs::instance().MsgBox(QStringLiteral("Your lesson could not be saved. ") +
                                   e.description());
        return SaveResult::Failed;
    }
    for (const auto &[index, ownName] : std::as_const(renamed))
        lvw->showOwnName(index + 1, ownName);
    boolDirty = false;
    txtName->setReadOnly(true);
    return SaveResult::Saved;
}

void LessonCreator::cmdSave_Click()
{
    Common::PlayClick();
    if (boolDemoRunning)
        return;
    if (ValidateLesson() && SaveLesson() == SaveResult::Saved)
        Dialogs::instance().MsgBox(savedMessage());
}

void LessonCreator::leave(bool toMenu)
{
    Common::PlayClick();
    if (boolDemoRunning)
        return;
    if (boolDirty) {
        const int answer = Dialogs::instance().MsgBox(QStringLiteral("Save list?"), vbYesNoCancel);
        if (answer != vbYes && answer != vbNo)
            return;
        // A lesson that was not written (refused overwrite, failed save) keeps the screen,
        // so the author's rows are never lost by leaving.
        if (answer == vbYes && (!ValidateLesson() || SaveLesson() != SaveResult::Saved))
            return;
    }
    if (toMenu)
        MainMenu::instance().Show();
    else
        MaintenanceHub::instance().Show();
    Unload();
}

// The characters belong here only while a demonstration runs.
bool LessonCreator::usesCharacters() const
{
    return boolDemoRunning || GuidedDemo::isRunning();
}
