#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;
class QFrame;

// The about box: the product's name and version, what the game is for and where to get
// help, and the system information someone helping with a problem asks for. The main menu
// shows it, not modal, over itself; OK (or Escape) closes it.
class AboutBox : public SingleForm<AboutBox>
{
    Q_OBJECT
public:
    AboutBox();

    void Form_Load() override;
    void Form_Activate() override;

    // Opens the system-information window; says so when it cannot.
    void StartSysInfo();

    static QString descriptionText();
    static QString disclaimerText();
    // "Version 1.0.0": the numbers of this build.
    static QString versionText();

    QLabel *lblCaption;
    QLabel *lblTitle;
    QLabel *lblVersion;
    QLabel *lblDescription;
    QLabel *lblDisclaimer;
    QFrame *Line1[2];
    QPushButton *cmdOK;
    QPushButton *Command1;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
