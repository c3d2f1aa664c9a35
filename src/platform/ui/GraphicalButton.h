#pragma once

// A command button with a face picture, as the game's screens have them: the picture is
// stretched over the whole button and the caption is drawn on it, wrapped to the button's
// width. Without a picture it looks like an ordinary button.

#include <QPixmap>
#include <QPushButton>

class GraphicalButton : public QPushButton
{
    Q_OBJECT
public:
    explicit GraphicalButton(const QString &caption, QWidget *parent = nullptr);

    void setFace(const QPixmap &face);
    // Puts the game's button face, "bBut.bmp" from the program folder, on each button; when
    // the picture is missing or unreadable the buttons keep their plain look.
    static void putGameFace(const QList<GraphicalButton *> &buttons);
    const QPixmap &face() const { return m_face; }
    bool hasFace() const { return !m_face.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_face;
};
