#pragma once

// The widgets a character is drawn with on the stage's character layer: the character
// itself (just large enough for it, no background of its own) and its word balloon (a
// separate widget beside the character, kept on the layer).

#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>
#include <functional>

class CharacterWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CharacterWidget(QWidget *layer);

    // Shows the frame. Only the pixels that differ from the frame before are repainted (the
    // box around them); a frame that looks the same repaints nothing.
    void setFrame(const QImage &frame);
    const QImage &frame() const { return m_frame; }
    // The box (device pixels of the frames) around the pixels where two frames differ;
    // empty when they look the same. Frames of different sizes differ everywhere.
    static QRect changedPixels(const QImage &before, const QImage &after);
    // Whether the point (widget coordinates) is on the character's drawn pixels.
    bool hits(QPoint pos) const;
    // Pixels at least this opaque count as drawn; the faint rim of smoothed edges does not.
    static constexpr int OpaqueAlpha = 48;

Q_SIGNALS:
    void contextMenuAt(const QPoint &globalPos);
    void dragged(const QPoint &topLeft); // the user moved the character with the mouse

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QImage m_frame;
    QHash<std::pair<qint64, qint64>, QRect> m_changes; // by the two frames' cache keys
    bool m_dragging = false;
    QPoint m_grab;
};

class BalloonWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BalloonWidget(QWidget *layer);

    // The whole speech: the balloon is sized for it at once (a few lines at a time, a page
    // that turns when the words run past it), and shows the words said so far.
    void setSpeech(const QString &fullText);
    void setRevealed(qsizetype characters);
    // The words shown now.
    QString text() const { return m_full.left(m_revealed); }
    // Places the balloon near the character whose mouth is at `mouth` and whose box is
    // `character` (layer coordinates), inside the layer.
    void placeFor(const QRect &character, const QPointF &mouth);

    static constexpr int MaxLines = 4;

    // Whether the point (widget coordinates) is on the bubble or its tail.
    bool hits(QPoint pos) const;
    // The bubble's box in layer coordinates (without the tail).
    QRect bubbleRect() const { return m_bubble.translated(pos()); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    struct Line
    {
        qsizetype from, to; // in m_full
    };
    QList<Line> layoutLines(int width) const;
    QPainterPath shape() const;
    int page() const;
    QRect m_bubble; // in widget coordinates
    QPointF m_tailTip;
    QString m_full;
    qsizetype m_revealed = 0;
    QList<Line> m_lines;
    QFont m_font;
    QRect m_lastCharacter;
    QPointF m_lastMouth;
};
