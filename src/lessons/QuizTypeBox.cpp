#include "QuizTypeBox.h"

#include "core/Common.h"
#include "platform/ui/DefaultButton.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Stage.h"
#include "platform/ui/StageBox.h"
#include "play/ListChooser.h"

#include <QKeyEvent>
#include <QLabel>

QuizTypeBox::QuizTypeBox()
    : SingleForm(QSize(kClientWidth, kClientHeight + kCaptionTwips), Placement::Centered)
{
    setObjectName(FormNames::kQuizType);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80)); // dark blue
    setPalette(pal);

    // The window sits on the stage, which has no window frames, so it has its own caption bar.
    lblCaption = StageBox::captionBar(this);
    {
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPointSizeF(8.25);
        f.setBold(true);
        lblCaption->setFont(f);
    }
    setCaption(QStringLiteral("Select Quiz Type"));
    place(lblCaption, 0, 0, kClientWidth, kCaptionTwips, false);

    QFont times(QStringLiteral("Times New Roman"));
    times.setPointSizeF(12);
    auto button = [&](const char *name, const QString &caption, int top) {
        auto *b = new GraphicalButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setFont(times);
        b->setAutoDefault(false);
        place(b, 210, kCaptionTwips + top, 1935, 615, false);
        return b;
    };
    // One under the other; Multiple Choice Quiz is the default button (Enter).
    cmdMultiChoice = button("cmdMultiChoice", QStringLiteral("Multiple Choice Quiz"), 180);
    cmdSpelling = button("cmdSpelling", QStringLiteral("Spelling List"), 900);
    cmdMath = button("cmdMath", QStringLiteral("Math Quiz"), 1620);
    cmdCancel = button("cmdCancel", QStringLiteral("Cancel"), 2340);
    cmdMultiChoice->setDefault(true);

    onClick(cmdMultiChoice, [this] { kindClick(QStringLiteral("Quiz")); });
    onClick(cmdSpelling, [this] { kindClick(QStringLiteral("Spelling")); });
    onClick(cmdMath, [this] { kindClick(QStringLiteral("Math")); });
    onClick(cmdCancel, [this] { Unload(); });
}

void QuizTypeBox::Form_Load()
{
    // A missing face picture leaves the buttons plain.
    GraphicalButton::putGameFace({cmdMultiChoice, cmdSpelling, cmdMath, cmdCancel});
}

QString QuizTypeBox::gameKindFor(const QString &strCallingForm, const QString &kindWord)
{
    return (strCallingForm == FormNames::kLessonCreation ? QStringLiteral("Add Lesson - ")
                                                         : QStringLiteral("Edit Lesson - ")) +
           kindWord;
}

void QuizTypeBox::kindClick(const QString &kindWord)
{
    Common::strGameKind = gameKindFor(strCallingForm, kindWord);
    // The chooser, centred and modal over this window, writes the choice into the lesson
    // screen; this window goes when it has closed, whether a quiz was chosen or not.
    ListChooser::instance().Show(vbModal);
    Unload();
}

QPoint QuizTypeBox::placeFor(const QRect &buttonOnStage, QSize windowSize, QSize stageSize,
                             bool editing, double gapPixels)
{
    int x = buttonOnStage.x() + buttonOnStage.width() + qRound(gapPixels);
    int y = editing ? buttonOnStage.y() - windowSize.height() : buttonOnStage.y();
    // Kept wholly on the stage: near an edge it slides back inside rather than off it.
    x = qMax(0, qMin(x, stageSize.width() - windowSize.width()));
    y = qMax(0, qMin(y, stageSize.height() - windowSize.height()));
    return {x, y};
}

void QuizTypeBox::SelectQuiz(QWidget *cmdQuiz, bool editing)
{
    QuizTypeBox &window = QuizTypeBox::instance();
    window.strCallingForm = editing ? FormNames::kLessonEditing : FormNames::kLessonCreation;
    Stage &stage = Stage::instance();
    const QRect button(cmdQuiz->mapTo(&stage, QPoint(0, 0)), cmdQuiz->size());
    // The gap follows the lesson screen's scale, as its button does.
    const Form *form = Form::containing(cmdQuiz->parentWidget());
    const double scale = form ? form->scaler().scaleX() : 1.0;
    window.setPosition(placeFor(button, window.scaler().designedPixels(), stage.size(), editing,
                                kGapTwips / FormScaler::kTwipsPerPixel * scale));
    window.Show(vbModal);
}

void QuizTypeBox::keepPosition()
{
    if (m_positioned && pos() != m_position)
        move(m_position);
}

void QuizTypeBox::moveEvent(QMoveEvent *event)
{
    SingleForm::moveEvent(event);
    // The stage centres windows of this kind; this one stands by its button.
    keepPosition();
}

void QuizTypeBox::showEvent(QShowEvent *event)
{
    SingleForm::showEvent(event);
    keepPosition();
}

void QuizTypeBox::keyPressEvent(QKeyEvent *event)
{
    if (!DefaultButton::press(event, this, cmdMultiChoice))
        SingleForm::keyPressEvent(event);
}

void QuizTypeBox::paintEvent(QPaintEvent *event)
{
    SingleForm::paintEvent(event);
    StageBox::drawEdge(this);
}
