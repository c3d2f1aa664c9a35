#pragma once

// "Select Quiz Type": the small window a lesson screen's Select Quiz opens beside its button.
// The author picks the kind of closing quiz (a multiple-choice quiz, a spelling list or a
// math quiz); the list chooser then opens over it to pick the quiz itself and writes it into
// the lesson screen's lblQuiz. Cancel closes it and changes nothing.

#include "lessons/FormNames.h"
#include "platform/ui/Form.h"

#include <QPoint>

class GraphicalButton;
class QLabel;

class QuizTypeBox : public SingleForm<QuizTypeBox>
{
    Q_OBJECT
public:
    QuizTypeBox();

    // The lesson screen that opened it: exactly FormNames::kLessonCreation is the creation screen,
    // anything else the editing screen.
    QString strCallingForm;

    QLabel *lblCaption;
    GraphicalButton *cmdMultiChoice;
    GraphicalButton *cmdSpelling;
    GraphicalButton *cmdMath;
    GraphicalButton *cmdCancel;

    // The client area as designed, in twips, below the caption bar the window draws.
    static constexpr int kClientWidth = 2355;
    static constexpr int kClientHeight = 3000;
    static constexpr int kCaptionTwips = 330;
    // The gap between the button and the window on the creation screen, in twips.
    static constexpr int kGapTwips = 200;

    // Select Quiz on a lesson screen: opens the window for that screen beside its button and
    // returns when the window (and the chooser over it) has closed. editing: the editing
    // screen, whose window stands above the button rather than to its right.
    static void SelectQuiz(QWidget *cmdQuiz, bool editing);

    // Where the window stands for a button at buttonOnStage (stage pixels): right of the
    // button with a gap on the creation screen, its bottom edge level with the button's top
    // on the editing screen; always wholly inside the stage.
    static QPoint placeFor(const QRect &buttonOnStage, QSize windowSize, QSize stageSize,
                           bool editing, double gapPixels);

    // The game kind a kind button gives for the calling screen ("Add Lesson - Quiz" ...).
    static QString gameKindFor(const QString &strCallingForm, const QString &kindWord);

    void Form_Load() override;

    // Where the window is kept (stage pixels); set before it is shown.
    void setPosition(QPoint topLeft)
    {
        m_position = topLeft;
        m_positioned = true;
    }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void kindClick(const QString &kindWord);
    void keepPosition();

    QPoint m_position;
    bool m_positioned = false;
};
