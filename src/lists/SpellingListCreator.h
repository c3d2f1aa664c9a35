#pragma once

// "Create a Spelling List": the teacher names a new list, types each word with an optional
// pronunciation and sentence, collects the words in the list on the right and saves them
// as a spelling list file. Merlin can say a typed word to test how it sounds.

#include "ListCreatorBase.h"
#include "platform/ui/Form.h"

#include <QPointer>

class Agent;
class GraphicalButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;

class SpellingListCreator : public SingleForm<SpellingListCreator>, public ListCreatorBase
{
    Q_OBJECT
public:
    bool usesCharacters() const override;
    SpellingListCreator();
    ~SpellingListCreator() override;

    static QSize designedSize() { return QSize(11295, 8055); }

    QLabel *Image1;
    QLabel *Picture1;
    QLabel *lblHead;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label13, *Label15;
    QLineEdit *txtName;
    QLineEdit *txtNew;
    QLineEdit *txtPronounce;
    QPlainTextEdit *txtSentence;
    QTreeWidget *List1;
    GraphicalButton *cmdTestit;
    GraphicalButton *cmdTest;
    GraphicalButton *Command1; // Add to List
    GraphicalButton *Command2; // Delete Word
    GraphicalButton *Command3; // Save List
    GraphicalButton *Command4; // Main Menu
    GraphicalButton *Command5; // Pronunciation Tips
    GraphicalButton *cmdHelp;
    GraphicalButton *cmdDemo;
    GraphicalButton *cmdBack;

    // Writes the list; false when nothing was written (refused, declined or failed).
    bool SaveList();

    // Genie shows how a spelling list is made; returns when the demonstration has ended,
    // was stopped, or an error ended it (the screen then stays running until Exit Demo).
    void RunSpellingDemo();
    // The file the demonstration's sample list is written to, and its exact bytes.
    QString sampleListPath() const;
    static QByteArray sampleListBytes();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &cancel) override;

    Agent *Agent1();
    // Where the pronunciation test puts Merlin beside the input panel, in stage pixels.
    QPoint creatorPlacement() const;

    static QString nameCharsMessage()
    {
        return QStringLiteral("Please don't use the back slash \\ or / or tilde ~ or . or * or > "
                              "or < or ? in the name of this test");
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setColumnWidths();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    bool saveForLeaving() override { return SaveList(); }
    void cmdDemo_Click();
    void StopDemo();
    void EndDemo();
    void SaveSample();
    // The boxes the demonstration types into take no typing while it runs.
    void lockInputs(bool locked);
    QRectF demoRect(const QString &control) const;
    void testPronunciation(const QString &button);

    QPointer<Agent> m_agent;
};
