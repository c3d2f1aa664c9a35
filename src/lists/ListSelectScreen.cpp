#include "ListSelectScreen.h"

#include "ListKinds.h"
#include "ListPicker.h"
#include "MaintenanceHub.h"
#include "core/Common.h"
#include "menu/MainMenu.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/GraphicalButton.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>

ListSelectScreen::ListSelectScreen()
    : SingleForm(designedSize(), Placement::FullScreen)
{
    setCaption(QStringLiteral("Select a List"));
    ListPicker::paintNavy(this);

    // The list and its frame scale with the window; the labels and buttons keep their top,
    // size and font, and only their left follows the window's width.
    const auto keep = FormScaler::Rule::KeepAllButLeft;

    Shape1 = ListPicker::makeFrame(this);
    place(Shape1, 360, 600, 2775, 7755);
    File1 = ListPicker::makeFileList(this, QStringLiteral("Times New Roman"));
    place(File1, 480, 720, 2535, 7515);

    lblHead = ListPicker::makeHeading(this, QStringLiteral("Select a List to Edit"));
    scaler().add(lblHead, QRect(480, 120, 7800, 480), keep);

    lblmsg = new QLabel(this);
    {
        QFont f(QStringLiteral("Times New Roman"));
        f.setPointSizeF(21.75);
        lblmsg->setFont(f);
        lblmsg->setTextFormat(Qt::PlainText);
        lblmsg->setWordWrap(true);
        lblmsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        lblmsg->setAttribute(Qt::WA_TranslucentBackground);
        QPalette p = lblmsg->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        lblmsg->setPalette(p);
    }
    scaler().add(lblmsg, QRect(3600, 2160, 4695, 2415), keep);

    cmdOK = ListPicker::makeButton(this, QStringLiteral("&Next"));
    cmdHelp = ListPicker::makeButton(this, QStringLiteral("&Help !"));
    cmdBack = ListPicker::makeButton(this, QStringLiteral("&Back"));
    cmdMenu = ListPicker::makeButton(this, QStringLiteral("&Main Menu"));
    int top = 6480;
    for (GraphicalButton *b : {cmdOK, cmdHelp, cmdBack, cmdMenu}) {
        scaler().add(b, QRect(3480, top, 1455, 375), keep);
        top += 480;
    }

    // The members' names, for finding a control by name.
    File1->setObjectName(QStringLiteral("File1"));
    Shape1->setObjectName(QStringLiteral("Shape1"));
    lblHead->setObjectName(QStringLiteral("lblHead"));
    lblmsg->setObjectName(QStringLiteral("lblmsg"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdMenu->setObjectName(QStringLiteral("cmdMenu"));

    // A click (or a move of the selection with the keys) names the list in the label.
    connect(File1, &QListWidget::itemSelectionChanged, this,
            [this] { guarded([this] { File1_Click(); }); });
    connect(File1, &QListWidget::itemDoubleClicked, this,
            [this] { guarded([this] { cmdOK_Click(); }); });
    onClick(cmdOK, [this] { cmdOK_Click(); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
    onClick(cmdBack, [this] { cmdBack_Click(); });
    onClick(cmdMenu, [this] { cmdMenu_Click(); });
}

ListSelectScreen::~ListSelectScreen() = default;

QString ListSelectScreen::selectedName() const
{
    return ListPicker::selectedName(File1);
}

void ListSelectScreen::Form_Load()
{
    GraphicalButton::putGameFace({cmdOK, cmdHelp, cmdBack, cmdMenu});
}

void ListSelectScreen::Form_Activate()
{
    // Every activation shows the folder as it is now. A missing sub-folder gets the error
    // box, and the list stays empty.
    guarded([this] { ListPicker::fill(File1, strAction.toString()); });
}

void ListSelectScreen::File1_Click()
{
    const QString name = selectedName();
    if (!name.isEmpty())
        lblmsg->setText(QStringLiteral("You have selected ") + name +
                        QStringLiteral(". Click Next to continue."));
}

void ListSelectScreen::cmdOK_Click()
{
    const ListKinds::Kind *kind = ListKinds::byWord(strAction.toString());
    if (!kind)
        return;
    const QString name = selectedName();
    if (name.isEmpty()) {
        Dialogs::instance().MsgBox(kind->selectMessage, vbOKOnly, Dialogs::programTitle());
        return;
    }
    // A kind whose editor is not built yet goes nowhere.
    const auto open = ListKinds::editor(kind->word);
    if (!open)
        return;
    // After No in the error box the next statement runs, as it always has here.
    guarded([&] { open(name); });
    if (Program::isEnding())
        return;
    Unload();
}

void ListSelectScreen::cmdHelp_Click()
{
    HtmlHelp(MaintenanceHub::helpTopic());
}

void ListSelectScreen::cmdBack_Click()
{
    guarded([] { MaintenanceHub::instance().Show(); });
    if (Program::isEnding())
        return;
    Unload();
}

void ListSelectScreen::cmdMenu_Click()
{
    guarded([] { MainMenu::instance().Show(); });
    if (Program::isEnding())
        return;
    Unload();
}

void ListSelectScreen::Form_Unload(int &cancel)
{
    Q_UNUSED(cancel);
    HtmlHelpCloseAll();
}

void ListSelectScreen::Form_Terminate()
{
    Common::objAgent = nullptr;
    Common::objRequest.reset();
}

// A screen of its own: characters an earlier screen left standing leave it.
bool ListSelectScreen::usesCharacters() const
{
    return false;
}
