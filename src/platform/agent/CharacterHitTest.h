#pragma once

// Makes the character layer take the mouse only where something is drawn: a character's
// opaque pixels and its balloon. Elsewhere, also inside a character's rectangle, presses,
// moves and wheel turns go to the screen below, so a button beside Merlin's hat clicks.
//
// The layer's children are plain child widgets, and the layer itself is one large widget
// above every screen. Rather than reshaping the layer's mask on every animation frame (which
// would repaint the whole stage each time), each mouse event is looked at before the window
// hands it on: the layer lets it through exactly when the point misses every drawn pixel.

#include <QObject>
#include <QPoint>

class QWidget;

class CharacterHitTest : public QObject
{
    Q_OBJECT
public:
    // Installs the one filter for the application; later calls do nothing.
    static void install();

    // Whether a point of the layer (its own coordinates) is on something drawn there.
    static bool hitsDrawing(QWidget *layer, QPoint layerPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
