#pragma once

// The blackboard's division sign: a white bar between two white dots on black, drawn to
// whatever size the board gives it (375 x 495 twips as designed, about 25 x 33 pixels).

#include <QWidget>

class DivisionSign : public QWidget
{
    Q_OBJECT
public:
    explicit DivisionSign(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
