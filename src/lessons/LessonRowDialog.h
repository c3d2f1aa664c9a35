#pragma once

#include "lessons/FormNames.h"
#include "platform/ui/Form.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The row dialog "Edit Lesson": edits one row of a lesson screen's row list. The screen that
// opens it shows exactly one of its three frames (text rows, action rows, web rows), fills
// it from the row, names itself in strCallingForm and shows the dialog modally.
//
// OK checks the text, writes the row (label and text, or web address; for an action row the
// chosen index, which the screen puts into the row), marks the screen's lesson changed and
// closes. Cancel closes and changes nothing; so does closing the window. Neither button is
// pressed by Enter or Esc: Enter starts a new line in the text, Esc does nothing. The dialog
// keeps its designed size in the middle of the screen.
class LessonRowDialog : public SingleForm<LessonRowDialog>
{
    Q_OBJECT
public:
    LessonRowDialog();

    // The screen that opened the dialog: exactly FormNames::kLessonEditing is the editing screen,
    // anything else the creation screen.
    QString strCallingForm;

    QLabel *lblCaption;
    QFrame *fraSpeechOrFact;
    QRadioButton *optSpeech;
    QRadioButton *optVoice;
    QRadioButton *optSpokenFact;
    QRadioButton *optUnspokenFact;
    QRadioButton *optReference;
    QPlainTextEdit *txtItem;
    QFrame *fraAction;
    QComboBox *cboAction;
    QPushButton *cmdPreviewAction;
    QFrame *fraWeb;
    QLabel *Label1;
    QLineEdit *txtWeb;
    QPushButton *cmdCancel;
    QPushButton *cmdOK;

    void cmdOK_Click();
    void cmdCancel_Click();

    // The dialog's client area in twips, below its caption bar.
    static constexpr int kClientWidth = 10005;
    static constexpr int kClientHeight = 3165;
    static constexpr int kCaptionTwips = 330;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
