#include "MaintenanceHub.h"

#include "DeleteListScreen.h"
#include "GuidedDemo.h"
#include "ListKinds.h"
#include "ListSelectScreen.h"
#include "core/CharacterPlace.h"
#include "core/Common.h"
#include "menu/MainMenu.h"
#include "platform/files/AppPaths.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Waits.h"

#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <cmath>

namespace {

// The grid of kind buttons, in twips: one row for each kind, one column for each action.
constexpr int kColumnLeft[5] = {1920, 4080, 6240, 8400, 10560};
constexpr int kRowTop[4] = {1680, 2760, 3840, 4920};
constexpr int kButtonWidth = 1815;
constexpr int kButtonHeight = 855;
constexpr int kBottomRowTop = 6600;

const char *const kColumnHeadings[5] = {"Add", "Edit", "Delete", "Export", "Import"};

// The captions of the kind buttons, by kind and action.
const char *const kCaptions[4][5] = {
    {"Add Spelling List", "Edit Spelling List", "Delete Spelling List", "Export Spelling List",
     "Import Spelling List"},
    {"Add Quiz", "Edit Quiz", "Delete Quiz", "Export Quiz", "Import Quiz"},
    {"Add Math List", "Edit Math List", "Delete Math List", "Export Math List", "Import Math List"},
    {"Add Lesson", "Edit Lesson", "Delete Lesson", "Export Lesson", "Import Lesson"},
};

// What Genie says when she points at a kind's Add button during a guided demo.
const char *const kDemoLines[4] = {
    "Click the Add Spelling List button.",
    "Click the Add Quiz button.",
    "Click the Add Math List button.",
    "Click the Add Lesson button.",
};

const QColor kNavy(0, 0, 128);          // &H00800000&
const QColor kLightGrey(224, 224, 224); // &H00E0E0E0&

QLabel *makeLabel(QWidget *parent, const QString &text, double points)
{
    auto *l = new QLabel(text, parent);
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(points);
    l->setFont(f);
    l->setTextFormat(Qt::PlainText);
    l->setAttribute(Qt::WA_TranslucentBackground);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, kLightGrey);
    l->setPalette(p);
    return l;
}

} // namespace

MaintenanceHub::MaintenanceHub()
    : SingleForm(designedSize(), Placement::FullScreen)
{
    setCaption(QStringLiteral("Maintenance"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kNavy);
    setPalette(pal);

    // Labels and buttons keep their top, size and font on any screen; only their left
    // follows the screen's width.
    const auto keep = FormScaler::Rule::KeepAllButLeft;
    auto makeButton = [this, keep](const QString &caption, int left, int top) {
        auto *b = new GraphicalButton(caption, this);
        QFont f(QStringLiteral("Times New Roman"));
        f.setPointSizeF(14.25);
        f.setBold(true);
        b->setFont(f);
        b->setFocusPolicy(Qt::StrongFocus);
        scaler().add(b, QRect(left, top, kButtonWidth, kButtonHeight), keep);
        return b;
    };

    lblTitle = makeLabel(this, QStringLiteral("Create and Edit Lists"), 21.75);
    scaler().add(lblTitle, QRect(kColumnLeft[0], 300, 8000, 600), keep);

    for (int c = 0; c < 5; ++c) {
        lblColumn[c] = makeLabel(this, QString::fromLatin1(kColumnHeadings[c]), 14.25);
        lblColumn[c]->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        scaler().add(lblColumn[c], QRect(kColumnLeft[c], 1140, kButtonWidth, 450), keep);
    }
    for (int r = 0; r < 4; ++r) {
        lblRow[r] = makeLabel(this, ListKinds::all().at(r).rowLabel, 14.25);
        lblRow[r]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        lblRow[r]->setWordWrap(true);
        scaler().add(lblRow[r], QRect(120, kRowTop[r], 1680, kButtonHeight), keep);
        for (int c = 0; c < 5; ++c)
            m_grid[r][c] =
                makeButton(QString::fromLatin1(kCaptions[r][c]), kColumnLeft[c], kRowTop[r]);
    }
    cmdNewSpell = m_grid[0][Add];
    cmdEditSpell = m_grid[0][Edit];
    cdmDeleteSpell = m_grid[0][Delete];
    cmdExportSpell = m_grid[0][Export];
    cmdImportSpell = m_grid[0][Import];
    cmdAddQuiz = m_grid[1][Add];
    cmdEditQuiz = m_grid[1][Edit];
    cmdDeleteQuiz = m_grid[1][Delete];
    cmdExportQuiz = m_grid[1][Export];
    cmdImportQuiz = m_grid[1][Import];
    cmdMath = m_grid[2][Add];
    cmdMathEdit = m_grid[2][Edit];
    cmdMathDel = m_grid[2][Delete];
    cmdExpMath = m_grid[2][Export];
    cmdImpMath = m_grid[2][Import];
    cmdAddLesson = m_grid[3][Add];
    cmdEditLesson = m_grid[3][Edit];
    cmdDeleteLesson = m_grid[3][Delete];
    cmdExportLesson = m_grid[3][Export];
    cmdImportLesson = m_grid[3][Import];

    cmdHelp = makeButton(QStringLiteral("Help !"), kColumnLeft[Edit], kBottomRowTop);
    cmdMenu = makeButton(QStringLiteral("Main Menu"), kColumnLeft[Delete], kBottomRowTop);

    // The members' names, for finding a control by name.
    const char *const names[22] = {
        "cmdNewSpell",  "cmdEditSpell",  "cdmDeleteSpell",  "cmdExportSpell",  "cmdImportSpell",
        "cmdAddQuiz",   "cmdEditQuiz",   "cmdDeleteQuiz",   "cmdExportQuiz",   "cmdImportQuiz",
        "cmdMath",      "cmdMathEdit",   "cmdMathDel",      "cmdExpMath",      "cmdImpMath",
        "cmdAddLesson", "cmdEditLesson", "cmdDeleteLesson", "cmdExportLesson", "cmdImportLesson",
        "cmdHelp",      "cmdMenu"};
    const QList<GraphicalButton *> all = buttons();
    for (int i = 0; i < all.size(); ++i)
        all[i]->setObjectName(QLatin1String(names[i]));
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    for (int i = 0; i < 5; ++i)
        lblColumn[i]->setObjectName(QStringLiteral("lblColumn%1").arg(i));
    for (int i = 0; i < 4; ++i)
        lblRow[i]->setObjectName(QStringLiteral("lblRow%1").arg(i));

    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            onClick(m_grid[r][c], [this, r, c] { kindClicked(r, Action(c)); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
    onClick(cmdMenu, [this] { cmdMenu_Click(); });
}

MaintenanceHub::~MaintenanceHub() = default;

GraphicalButton *MaintenanceHub::button(int kind, Action action) const
{
    return m_grid.at(kind).at(action);
}

QList<GraphicalButton *> MaintenanceHub::buttons() const
{
    QList<GraphicalButton *> all;
    for (const auto &row : m_grid)
        for (GraphicalButton *b : row)
            all << b;
    return all << cmdHelp << cmdMenu;
}

void MaintenanceHub::Form_Load()
{
    GraphicalButton::putGameFace(buttons());
}

void MaintenanceHub::kindClicked(int kind, Action action)
{
    // Export Spelling List and Export Quiz open their screen without the click.
    const bool silent = action == Export && kind <= 1;
    if (!silent)
        Common::PlayClick();
    if (GuidedDemo::isRunning())
        return;

    const QString word = ListKinds::all().at(kind).word;
    switch (action) {
    case Add:
        if (const auto show = ListKinds::creator(word)) {
            show();
            Unload();
        }
        break;
    case Edit: {
        // The hub goes first here; every other button shows its screen first.
        Unload();
        ListSelectScreen &edit = ListSelectScreen::instance();
        edit.strAction = word;
        edit.Show();
        break;
    }
    case Delete: {
        DeleteListScreen &del = DeleteListScreen::instance();
        del.strList = word;
        del.Show();
        Unload();
        break;
    }
    case Export:
    case Import:
        if (const auto open = action == Export ? ListKinds::exporter() : ListKinds::importer()) {
            open(word);
            Unload();
        }
        break;
    }
}

void MaintenanceHub::cmdHelp_Click()
{
    if (GuidedDemo::isRunning())
        return;
    HtmlHelp(helpTopic());
}

void MaintenanceHub::cmdMenu_Click()
{
    if (GuidedDemo::isRunning())
        return;
    MainMenu::instance().Show();
    Unload();
}

void MaintenanceHub::Form_Activate()
{
    if (GuidedDemo::isRunning())
        DemoStep();
}

void MaintenanceHub::DemoStep()
{
    // An activation while Genie is still at work (a dialog of ours closing) must not start
    // her over.
    if (m_demoStepRunning)
        return;
    m_demoStepRunning = true;
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_demoStepRunning};

    // The flag was set together with the game kind, which names the Add button.
    const ListKinds::Kind *kind = ListKinds::byGameKind(Common::strGameKind);
    const auto show = kind ? ListKinds::creator(kind->word) : std::function<void()>();
    if (!show) {
        // The kind's creating screen cannot be reached: the demo ends here and the hub is
        // the user's again.
        GuidedDemo::End();
        return;
    }
    if (!PointAtAddButton(int(kind - ListKinds::all().constData())))
        return;

    // The creating screen's activation runs the whole demonstration before Show returns;
    // only then does the hub go.
    show();
    if (!isUnloaded())
        Unload();
}

bool MaintenanceHub::PointAtAddButton(int kind)
{
    try {
        Character &genie = Common::character(Common::kGenie);
        genie.Speak(QStringLiteral("This is the list menu. You can add, edit or delete math "
                                   "lists, spelling lists, multiple choice quizzes and lessons "
                                   "from here."));
        genie.Play(QStringLiteral("Idle1_1"));
        // Where the button is on the hub now, in the hub's pixels.
        const QRectF add = scaler().exactPixelRect(button(kind, Add));
        // Beside the button, level with it, and over no other control: her gesture then
        // points at this kind's row, whatever her size on this screen.
        const QRect addPx = add.toAlignedRect();
        const QRect wanted(addPx.right() + 1, addPx.center().y() - genie.Height() / 2,
                           genie.Width(), genie.Height());
        const QPoint at = CharacterPlace::levelClear(
            wanted, CharacterPlace::controlsOf(this, false), QRect(QPoint(0, 0), size()));
        genie.MoveTo(at.x(), at.y());
        genie.GestureAt(addPx.center().x(), addPx.center().y());
        genie.Speak(QString::fromLatin1(kDemoLines[kind]));
        genie.Play(QStringLiteral("DoMagic1"));
        Common::objRequest = genie.Play(QStringLiteral("DoMagic2"));
    } catch (const RuntimeError &) {
        // No characters to lead the way (the connection is gone): the creating screen
        // opens all the same.
        return true;
    }
    // Ends on a finished, failed or interrupted request; false when the program is ending
    // or the hub has gone meanwhile.
    return Waits::WaitForRequest(Common::objRequest, this);
}

void MaintenanceHub::Form_Unload(int &cancel)
{
    Q_UNUSED(cancel);
    HtmlHelpCloseAll();
}

void MaintenanceHub::Form_Terminate()
{
    Common::objAgent = nullptr;
    Common::objRequest.reset();
}

// The hub gives the characters a part only in the guided demo's step.
bool MaintenanceHub::usesCharacters() const
{
    return GuidedDemo::isRunning();
}
