#pragma once

// The main menu: the hub every road of the game starts from and returns to. Its first
// activation in a run does the rest of the start work (reads Set, binds the characters,
// arms the introduction); every return to the menu makes a fresh instance.

#include "IntroScript.h"
#include "platform/agent/Agent.h"
#include "platform/ui/Form.h"

#include <QString>

class GraphicalButton;
class QLabel;
class PictureBox;
class QTimer;

class MainMenu : public SingleForm<MainMenu>
{
    Q_OBJECT
public:
    MainMenu();
    ~MainMenu() override;

    // The display warning; the start-up form sets it before the first Show.
    QString strWarning;

    // The buttons along the top, left to right.
    GraphicalButton *cmdPlay;
    GraphicalButton *Command3;
    GraphicalButton *cmdMath;
    GraphicalButton *cmdLesson;
    GraphicalButton *cmdCreate;
    GraphicalButton *cmdSettings;
    GraphicalButton *cmdHelp;
    GraphicalButton *cmdAbout;
    GraphicalButton *Command1;

    QLabel *lblWarning;
    PictureBox *imgLogo;
    QLabel *lblPhone;
    QLabel *Label1; // never shown: its top sets how high the introductions' first moves are
    QLabel *Label2;
    QTimer *Timer1;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &cancel) override;
    void Form_Terminate() override;

    // The menu's own Agent control, made on first use.
    Agent *Agent1();

    // What tests look at.
    bool stopIntro() const { return boolStopIntro; }
    QString nextIntro() const { return strNextIntro; }
    int introPick() const { return intIntroPick; }
    int introY() const { return intIntroY; }
    bool timerArmed() const;
    // Tests: the introduction runner reports its waits and stop blocks here.
    static void setIntroTrace(std::function<void(const QString &)> trace);

    // The designed size of the menu, in twips.
    static QSize designedSize() { return QSize(12840, 9000); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Timer1_Timer();
    void RunIntroOne();
    void RunIntroTwo();
    void RunIntroScript(const Intro::Script &script);
    void CheckLastIntro();
    void ReadSettings();
    void DemoStep();
    void CloseAfterStop();

    void cmdPlay_Click();
    void Command3_Click();
    void cmdMath_Click();
    void openPlayers(const QString &kind, bool unloadFirst);
    void cmdLesson_Click();
    void cmdCreate_Click();
    void cmdSettings_Click();
    void cmdHelp_Click();
    void cmdAbout_Click();
    void Command1_Click();

    // Add or Edit List: true when the password (if any) was given and the hub opened.
    bool PasswordStep();
    // Asks for the password when one is set; true when it was given.
    bool PasswordGiven();
    bool OpenHub();
    // A guided demo whose hub cannot be reached ends here, and the menu is usable again.
    void EndDemo();
    void PlayRoad(const QString &gameKind);

    bool boolStopIntro = false;
    int intIntroPick = 0;
    int intIntroToCheck = 0;
    bool boolSameIntro = false;
    int intIntroY = 0;
    QString strNextIntro;
    RequestPtr objIntroRequest;
    RequestPtr objIntroRequest2;

    Agent *m_agent = nullptr;
    bool m_demoStepRunning = false;
    bool m_introRunning = false;
};
