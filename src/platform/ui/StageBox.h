#pragma once

// The look of a box that stands on the stage at its designed size (the about box, the row
// dialog, the quiz-type box). The stage draws no window frames, so such a box has a caption bar of its own,
// which follows the box's caption, and draws its own raised edge.

class QLabel;
class QWidget;

class StageBox
{
public:
    // A light grey face with black text.
    static void paintGreyFace(QWidget *box);
    // The caption bar "lblCaption": the box's caption in white bold on blue. Its font is the
    // box's font at the time, made bold. The box places it.
    static QLabel *captionBar(QWidget *box);
    // Draws the raised edge, from the box's paintEvent: white along the top and left, dark
    // grey along the bottom and right.
    static void drawEdge(QWidget *box);
};
