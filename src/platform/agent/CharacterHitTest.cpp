/*
 * For each press, double-click, button-less move or wheel turn that the window system gives the
 * agent layer's window, decides whether the layer should take it. install puts one
 * application-wide filter in place. eventFilter maps the event point into the layer, asks
 * hitsDrawing whether a visible child is drawn there, and sets the layer's
 * WA_TransparentForMouseEvents to match before the window picks the target widget. The filter
 * never consumes an event.
 */
#include "CharacterHitTest.h"

#include "AgentEngine.h"
#include "CharacterWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWindow>

void CharacterHitTest::install()
{
    // A QPointer becomes null if the filter is destroyed, so a later call can install a new one.
    static QPointer<CharacterHitTest> filter;
    if (filter || !qApp)
        return;
    filter = new CharacterHitTest(qApp);
    qApp->installEventFilter(filter);
}

bool CharacterHitTest::hitsDrawing(QWidget *layer, QPoint layerPos)
{
    const QObjectList children = layer->children();
    // Children are walked from last to first, so the one on top answers first; when a character or
    // balloon misses, the children beneath it are still tried.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *w = qobject_cast<QWidget *>(*it);
        if (!w || w->isHidden() || !w->geometry().contains(layerPos))
            continue;
        const QPoint local = layerPos - w->pos();
        if (auto *c = qobject_cast<CharacterWidget *>(w)) {
            if (c->hits(local))
                return true;
        } else if (auto *b = qobject_cast<BalloonWidget *>(w)) {
            if (b->hits(local))
                return true;
        } else {
            return true; // anything else on the layer takes the mouse as a whole
        }
    }
    return false;
}

bool CharacterHitTest::eventFilter(QObject *watched, QEvent *event)
{
    QPointF windowPos;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        windowPos = static_cast<QMouseEvent *>(event)->scenePosition();
        break;
    case QEvent::Wheel:
        windowPos = static_cast<QWheelEvent *>(event)->scenePosition();
        break;
    default:
        return false;
    }
    // Only the events the window system gives the layer's window, before that window picks
    // the widget that gets them.
    auto *window = qobject_cast<QWindow *>(watched);
    if (!window)
        return false;
    QWidget *layer = AgentEngine::layer();
    if (!layer || layer->isWindow() || layer->window()->windowHandle() != window)
        return false;
    if (event->type() == QEvent::MouseMove &&
        static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton)
        return false; // a drag goes on to whoever has the mouse
    const QPoint layerPos = layer->mapFrom(layer->window(), windowPos.toPoint());
    const bool through = !hitsDrawing(layer, layerPos);
    // The attribute is written only when the answer changes.
    if (layer->testAttribute(Qt::WA_TransparentForMouseEvents) != through)
        layer->setAttribute(Qt::WA_TransparentForMouseEvents, through);
    return false;
}
