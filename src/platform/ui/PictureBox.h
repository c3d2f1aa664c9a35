#pragma once

// A picture in a box whose size a screen sets (a logo that a branding file may widen or
// narrow). The picture is drawn as large as the box allows without changing its
// proportions, centred, so a box that is only made wider or narrower never squeezes it.

#include <QPixmap>
#include <QWidget>

class PictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return m_picture; }
    // Where the picture is drawn, in the box's own pixels (empty without a picture).
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};
