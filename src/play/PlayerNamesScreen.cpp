/*
 * Runs the player-names screen: five caption and name-box rows, of which only the first
 * Common::intNumPlayers stay visible, with Back, Main Menu, Help and Next. Next turns down the
 * screen while any visible box is empty. Otherwise it rebuilds Common::strPlayers from the boxes.
 * A lesson's closing quiz then has its kind reduced to the plain one and goes straight to the game
 * screen; every other kind shows the list chooser. Only after that does the screen unload. Back
 * returns to the count screen and Main Menu to the menu.
 */
#include "PlayerNamesScreen.h"

#include "PlayLook.h"
#include "core/Common.h"
#include "menu/MainMenu.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/DefaultButton.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/GraphicalButton.h"
#include "play/GameScreen.h"
#include "play/ListChooser.h"
#include "play/PlayerCountScreen.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

// row must be 0 to 4, since it indexes the five captions directly.
QString PlayerNamesScreen::rowCaption(int row)
{
    static const char *const captions[5] = {"First player's name", "Second player's name",
                                            "Third player's name", "Fourth player's name",
                                            "Fifth player's name"};
    return QString::fromLatin1(captions[row]);
}

// For 3 players the text reads "...If you have less than 3 players, click Back...".
QString PlayerNamesScreen::missingNamesText(int players)
{
    return QStringLiteral("You haven't entered names for all of the players. If you have less "
                          "than ") +
           QString::number(players) +
           QStringLiteral(" players, click Back and change the number of players. Otherwise "
                          "enter a name for each player.");
}

PlayerNamesScreen::PlayerNamesScreen()
    : SingleForm(QSize(PlayLook::kWidth, PlayLook::kHeight), Placement::FullScreen)
{
    setCaption(QStringLiteral("Players"));
    PlayLook::paintForm(this);

    QFont boxFont(QStringLiteral("Arial"));
    boxFont.setPointSizeF(14.25);
    for (int i = 0; i < 5; ++i) {
        lblPlayer[i] = PlayLook::label(this, rowCaption(i));
        lblPlayer[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        txtPlayer[i] = new QLineEdit(this);
        txtPlayer[i]->setFont(boxFont);
        QPalette p = txtPlayer[i]->palette();
        p.setColor(QPalette::Base, PlayLook::kNameBox);
        p.setColor(QPalette::Text, Qt::black);
        txtPlayer[i]->setPalette(p);
        // Rows are 900 twips apart, from 1200 to 4800. Each label is right-aligned and ends at
        // 5280, just left of its box at 5520.
        const int top = 1200 + i * 900;
        place(lblPlayer[i], 960, top, 4320, 480);
        place(txtPlayer[i], 5520, top, 4800, 480);
    }

    cmdBack = PlayLook::button(this, QStringLiteral("&Back"));
    cmdMenu = PlayLook::button(this, QStringLiteral("&Main Menu"));
    cmdHelp = PlayLook::button(this, QStringLiteral("&Help"));
    cmdNext = PlayLook::button(this, QStringLiteral("&Next"));
    place(cmdBack, 1560, 6360, 1800, 600);
    place(cmdMenu, 3960, 6360, 1800, 600);
    place(cmdHelp, 6360, 6360, 1800, 600);
    place(cmdNext, 8760, 6360, 1800, 600);

    // Tab moves down the name boxes in order, then to Next, Back, Main Menu and Help.
    for (int i = 0; i < 4; ++i)
        setTabOrder(txtPlayer[i], txtPlayer[i + 1]);
    setTabOrder(txtPlayer[4], cmdNext);
    setTabOrder(cmdNext, cmdBack);
    setTabOrder(cmdBack, cmdMenu);
    setTabOrder(cmdMenu, cmdHelp);

    onClick(cmdNext, [this] { cmdNext_Click(); });
    onClick(cmdBack, [this] { cmdBack_Click(); });
    onClick(cmdMenu, [this] { cmdMenu_Click(); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
}

void PlayerNamesScreen::Form_Load()
{
    GraphicalButton::putGameFace({cmdNext, cmdBack, cmdMenu, cmdHelp});
}

void PlayerNamesScreen::Form_Activate()
{
    // Rows from the player count on are hidden. For 3 players rows 3 and 4 go; for 5 players none
    // go. A negative count skips the negative indices.
    for (int i = Common::intNumPlayers; i <= 4; ++i) {
        if (i < 0)
            continue;
        lblPlayer[i]->hide();
        txtPlayer[i]->hide();
    }
    // A single player gets a direct prompt instead of "First player's name".
    if (Common::intNumPlayers == 1)
        lblPlayer[0]->setText(QStringLiteral("Enter your name"));
    txtPlayer[0]->setFocus();
}

void PlayerNamesScreen::keyPressEvent(QKeyEvent *event)
{
    if (!DefaultButton::press(event, this, cmdNext))
        Form::keyPressEvent(event);
}

void PlayerNamesScreen::cmdNext_Click()
{
    Common::PlayClick();
    // The clamp keeps the loops inside the five boxes. A count of 7 acts as 5, and a count of 0 or
    // less needs no names and leaves an empty table.
    const int players = std::clamp<int>(Common::intNumPlayers, 0, 5);

    // 1. Every player needs a name; blanks count as a name.
    for (int i = 0; i < players; ++i) {
        // The first empty box stops Next. The message uses the unclamped count.
        if (txtPlayer[i]->text().isEmpty()) {
            Dialogs::instance().MsgBox(missingNamesText(Common::intNumPlayers), vbOKOnly);
            return;
        }
    }

    // 2. The players table, built anew.
    if (!statement([&] {
            // Each row is the name followed by three "0" texts. The spelling round's hint() adds
            // one to the fourth of these.
            Common::strPlayers.clear();
            Common::strPlayers.resize(players);
            for (int i = 0; i < players; ++i)
                Common::strPlayers[i] = {txtPlayer[i]->text(), QStringLiteral("0"),
                                         QStringLiteral("0"), QStringLiteral("0")};
        }))
        return;

    // 3. A lesson's closing quiz skips the chooser: its list is already set.
    const QString kind = Common::strGameKind;
    // Only the three lesson kinds map to a plain kind. For any other kind, plain stays empty and
    // the chooser is shown.
    QString plain;
    if (kind == QLatin1String("QuizLesson"))
        plain = QStringLiteral("Quiz");
    else if (kind == QLatin1String("MathLesson"))
        plain = QStringLiteral("Math");
    else if (kind == QLatin1String("SpellingLesson"))
        plain = QStringLiteral("Spelling");
    // When statement reports failure, the screen stays loaded and is not unloaded.
    if (!statement([&] {
            if (!plain.isEmpty()) {
                Common::strGameKind = plain;
                startGame();
            } else {
                ListChooser::instance().Show();
            }
        }))
        return;

    // 4.
    Unload();
}

// The game screen is shown while strGameKind already holds the plain kind set just before.
void PlayerNamesScreen::startGame()
{
    GameScreen::instance().Show();
}

void PlayerNamesScreen::cmdBack_Click()
{
    Common::PlayClick();
    // The count screen is shown before this one unloads, and its activation resets the choice to
    // one player.
    PlayerCountScreen::instance().Show();
    Unload();
}

void PlayerNamesScreen::cmdMenu_Click()
{
    Common::PlayClick();
    MainMenu::instance().Show();
    Unload();
}

void PlayerNamesScreen::cmdHelp_Click()
{
    Common::PlayClick();
    HtmlHelp(QStringLiteral("Playing the Game.htm"));
}

void PlayerNamesScreen::Form_Unload(int &cancel)
{
    Q_UNUSED(cancel);
    // Help windows opened from this screen close with it.
    HtmlHelpCloseAll();
}

void PlayerNamesScreen::Form_Terminate()
{
    // Termination drops the shared agent and request held in Common.
    Common::objAgent = nullptr;
    Common::objRequest.reset();
}

// A screen of its own: characters an earlier screen left standing leave it.
bool PlayerNamesScreen::usesCharacters() const
{
    return false;
}
