#pragma once

// "Create a Lesson": the author names a new lesson, builds its rows in the row list (speech,
// facts, Merlin's actions, pictures, documents, backgrounds, clips, web pages, pauses and
// markers), may choose a closing quiz, and saves the lesson file with its lesson folder.

#include "lessons/LessonFile.h"
#include "lists/SaveOverCheck.h"
#include "platform/ui/Form.h"

#include <QHash>

class GraphicalButton;
class LessonRowList;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class LessonCreator : public SingleForm<LessonCreator>
{
    Q_OBJECT
public:
    bool usesCharacters() const override;
    LessonCreator();
    ~LessonCreator() override;

    static QSize designedSize() { return QSize(11760, 8640); }

    QLabel *Image1;
    QLabel *lblHead;
    QLabel *Picture1;
    QLineEdit *txtName;
    QPlainTextEdit *txtSpeech;
    QComboBox *cboAction;
    QLineEdit *txtWeb;
    QLabel *lblQuiz; // the closing quiz's name; its kind in the "Tag" property
    LessonRowList *lvw;
    QLabel *lblHint;
    // The fifteen add buttons, by member name ("cmdAddSpeech" ...).
    QHash<QString, GraphicalButton *> addButtons;
    GraphicalButton *cmdPreviewAction;
    GraphicalButton *cmdQuiz;
    GraphicalButton *cmdSave;
    GraphicalButton *Command2; // Delete Row
    GraphicalButton *cmdRun;   // Preview Section
    GraphicalButton *cmdHelp;
    GraphicalButton *cmdDemo;
    GraphicalButton *cmdBack;
    GraphicalButton *cmdMenu;
    // The guided demo's pictures of a file box, the row dialog and the pop-up menu: hidden
    // until it shows them, they follow the layout but keep their own size.
    QLabel *fraFilebox;
    QLabel *fraEditForm;
    QLabel *fraCutPaste;

    bool boolDirty = false;
    bool boolDemoRunning = false;
    bool boolStopDemo = false; // Exit Demo was used; the running demonstration leaves

    // The closing quiz as the screen holds it (lblQuiz's text and kind).
    LessonFile::Quiz quiz() const;

    // True when the lesson may be saved; otherwise its gathered message has been shown.
    bool ValidateLesson();
    enum class SaveResult { Saved, Declined, Failed };
    // Writes the lesson file and folder. Declined: the author refused to overwrite another
    // lesson, or to save over a change someone else made to it since this screen saved it (or
    // while "List Already Exists" was open); Failed: the failure has been shown. In both cases
    // nothing was written.
    SaveResult SaveLesson();

    // The lesson's file and folder in the data folder.
    QString lessonPath() const;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &cancel) override;

    static QString savedMessage() { return QStringLiteral("Your lesson has been saved."); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setColumnWidths();
    void cmdSave_Click();
    void leave(bool toMenu);

    // What the lesson file held when this screen last saved it, or when it asked whether to
    // overwrite it: once the name is locked, later saves ask no question of their own.
    SaveOverCheck m_saveOver{QStringLiteral("lesson")};
};
