/*
 * Builds the "Edit Lesson" dialog's controls at designed places in twips: a caption bar, three
 * hidden frames (text rows, action rows, web rows), and the OK, Cancel and Preview buttons. The
 * screen that opens the dialog shows one frame, fills it from the row and names itself in
 * strCallingForm. cmdOK_Click uses that name to find the screen's row list through
 * LessonRowList::forCallingForm. It reads whichever frame is showing and writes the row back, then
 * closes the dialog. Cancel only closes it, and Return, Enter and Esc that reach the dialog itself
 * are swallowed.
 */
#include "LessonRowDialog.h"

#include "lessons/ActionPreview.h"
#include "lessons/AnimationTable.h"
#include "lessons/LessonRowList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StageBox.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Used at 9.75 points for the form's own font and at 8.25 points for the text box and the OK
// button.
QFont sansSerif(double points)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(points);
    return f;
}

} // namespace

LessonRowDialog::LessonRowDialog()
    : SingleForm(QSize(kClientWidth, kClientHeight + kCaptionTwips), Placement::Centered)
{
    setObjectName(FormNames::kRowDialog);
    setFont(sansSerif(9.75));
    StageBox::paintGreyFace(this);
    lblCaption = StageBox::captionBar(this);
    setCaption(QStringLiteral("Edit Lesson"));
    place(lblCaption, 0, 0, kClientWidth, kCaptionTwips, false);

    // The caption bar takes the top 330 twips, so frames and buttons placed on the form add this
    // offset. Controls inside a frame use the frame's own coordinates and do not add it.
    const int top = kCaptionTwips; // every designed top is measured below the caption bar
    // Every frame starts hidden. cmdOK_Click picks its branch by the first frame not hidden, in
    // the order text, action, web, so the opening screen must show only one.
    auto frame = [this](const char *name) {
        auto *f = new QFrame(this);
        f->setObjectName(QLatin1String(name));
        f->setFrameShape(QFrame::NoFrame);
        f->hide();
        return f;
    };
    fraSpeechOrFact = frame("fraSpeechOrFact");
    fraAction = frame("fraAction");
    fraWeb = frame("fraWeb");
    place(fraSpeechOrFact, 120, top + 120, 9735, 2415, false);
    place(fraAction, 120, top + 960, 9735, 1335, false);
    place(fraWeb, 0, top + 600, 9855, 1455, false);

    auto option = [this](const char *name, const char *caption) {
        auto *o = new QRadioButton(QLatin1String(caption), fraSpeechOrFact);
        o->setObjectName(QLatin1String(name));
        return o;
    };
    optSpeech = option("optSpeech", "Speech");
    optVoice = option("optVoice", "Voice Over");
    optSpokenFact = option("optSpokenFact", "Spoken Fact");
    optUnspokenFact = option("optUnspokenFact", "Unspoken Fact");
    optReference = option("optReference", "Reference");
    optVoice->hide(); // only a VoiceOver row sets it; authors cannot choose it
    place(optSpeech, 0, 0, 1095, 375, false);
    place(optVoice, 1440, 0, 1815, 375, false);
    place(optSpokenFact, 3600, 0, 1815, 375, false);
    place(optUnspokenFact, 5760, 0, 2295, 375, false);
    place(optReference, 7680, 0, 2295, 375, false);
    // No option is set until the screen sets one: a checkable group that allows none.
    for (QRadioButton *o : {optSpeech, optVoice, optSpokenFact, optUnspokenFact, optReference})
        o->setAutoExclusive(true);

    // Tab moves focus out of the box instead of typing a tab character, so a tab never reaches a
    // row's text from here.
    txtItem = new QPlainTextEdit(fraSpeechOrFact);
    txtItem->setObjectName(QStringLiteral("txtItem"));
    txtItem->setFont(sansSerif(8.25));
    txtItem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtItem->setTabChangesFocus(true);
    place(txtItem, 0, 480, 9735, 1845, false);

    cboAction = new QComboBox(fraAction);
    cboAction->setObjectName(QStringLiteral("cboAction"));
    // The combo's index is what an action row's edit hands back to the row list through
    // intSelectedAction.
    AnimationTable::fill(cboAction);
    cboAction->setMaxVisibleItems(12);
    place(cboAction, 0, 0, 8835, 360, false); // clear of the Preview button beside it
    cmdPreviewAction = new QPushButton(QStringLiteral("Preview "), fraAction);
    cmdPreviewAction->setObjectName(QStringLiteral("cmdPreviewAction"));
    place(cmdPreviewAction, 8880, 0, 855, 375, false);

    Label1 = new QLabel(QStringLiteral("Web address"), fraWeb);
    Label1->setObjectName(QStringLiteral("Label1"));
    place(Label1, 120, 120, 2055, 255, false);
    txtWeb = new QLineEdit(fraWeb);
    txtWeb->setObjectName(QStringLiteral("txtWeb"));
    place(txtWeb, 120, 480, 9735, 375, false);

    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    place(cmdCancel, 7560, top + 2640, 1095, 375, false);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setFont(sansSerif(8.25));
    place(cmdOK, 8760, top + 2640, 1095, 375, false);
    // With no default button, Enter presses neither OK nor Cancel; keyPressEvent covers the keys
    // that reach the form itself.
    for (QPushButton *b : {cmdCancel, cmdOK, cmdPreviewAction}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    onClick(cmdOK, [this] { cmdOK_Click(); });
    onClick(cmdCancel, [this] { cmdCancel_Click(); });
    // Merlin plays the chosen animation for the lesson screen that opened the dialog.
    onClick(cmdPreviewAction, [this] {
        ActionPreview::Run(ActionPreview::forCallingForm(strCallingForm, this),
                           cboAction->currentIndex());
    });
}

void LessonRowDialog::cmdOK_Click()
{
    // With no registered list for strCallingForm, nothing is written, but OK still closes the
    // dialog. Position is 0 when the list has no selected row, and then the row text is not
    // written.
    LessonRowList *caller = LessonRowList::forCallingForm(strCallingForm);
    const int position = caller ? caller->selectedRow() : 0;
    // A text or an address must not be blank, and must be one a row can hold.
    auto refused = [](const QString &text) {
        QString why = text.isEmpty() ? QStringLiteral("Please enter some text.")
                                     : LessonRowList::refusedText(text);
        if (!why.isEmpty())
            Dialogs::instance().MsgBox(why);
        return !why.isEmpty();
    };

    if (!fraSpeechOrFact->isHidden()) {
        // Line breaks become CR LF before only spaces are trimmed from the ends. For example, "
        // hi\n" becomes "hi\r\n", so a trailing line break survives.
        const QString text =
            LessonRowList::trimSpaces(LessonRowList::storedLineBreaks(txtItem->toPlainText()));
        if (refused(text))
            return;
        if (caller && position > 0) {
            // The row's old label is kept when no option is checked.
            QString label = caller->row(position).label;
            if (optSpeech->isChecked())
                label = QStringLiteral("Speech");
            else if (optSpokenFact->isChecked())
                label = QStringLiteral("Spoken Fact");
            else if (optUnspokenFact->isChecked())
                label = QStringLiteral("Unspoken Fact");
            else if (optVoice->isChecked())
                label = QStringLiteral("VoiceOver");
            else if (optReference->isChecked())
                label = QStringLiteral("Reference");
            caller->setRowText(position, label, text);
        }
    } else if (!fraAction->isHidden()) {
        // Only the chosen index is handed over. LessonRowList::editWithDialog turns it into the
        // animation's name after the modal dialog returns, and index -1 leaves the row unchanged.
        if (caller)
            caller->intSelectedAction = cboAction->currentIndex();
    } else if (!fraWeb->isHidden()) {
        const QString address = LessonRowList::trimSpaces(txtWeb->text());
        if (refused(address))
            return;
        if (caller && position > 0)
            caller->setRowText(position, caller->row(position).label, address);
    }
    // changed is emitted on every accepted OK, whether or not the row's text or label differ from
    // before.
    if (caller)
        Q_EMIT caller->changed();
    Unload();
}

void LessonRowDialog::cmdCancel_Click()
{
    Unload();
}

// Keys a focused child handles (Return in the text box) never get here; only those left over are
// dropped.
void LessonRowDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Neither OK nor Cancel is the dialog's default or cancel button.
        event->accept();
        return;
    default:
        SingleForm::keyPressEvent(event);
    }
}

// The edge is drawn after the base paint so it lies over the grey face.
void LessonRowDialog::paintEvent(QPaintEvent *event)
{
    SingleForm::paintEvent(event);
    StageBox::drawEdge(this);
}
