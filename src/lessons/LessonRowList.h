#pragma once

#include "lessons/FormNames.h"
#include "lessons/LessonFile.h"

#include <QList>
#include <QPointer>
#include <QTreeWidget>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;

// The row list of the two lesson authoring screens ("Create a Lesson" and "Edit Lesson"):
// the lesson being written, one row per line, with the columns "Item Type" (the row kind
// label) and "Item" (the payload). It is the screens' `lvw` and carries every row command:
// the fifteen add commands, Delete, double-click editing (through the row dialog LessonRowDialog or
// the file box), and the pop-up menu with Cut, Paste, BookMark and Clear All BookMarks.
// The two screens differ only in a few words, clicks and checks; the list is told which
// screen it serves and takes the differences from its tables.
//
// How a screen uses it:
//   lvw = new LessonRowList(LessonRowList::Screen::Editing, this);   // or Screen::Creation
//   place(lvw, ...);                                    // a QTreeWidget: size columns as usual
//   lvw->bindInputs(txtSpeech, txtWeb, cboAction);      // AnimationTable::fill(cboAction) first
//       (txtSpeech is a QPlainTextEdit; its line breaks are stored as CR LF)
//   connect(lvw, &LessonRowList::changed, this, [this] { boolDirty = true; });
//   for each add button: onClick(button, [this] { lvw->Add("cmdAddSpeech"); });
//       (LessonRowList::addCommands() lists the members with both screens' captions)
//   onClick(cmdDelete, [this] { lvw->DeleteRow(); });    // plays the creation screen's click
//       the add commands play their own clicks: a button handler adds none of its own
//   creation screen: lvw->setDemoRunning(true/false) around its guided demo (Delete Row
//       then only clicks); the guided demo puts its sample rows in with insertRow.
//   loading:  lvw->setRows(contents.rows);  (rows start unmarked; the last row is selected)
//   saving:   LessonFile::save(path, lvw->rows(), quiz, policy);
//   previews: lvw->selectedRows() gives the selected positions, lowest first.
// Double click, the pop-up menu, the row dialog and the file box need nothing more. The
// row dialog finds the list again by the form name the list gives it (formName()), so a
// screen holds one list, and a list made for one screen replaces that screen's earlier one.
// intSelectedAction is the dialog's chosen animation, as the screens name it. The creation
// screen marks the lesson changed on every change of txtName and txtSpeech itself (the list
// does not watch the text boxes).
//
// Every change to the rows emits changed(): adds, Delete, Cut, Paste, the file box of a
// double click and the row dialog's OK (even when the author changed nothing). Bookmarks are
// marking on screen only and change nothing. The list reports its messages through Dialogs
// and picks files through FileDialogs.
class LessonRowList : public QTreeWidget
{
    Q_OBJECT
public:
    enum class Screen { Creation, Editing };

    // What an add command reads.
    enum class Input { Text, Web, Action, File, None };
    // The file box's filter of a file command.
    enum class FileKind { NotAFile, PictureOrDocument, Background, VideoOrAudio };

    // How an add command looks and speaks on one screen.
    struct Face
    {
        QString member;  // the button's name on this screen ("cmdSummarise" / "cmdFactSummary")
        QString caption; // the button's caption
        bool click;      // plays the click sound first
        QString blank;   // message for blank input (text and web adds)
        QString button;  // the button words of the several-rows message
        QString thing;   // what "will be added after the row you have selected"
    };
    struct AddCommand
    {
        QString label; // the row kind it adds ("Picture" for Add Picture/Doc: see below)
        Input input;
        FileKind file;
        Face creation;
        Face editing;
        const Face &face(Screen screen) const
        {
            return screen == Screen::Creation ? creation : editing;
        }
    };
    // The fifteen add commands in the order of the screens' panels. Add Picture/Doc adds a
    // "Document" row for a file named like a document, else a "Picture" row.
    static const QList<AddCommand> &addCommands();

    explicit LessonRowList(Screen screen, QWidget *parent = nullptr);
    ~LessonRowList() override;

    Screen screen() const { return m_screen; }
    // FormNames::kLessonCreation or kLessonEditing: what the row dialog is told in strCallingForm.
    QString formName() const;
    // The list the row dialog writes to for its strCallingForm: the editing screen's for
    // exactly FormNames::kLessonEditing, else the creation screen's; null when that screen has
    // none.
    static LessonRowList *forCallingForm(const QString &strCallingForm);

    // The inputs the text, web and action adds read and clear. Any may be null (that add then
    // has nothing to read and refuses as for blank input).
    void bindInputs(QPlainTextEdit *txtSpeech, QLineEdit *txtWeb, QComboBox *cboAction);
    // The creation screen's guided demo: while it runs Delete only clicks.
    void setDemoRunning(bool running) { m_demoRunning = running; }

    // --- Commands ------------------------------------------------------------------------
    // Runs the add command of this screen's member name ("cmdAddSpeech", "cmdHide" ...);
    // true when a row was added. An unknown member does nothing.
    bool Add(const QString &member);
    bool Add(const AddCommand &command);
    // Delete (the creation screen's "&Delete Row", the editing screen's "&Delete").
    void DeleteRow();
    // The double click: edits the selected row by its kind.
    void DblClick();
    // A mouse press at a point of the list's viewport: a right press there finds the row by
    // the pointer's height and, on a row, opens the pop-up menu (shown only when show is
    // set, so that tests can work its entries). True when the menu opened.
    bool MouseDown(Qt::MouseButton button, QPoint viewportPos, bool show = true);
    void Cut();
    void Paste();
    void BookMark();
    void ClearAllBookMarks();

    QMenu *mnuMove;
    QAction *mnuCut;
    QAction *mnuPaste;
    QAction *mnuBook;
    QAction *mnuClear;

    // The animation index the row dialog chose (and the double click looked up); -1: none.
    int intSelectedAction = -1;

    // --- Rows (positions 1 to rowCount()) -------------------------------------------------
    int rowCount() const { return topLevelItemCount(); }
    LessonFile::Row row(int position) const;
    // Every row in lesson order. A media row whose item is a full path (picked on this
    // screen) names its source file, which the writer copies into the lesson folder.
    QList<LessonFile::Row> rows() const;
    // Replaces every row (unmarked) and selects the last one, so adds go to the end.
    void setRows(const QList<LessonFile::Row> &rows);
    // Puts a row at a position (1 = top; beyond the end appends), unmarked; the selection
    // stays. Returns the row's position.
    int insertRow(int position, const QString &label, const QString &item);
    void setRowText(int position, const QString &label, const QString &item);
    // A picked row saved under a name of its own (LessonFile::save's renamed) shows that name;
    // its file is still the one picked, copied again at the next save.
    void showOwnName(int position, const QString &name);
    void removeRow(int position);

    // The row the list reports as selected (the current row when it is selected, else the
    // first selected one); 0 for none.
    int selectedRow() const;
    // Selected positions, lowest first.
    QList<int> selectedRows() const;
    int selectedCount() const { return int(selectedRows().size()); }
    // Selects one row alone (0 clears the selection), or adds it to the selection.
    void selectRow(int position, bool alone = true);
    void selectLastRow(bool alone = true);

    bool isBookmarked(int position) const;
    void setBookmarked(int position, bool marked);

    // The held row of Cut, and the row of the last right click (0: none).
    bool holdsCutRow() const { return m_boolCut; }
    int clickedRow() const { return m_intClickedRow; }

    // Rules shared with the screens and the row dialog.
    static bool isMarkerLabel(const QString &label);
    static bool isTextLabel(const QString &label);
    // A file named like a document (".txt", ".text", ".doc", ".rtf", any letter case).
    static bool isDocumentName(const QString &fileName);
    static QString filter(FileKind kind);
    // Trims spaces (only spaces) from both ends, as the add commands and the dialog do.
    static QString trimSpaces(const QString &text);
    // A multi-line box's text with its line breaks as the lesson stores them (CR LF), and
    // back for showing it in a box.
    static QString storedLineBreaks(const QString &boxText);
    static QString boxLineBreaks(const QString &stored);
    static QString tildeMessage()
    {
        return QStringLiteral("Your text cannot contain the ~ character.");
    }
    // Why a text or address cannot go into a row ("~", a control character, or a character the
    // lesson file cannot hold), naming the box; empty when it can.
    static QString refusedText(const QString &text, const QString &box = QStringLiteral("text"));
    static QString tildeFileMessage();
    // A picked file that is a symbolic link is refused when it is picked.
    static QString linkMessage(const QString &fileName);
    // A playlist (.asx, .wax, .m3u) is refused when it is picked.
    static bool isPlaylistName(const QString &fileName);
    static QString playlistMessage(const QString &fileName);
    // A picture that is a Windows metafile (by its ending, or by its bytes when it can be
    // read) is refused when it is picked: the lesson player cannot show one. Nor is a FIFO, a
    // device or a socket under a picture's name a picture: it is refused as not a file,
    // without waiting on it. The message to show, or empty when the picture may be added.
    static QString pictureChoiceProblem(const QString &path);
    static QString metafileMessage(const QString &fileName);
    static QString notAFileMessage(const QString &fileName);
    static QString cannotEditMessage();

Q_SIGNALS:
    // The rows changed (not sent for bookmarks).
    void changed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    Screen m_screen;
    bool m_demoRunning = false;
    QPointer<QPlainTextEdit> m_txtSpeech;
    QPointer<QLineEdit> m_txtWeb;
    QPointer<QComboBox> m_cboAction;

    QString m_strCutType;
    QString m_strCutText;
    bool m_boolCutPicked = false; // the cut row's file was chosen in this visit
    QString m_strCutSource;       // the file of a cut row that shows a name of its own
    bool m_boolCut = false;
    int m_intClickedRow = 0;
    int m_intBookmarkRow = 0;

    QTreeWidgetItem *item(int position) const;
    void applyLook(QTreeWidgetItem *item) const;
    bool refuseSeveralRows(const Face &face);
    // Asks for a file; an empty text when cancelled or refused (the refusal is shown).
    QString pickFile(FileKind kind);
    void addedRow(int position);
    void editWithDialog(int position, const QString &label);
};
