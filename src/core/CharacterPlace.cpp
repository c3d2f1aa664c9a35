/*
 * Works out where a character may stand on a screen. controlsOf gathers the rectangles of a
 * screen's controls in stage pixels. overlap scores a box standing over them. nearestClear
 * searches the whole stage for the cheapest place nearest the wanted one; levelClear searches only
 * along the box's row. standClear and hidesControl apply these to a Character, using the Stage's
 * rectangle when a stage exists and the screen's window otherwise. leaveStage sends away the
 * characters held in Common::objCharacters.
 */
#include "CharacterPlace.h"

#include "Common.h"
#include "platform/ui/Stage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <limits>

namespace CharacterPlace {

namespace {

// Only widgets that take clicks or keys count, so a character may stand over labels, frames and
// pictures.
bool isControl(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractSlider *>(w) ||
           qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w);
}

// What standing at `a` costs: the area it covers, and far more for each control smaller than
// the character that it touches. On a screen with no free place a character then stands over
// the edge of a large list or table rather than over a button or a box, which it would hide.
qint64 overlap(const QRect &a, const QList<QRect> &avoid)
{
    // Each small control touched adds 2^40, which dwarfs the covered area on ordinary screens, so
    // the number of small controls touched decides first. Example: a 100x100 box covering 30x20 of
    // an 80x25 button scores 600 + 2^40, while covering 50x100 of a 400x300 list scores only 5000.
    constexpr qint64 kSmallControl = qint64(1) << 40;
    const qint64 own = qint64(a.width()) * a.height();
    qint64 sum = 0;
    for (const QRect &r : avoid) {
        const QRect i = a.intersected(r);
        if (i.isEmpty())
            continue;
        sum += qint64(i.width()) * i.height();
        if (qint64(r.width()) * r.height() < own)
            sum += kSmallControl;
    }
    return sum;
}

QRect stageRect(const QWidget *screen)
{
    if (Stage::exists())
        return Stage::instance().rect();
    // With no stage and no screen the bounds are an empty rectangle.
    return screen ? QRect(QPoint(0, 0), screen->window()->size()) : QRect();
}

} // namespace

QList<QRect> controlsOf(const QWidget *screen, bool enabledOnly)
{
    QList<QRect> out;
    if (!screen)
        return out;
    // Rectangles are mapped to the stage when the widget lies inside it, else to the screen's
    // window, so they share stageRect's coordinates.
    const QWidget *top =
        Stage::exists() ? static_cast<const QWidget *>(&Stage::instance()) : screen->window();
    const auto children = screen->findChildren<QWidget *>();
    for (const QWidget *w : children) {
        if (!isControl(w) || !w->isVisibleTo(screen) || (enabledOnly && !w->isEnabled()))
            continue;
        // A scroll bar or button inside a list belongs to the list already counted.
        bool inner = false;
        // Any control between the widget and the screen makes this one an inner part that is not
        // counted again.
        for (const QWidget *p = w->parentWidget(); p && p != screen; p = p->parentWidget())
            if (isControl(p))
                inner = true;
        if (inner)
            continue;
        const QPoint at = top->isAncestorOf(w) ? w->mapTo(top, QPoint(0, 0))
                                               : w->mapTo(screen->window(), QPoint(0, 0));
        out << QRect(at, w->size());
    }
    return out;
}

QPoint nearestClear(const QRect &wanted, const QList<QRect> &avoid, const QRect &bounds)
{
    const int w = wanted.width();
    const int h = wanted.height();
    // Inside the bounds as far as the box fits; a box larger than them keeps its top-left
    // on them, so the head is never cut.
    const int minX = bounds.left();
    const int minY = bounds.top();
    // Example: bounds 0..799 and a box 200 wide give maxX = 600, so the box's right edge can reach
    // pixel 799; a box 900 wide gives max(0, -100) = 0.
    const int maxX = std::max(minX, bounds.right() + 1 - w);
    const int maxY = std::max(minY, bounds.bottom() + 1 - h);
    const QPoint start(std::clamp(wanted.left(), minX, maxX), std::clamp(wanted.top(), minY, maxY));
    if (overlap(QRect(start, wanted.size()), avoid) == 0)
        return start;

    // The grid step grows with the stage. Example: 800x600 bounds give 600 / 120 = 5, and smaller
    // stages keep the floor of 4.
    const int step = std::max(4, std::min(bounds.width(), bounds.height()) / 120);
    QPoint best = start;
    qint64 bestOverlap = std::numeric_limits<qint64>::max();
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    auto consider = [&](int x, int y) {
        const qint64 o = overlap(QRect(x, y, w, h), avoid);
        const qint64 dx = x - wanted.left();
        const qint64 dy = y - wanted.top();
        const qint64 d = dx * dx + dy * dy;
        // Lower cost wins; between equal costs, the smaller squared distance from the wanted
        // top-left wins.
        if (o < bestOverlap || (o == bestOverlap && d < bestDistance)) {
            best = QPoint(x, y);
            bestOverlap = o;
            bestDistance = d;
        }
    };
    // The last column and row are clamped to maxX and maxY, so the far edges are tried even when
    // the step does not land on them.
    for (int y = minY;; y += step) {
        const int yy = std::min(y, maxY);
        for (int x = minX;; x += step) {
            consider(std::min(x, maxX), yy);
            if (x >= maxX)
                break;
        }
        if (y >= maxY)
            break;
    }
    return best;
}

QPoint levelClear(const QRect &wanted, const QList<QRect> &avoid, const QRect &bounds)
{
    const int w = wanted.width();
    const int h = wanted.height();
    const int maxX = std::max(bounds.left(), bounds.right() + 1 - w);
    const int maxY = std::max(bounds.top(), bounds.bottom() + 1 - h);
    const int y = std::clamp(wanted.top(), bounds.top(), maxY);
    const int x0 = std::clamp(wanted.left(), bounds.left(), maxX);
    // Example: an 800-pixel-wide stage gives 800 / 240 = 3; the step never drops below 2.
    const int step = std::max(2, bounds.width() / 240);
    // Along the row only: the least covered place, the nearest of those.
    QPoint best(x0, y);
    qint64 bestOverlap = overlap(QRect(best, wanted.size()), avoid);
    // Tries right then left at growing distances and stops at the first place that covers nothing.
    // On equal cost the right side, tried first, keeps the win, because only a strictly lower cost
    // replaces the best.
    for (int d = step; bestOverlap > 0 && (x0 + d <= maxX || x0 - d >= bounds.left()); d += step) {
        for (int x : {x0 + d, x0 - d}) {
            if (x < bounds.left() || x > maxX)
                continue;
            const qint64 o = overlap(QRect(x, y, w, h), avoid);
            if (o < bestOverlap) {
                best = QPoint(x, y);
                bestOverlap = o;
            }
        }
    }
    return best;
}

void standClear(Character &character, const QWidget *screen, const QList<QRect> &alsoAvoid)
{
    if (!character.Visible())
        return;
    const QRect now(character.Left(), character.Top(), character.Width(), character.Height());
    const QList<QRect> avoid = controlsOf(screen) + alsoAvoid;
    const QPoint to = nearestClear(now, avoid, stageRect(screen));
    // A character already at the best place is not moved.
    if (to == now.topLeft())
        return;
    character.setLeft(to.x());
    character.setTop(to.y());
}

bool hidesControl(const Character &character, const QWidget *screen)
{
    if (!character.Visible())
        return false;
    const QRect at(character.Left(), character.Top(), character.Width(), character.Height());
    const qint64 own = qint64(at.width()) * at.height();
    // Same small-control test as overlap, against enabled controls only, since enabledOnly
    // defaults to true.
    for (const QRect &r : controlsOf(screen))
        if (qint64(r.width()) * r.height() < own && at.intersects(r))
            return true;
    return false;
}

void leaveStage()
{
    // Empty slots are skipped. StopAll ends any queued requests before the immediate Hide.
    for (const QPointer<Character> &c : Common::objCharacters) {
        if (!c || !c->Visible())
            continue;
        c->StopAll();
        c->Hide(true);
    }
}

} // namespace CharacterPlace
