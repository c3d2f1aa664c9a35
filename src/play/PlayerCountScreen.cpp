/*
 * Runs the number-of-players screen: five exclusive radio buttons for one to five players, with
 * Back, Help and Next, laid out in twips on the shared dark look. Each activation sets the choice
 * back to one player. Next writes the chosen count into Common::intNumPlayers and shows the names
 * screen. Back shows the main menu instead. Both show the next screen before this one unloads, and
 * unloading closes any open help windows.
 */
#include "PlayerCountScreen.h"

#include "PlayLook.h"
#include "core/Common.h"
#include "menu/MainMenu.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/DefaultButton.h"
#include "platform/ui/GraphicalButton.h"
#include "play/PlayerNamesScreen.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

PlayerCountScreen::PlayerCountScreen()
    : SingleForm(QSize(PlayLook::kWidth, PlayLook::kHeight), Placement::FullScreen)
{
    setCaption(QStringLiteral("Number of Players"));
    PlayLook::paintForm(this);

    Label1 = PlayLook::label(this, QStringLiteral("How many players?"));
    Label1->setAlignment(Qt::AlignCenter);
    // At x 3000 and 6000 twips wide, the label ends at 9000, so it sits centred on the 12000-twip
    // form.
    place(Label1, 3000, 1320, 6000, 600);

    // The group is parented to the form, so the five buttons stay mutually exclusive. Their ids 1
    // to 5 equal the player counts.
    auto *group = new QButtonGroup(this);
    QFont optionFont(QStringLiteral("Arial"));
    optionFont.setPointSizeF(14.25);
    for (int i = 0; i < 5; ++i) {
        opt[i] = new QRadioButton(QString::number(i + 1), this);
        opt[i]->setFont(optionFont);
        QPalette p = opt[i]->palette();
        p.setColor(QPalette::WindowText, PlayLook::kCaption);
        // The ring is white and the chosen one's dot dark, whatever the screen's own colours,
        // so the choice reads as chosen.
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        p.setColor(QPalette::Window, Qt::white);
        opt[i]->setPalette(p);
        group->addButton(opt[i], i + 1);
        // Rows are 660 twips apart: the first option is at 2220 and the fifth at 4860, which
        // leaves room above the buttons at 6360.
        place(opt[i], 5280, 2220 + i * 660, 1800, 480);
    }

    cmdBack = PlayLook::button(this, QStringLiteral("&Back"));
    cmdHelp = PlayLook::button(this, QStringLiteral("&Help !"));
    cmdNext = PlayLook::button(this, QStringLiteral("&Next"));
    place(cmdBack, 2400, 6360, 1800, 600);
    place(cmdHelp, 5100, 6360, 1800, 600);
    place(cmdNext, 7800, 6360, 1800, 600);
    // Tab runs from the options to Next, then Back, then Help, so Next comes first after a choice.
    setTabOrder(opt[4], cmdNext);
    setTabOrder(cmdNext, cmdBack);
    setTabOrder(cmdBack, cmdHelp);

    onClick(cmdNext, [this] { cmdNext_Click(); });
    onClick(cmdBack, [this] { cmdBack_Click(); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
}

void PlayerCountScreen::Form_Load()
{
    GraphicalButton::putGameFace({cmdNext, cmdBack, cmdHelp});
}

void PlayerCountScreen::Form_Activate()
{
    // Because this runs on each activation, a count chosen on an earlier visit is not kept, and
    // one option is always checked.
    opt[0]->setChecked(true);
    opt[0]->setFocus();
}

void PlayerCountScreen::keyPressEvent(QKeyEvent *event)
{
    // Keys that DefaultButton::press does not take on Next's behalf go on to the form's usual
    // handling.
    if (!DefaultButton::press(event, this, cmdNext))
        Form::keyPressEvent(event);
}

void PlayerCountScreen::cmdNext_Click()
{
    Common::PlayClick();
    // If the third option is checked, the count becomes 3. If none were checked,
    // Common::intNumPlayers would keep its old value.
    for (int i = 0; i < 5; ++i)
        if (opt[i]->isChecked())
            Common::intNumPlayers = static_cast<qint16>(i + 1);
    // The names screen is shown before this one unloads.
    PlayerNamesScreen::instance().Show();
    Unload();
}

void PlayerCountScreen::cmdBack_Click()
{
    Common::PlayClick();
    MainMenu::instance().Show();
    Unload();
}

void PlayerCountScreen::cmdHelp_Click()
{
    Common::PlayClick();
    HtmlHelp(QStringLiteral("Playing the Game.htm"));
}

void PlayerCountScreen::Form_Unload(int &cancel)
{
    Q_UNUSED(cancel);
    HtmlHelpCloseAll();
}

void PlayerCountScreen::Form_Terminate()
{
    // Termination drops the shared agent and request held in Common.
    Common::objAgent = nullptr;
    Common::objRequest.reset();
}

// A screen of its own: characters an earlier screen left standing leave it.
bool PlayerCountScreen::usesCharacters() const
{
    return false;
}
