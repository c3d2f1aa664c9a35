#pragma once

#include "core/SettingsFile.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/agent/Agent.h"
#include "platform/ui/Form.h"

#include <QElapsedTimer>
#include <QPointer>

class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeView;

// The settings screen: whether the characters' introductions play, the password that guards
// the list authoring screens, and where the lists live: in the program folder or in a
// folder that several computers share. Saves to the Set file; Back returns to the menu.
class SettingsScreen : public SingleForm<SettingsScreen>
{
    Q_OBJECT
public:
    SettingsScreen();

    // The menu's Settings button: asks for the authoring password when one is set (the
    // screen could otherwise be used to remove it) and shows the screen. False when the
    // password was not given and the screen stays closed.
    static bool OpenWithPassword();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &cancel) override;
    void Form_Terminate() override;

    // The folder list's path: the chosen folder, or the chosen drive's top when no folder
    // is chosen.
    QString Dir1Path() const;
    // Selects the drive holding path in Drive1 and the path in Dir1, as a user would.
    void selectFolder(const QString &path);

    // Texts the screen shows.
    static QString placeholderPassword() { return kUnchangedPassword; }
    static QString testFailedText()
    {
        return QStringLiteral("Test failed. Please check your path and try again.");
    }
    static QString testNotWritableText()
    {
        return QStringLiteral("Test failed. The folder can be read but nothing can be saved in "
                              "it. Please check your path and try again.");
    }
    static QString testSuccessText() { return QStringLiteral("Test Successful. Selected Path: "); }
    static QString pleaseChooseText() { return QStringLiteral("Please choose a folder"); }

    QLabel *lblHead;
    QGroupBox *fraIntro;
    QRadioButton *optIntro;
    QRadioButton *optNoIntro;
    QGroupBox *fraPassword;
    QLabel *lblPassword;
    QLineEdit *txtPassword;
    QLabel *lblPassword2;
    QLineEdit *txtpassword2;
    QGroupBox *fraOptions;
    QLabel *lblNetworkInfo;
    QRadioButton *optLocal;
    QRadioButton *optNetwork;
    QGroupBox *fraNetwork;
    QLabel *lblOption1;
    QLabel *Label5;
    QComboBox *Drive1;
    QTreeView *Dir1;
    QLabel *Label3;
    QLabel *lblInstruct;
    QLabel *lblInstruct2;
    QLineEdit *txtUNC;
    GraphicalButton *cmdTest;
    QLabel *lblTest;
    GraphicalButton *cmdProperties;
    GraphicalButton *cmdHelp;
    GraphicalButton *cmdSave;
    GraphicalButton *cmdBack;

    // The screen's state, open to tests.
    bool boolChanged = false;
    bool boolUNCEntered = false;
    bool boolDriveChosen = false;
    bool boolUNCWarned = false;
    QString strNetPath;
    bool boolTestOK = false;

private:
    void buildControls();
    void fillDrives();
    void networkChosen(bool on);
    void driveChanged();
    void dirChanged();
    void folderListLoaded();
    void uncChanged();
    void userChanged();
    // The path test behind Test, Save and Back.
    void TestPath();
    void showTestResult(bool ok, const QString &text);
    bool SaveSettings();
    void goBack();
    void showProperties();

    QFileSystemModel *m_dirModel = nullptr;
    QPointer<Agent> Agent1;    // the screen's own character engine, for the property sheet
    QElapsedTimer m_revealing; // since the screen chose a folder in the list
    bool m_settingUp = false;  // Activate is filling the controls: not the user's changes
};
