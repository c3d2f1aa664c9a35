#pragma once

// "Edit Lesson": the author changes a stored lesson's rows and its closing quiz. The list
// screen names the lesson in strList; the screen reads it into its row list when it first
// shows and writes it back to the same lesson file on Save and when leaving with Yes.

#include "lessons/LessonFile.h"
#include "lists/SaveOverCheck.h"
#include "platform/ui/Form.h"

#include <QHash>
#include <QSet>
#include <QStringList>

class GraphicalButton;
class LessonRowList;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class LessonEditor : public SingleForm<LessonEditor>
{
    Q_OBJECT
public:
    bool usesCharacters() const override;
    LessonEditor();
    ~LessonEditor() override;

    static QSize designedSize() { return QSize(12120, 9150); }

    // The lesson's bare file name in the data folder's "Lessons".
    QString strList;
    bool boolDirty = false;
    // The animation names, in the order of cboAction's entries.
    QStringList MerlinActions;

    QLabel *Image1;
    QLabel *Picture1; // "Add a Row"
    QLabel *Picture2; // "Preview Section"
    QLabel *Picture3; // "Edit a Row"
    QLabel *Picture4; // "Delete a Row"
    QPlainTextEdit *txtSpeech;
    QComboBox *cboAction;
    QLineEdit *txtWeb;
    LessonRowList *lvw;
    QLabel *Label11;
    QLabel *lblQuiz; // the closing quiz's name; its kind in the "Tag" property
    QHash<QString, GraphicalButton *> addButtons;
    GraphicalButton *cmdPreviewAction;
    GraphicalButton *cmdDelete;
    GraphicalButton *cmdRun;
    GraphicalButton *cmdQuiz;
    GraphicalButton *cmdHelp;
    GraphicalButton *cmdMenu;
    GraphicalButton *cmdBack;
    GraphicalButton *cmdSave;

    LessonFile::Quiz quiz() const;
    QString lessonPath() const;

    // The lesson file into the row list and lblQuiz; a lesson that cannot be read is
    // reported in one box and leaves the list empty.
    void ReadLesson();
    // True when the list holds a row; otherwise "Please add at least one item to the list."
    bool CheckLessonNotEmpty();
    // Writes the rows back to the lesson file. Throws the writer's error; the stored lesson
    // is then as it was. False when the lesson was changed or deleted by someone else since
    // the screen read it (or last saved it) and the user chose not to save over it: nothing is
    // written and the rows stay as they are. A newly picked picture or clip whose name the
    // lesson folder already holds keeps the folder's file; when that file is not the one
    // picked, keptNote says so afterwards.
    bool SaveEditedLesson();
    // After a save: what the author is to hear about picked files the lesson folder kept its
    // own of (empty when nothing), each told once in a visit.
    QString keptNote() const { return m_keptNote; }
    // What the question about a lesson deleted or changed by someone else adds: the files its
    // rows show that are not in the lesson folder and have no picked file to come from.
    QString missingFilesNote(bool deleted) const;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &cancel) override;
    void Form_Terminate() override;

    static QString savedMessage() { return QStringLiteral("Your changes have been saved."); }
    // Added to the message about a damaged lesson.
    static QString keepsShownRows()
    {
        return QStringLiteral(" Saving it keeps only the rows shown.");
    }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setColumnWidths();
    // "a", "b" and "c", the first shown names quoted, then how many more.
    static QString quotedList(const QStringList &names, int shown);
    // SaveEditedLesson with the screen's error box: true when the lesson was written. Then the
    // author hears of files the lesson folder kept, after "saved" when tellSaved.
    bool trySave(bool tellSaved = false);
    void cmdSave_Click();
    void leave(bool toMenu);

    bool m_read = false;
    QString m_keptNote;
    QSet<QString> m_toldKept;
    // What the lesson file held when it was read or last saved here.
    SaveOverCheck m_saveOver{QStringLiteral("lesson")};
};
