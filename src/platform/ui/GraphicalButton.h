#pragma once

// A command button with a face picture, as the game's screens have them: the picture is
// stretched over the whole button and the caption is drawn on it, wrapped to the button's
// width. Without a picture it looks like an ordinary button.
//
// Its access key (Alt and the underlined letter) presses it at once, as Enter and a click
// do: what the button starts (a character's speech, say) is not held back behind the tenth
// of a second a pushed button is shown down for; the button shows down for that moment
// while it works.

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

    // Presses the button as its access key does (nothing when it is disabled).
    void pressByKey();

    // How long an access key shows the button down.
    static constexpr int KeyPressLookMs = 100;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void initStyleOption(QStyleOptionButton *option) const override;

private:
    QPixmap m_face;
    bool m_keyDown = false; // shown down after its access key
};
