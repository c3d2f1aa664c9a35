#include "CharacterWidget.h"

#include "CharacterRenderer.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cstring>

namespace {
constexpr int BalloonMaxWidth = 260;
constexpr int BalloonPad = 10;
constexpr int TailLength = 18;
const QColor Paper(0xff, 0xfd, 0xf3);
const QColor Ink(0x2b, 0x21, 0x40);
} // namespace

CharacterWidget::CharacterWidget(QWidget *layer)
    : QWidget(layer)
{
    // A child widget with no background of its own: the screens show through around the
    // character.
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setMouseTracking(false);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void CharacterWidget::setFrame(const QImage &frame)
{
    // Idle frames come round again and again (breathing, blinking), and so do the changes
    // between them: the box of each change is worked out once.
    const std::pair<qint64, qint64> pair(m_frame.cacheKey(), frame.cacheKey());
    auto known = m_changes.constFind(pair);
    if (known == m_changes.cend()) {
        if (m_changes.size() >= 256)
            m_changes.clear();
        known = m_changes.insert(pair, changedPixels(m_frame, frame));
    }
    const QRect changed = known.value();
    m_frame = frame;
    if (changed.isEmpty())
        return;
    // The character has no background of its own: whatever is repainted here is repainted
    // on the screens below it too, so the box is kept to what changed.
    const qreal dpr = frame.isNull() ? 1.0 : frame.devicePixelRatio();
    update(QRectF(changed.x() / dpr, changed.y() / dpr, changed.width() / dpr,
                  changed.height() / dpr)
               .toAlignedRect()
               .intersected(rect()));
}

QRect CharacterWidget::changedPixels(const QImage &before, const QImage &after)
{
    if (before.cacheKey() == after.cacheKey())
        return {};
    if (before.isNull() || after.isNull() || before.size() != after.size() ||
        before.format() != after.format() || before.depth() != 32)
        return before.rect().united(after.rect());
    const int w = after.width(), h = after.height();
    const size_t lineBytes = size_t(w) * sizeof(QRgb);
    const auto differs = [&](int y) {
        return std::memcmp(before.constScanLine(y), after.constScanLine(y), lineBytes) != 0;
    };
    int top = 0;
    while (top < h && !differs(top))
        ++top;
    if (top == h)
        return {};
    int bottom = h - 1;
    while (bottom > top && !differs(bottom))
        --bottom;
    int left = w, right = -1;
    for (int y = top; y <= bottom; ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(before.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(after.constScanLine(y));
        int x = 0;
        while (x < left && a[x] == b[x])
            ++x;
        if (x == w)
            continue; // the same line
        left = qMin(left, x);
        int r = w - 1;
        while (r > right && a[r] == b[r])
            --r;
        right = qMax(right, r);
    }
    if (right < left)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool CharacterWidget::hits(QPoint pos) const
{
    if (m_frame.isNull())
        return false;
    const qreal dpr = m_frame.devicePixelRatio();
    const QPoint px(int(pos.x() * dpr), int(pos.y() * dpr));
    if (!m_frame.rect().contains(px))
        return false;
    return qAlpha(m_frame.pixel(px)) >= OpaqueAlpha;
}

void CharacterWidget::paintEvent(QPaintEvent *event)
{
    if (m_frame.isNull())
        return;
    QPainter p(this);
    // Only the part asked for, in bands, for the same reason the frame is drawn in bands
    // (see CharacterRenderer).
    const qreal dpr = m_frame.devicePixelRatio();
    const QRectF asked = event->rect();
    const QRect area = QRectF(asked.x() * dpr, asked.y() * dpr, asked.width() * dpr,
                              asked.height() * dpr)
                           .toAlignedRect()
                           .intersected(m_frame.rect());
    for (int y = area.top(); y <= area.bottom(); y += CharacterRenderer::BandLines) {
        const int h = qMin(CharacterRenderer::BandLines, area.bottom() + 1 - y);
        p.drawImage(QRectF(area.x() / dpr, y / dpr, area.width() / dpr, h / dpr), m_frame,
                    QRectF(area.x(), y, area.width(), h));
    }
}

void CharacterWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_grab = event->position().toPoint();
    }
    event->accept();
}

void CharacterWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !parentWidget())
        return;
    QPoint topLeft = mapToParent(event->position().toPoint()) - m_grab;
    // Never let a child drag a character off the stage.
    const QRect area = parentWidget()->rect();
    topLeft.setX(qBound(area.left() - width() / 2, topLeft.x(), area.right() - width() / 2));
    topLeft.setY(qBound(area.top(), topLeft.y(), area.bottom() - height() / 2));
    Q_EMIT dragged(topLeft);
}

void CharacterWidget::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    event->accept();
}

void CharacterWidget::contextMenuEvent(QContextMenuEvent *event)
{
    Q_EMIT contextMenuAt(event->globalPos());
    event->accept();
}

BalloonWidget::BalloonWidget(QWidget *layer)
    : QWidget(layer)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    m_font = QFont(QStringLiteral("Comic Neue"));
    m_font.setPixelSize(18);
    m_font.setBold(true);
    hide();
}

QList<BalloonWidget::Line> BalloonWidget::layoutLines(int width) const
{
    const QFontMetrics fm(m_font);
    QList<Line> lines;
    qsizetype lineStart = -1, lineEnd = -1;
    qsizetype i = 0;
    while (i < m_full.size()) {
        while (i < m_full.size() && m_full.at(i).isSpace())
            ++i;
        if (i >= m_full.size())
            break;
        qsizetype j = i;
        while (j < m_full.size() && !m_full.at(j).isSpace())
            ++j;
        if (lineStart < 0) {
            lineStart = i;
            lineEnd = j;
        } else if (fm.horizontalAdvance(m_full.mid(lineStart, j - lineStart)) > width) {
            lines.append({lineStart, lineEnd});
            lineStart = i;
            lineEnd = j;
        } else {
            lineEnd = j;
        }
        i = j;
    }
    if (lineStart >= 0)
        lines.append({lineStart, lineEnd});
    return lines;
}

void BalloonWidget::setSpeech(const QString &fullText)
{
    m_full = fullText;
    m_revealed = 0;
    m_lines = layoutLines(BalloonMaxWidth - 2 * BalloonPad);
    update();
}

void BalloonWidget::setRevealed(qsizetype characters)
{
    characters = qBound<qsizetype>(0, characters, m_full.size());
    if (characters == m_revealed)
        return;
    const int before = page();
    m_revealed = characters;
    if (page() != before && parentWidget())
        placeFor(m_lastCharacter, m_lastMouth);
    update();
}

int BalloonWidget::page() const
{
    int line = 0;
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines.at(i).from < m_revealed)
            line = i;
    return line / MaxLines;
}

void BalloonWidget::placeFor(const QRect &character, const QPointF &mouth)
{
    m_lastCharacter = character;
    m_lastMouth = mouth;
    const QFontMetrics fm(m_font);
    int textWidth = 40;
    // The balloon is sized for the whole page before its words come, so it does not jump
    // about while the character talks.
    const int first = page() * MaxLines;
    const int count = int(qMin<qsizetype>(MaxLines, m_lines.size() - first));
    for (int i = first; i < first + count; ++i)
        textWidth =
            qMax(textWidth, fm.horizontalAdvance(m_full.mid(
                                m_lines.at(i).from, m_lines.at(i).to - m_lines.at(i).from)));
    textWidth = qMin(textWidth, BalloonMaxWidth - 2 * BalloonPad);
    const int lines = qMax(1, count);
    const QSize bubble(textWidth + 2 * BalloonPad,
                       lines * fm.lineSpacing() + 2 * BalloonPad - fm.leading());
    const QRect area = parentWidget() ? parentWidget()->rect() : QRect(0, 0, 1920, 1080);

    // The other balloons on show: a new one never covers them (two characters may talk at
    // once).
    QList<QRect> taken;
    if (parentWidget())
        for (QObject *o : parentWidget()->children()) {
            auto *other = qobject_cast<BalloonWidget *>(o);
            if (other && other != this && other->isVisible())
                taken << other->geometry();
        }

    // A place for the bubble: its box and the tip of its tail, kept on the stage.
    struct Place
    {
        QRect box;
        QPointF tip;
        QRect all; // the widget: box, tail and a little room for the outline
    };
    const auto makePlace = [&](QPoint topLeft, bool tailDown) {
        Place pl;
        topLeft.setX(qBound(area.left() + 2, topLeft.x(),
                            qMax(area.left() + 2, area.right() - bubble.width() - 2)));
        topLeft.setY(
            qBound(area.top(), topLeft.y(), qMax(area.top(), area.bottom() - bubble.height())));
        pl.box = QRect(topLeft, bubble);
        pl.tip = mouth;
        pl.tip.setY(tailDown ? qBound(double(pl.box.bottom() + 4), mouth.y() - 6,
                                      double(pl.box.bottom() + TailLength))
                             : qBound(double(pl.box.top() - TailLength), mouth.y() + 6,
                                      double(pl.box.top() - 4)));
        pl.tip.setX(qBound(double(pl.box.left() + 14), pl.tip.x(), double(pl.box.right() - 14)));
        pl.all = pl.box.united(QRect(pl.tip.toPoint(), QSize(1, 1))).adjusted(-3, -3, 3, 3);
        // The tail and the outline's room stay on the stage too.
        const int dx =
            qMax(0, area.left() - pl.all.left()) - qMax(0, pl.all.right() - area.right());
        const int dy =
            qMax(0, area.top() - pl.all.top()) - qMax(0, pl.all.bottom() - area.bottom());
        pl.box.translate(dx, dy);
        pl.tip += QPointF(dx, dy);
        pl.all.translate(dx, dy);
        return pl;
    };
    const auto isFree = [&](const Place &pl) {
        for (const QRect &r : taken)
            if (r.intersects(pl.all))
                return false;
        return true;
    };

    // Above the head if there is room, else below the character; across, centred on the
    // mouth. When another balloon is there: below, then beside the character.
    const int headTop = character.top() + character.height() / 40;
    const int centredX = int(mouth.x()) - bubble.width() / 2;
    const int besideY = int(mouth.y()) - bubble.height() - TailLength / 2;
    // Below only where the stage leaves room under the feet; pushed up, it would hide the
    // character itself, so then beside comes first.
    QList<Place> choices;
    if (headTop - bubble.height() - TailLength >= area.top())
        choices << makePlace({centredX, headTop - bubble.height() - TailLength + 8}, true);
    const Place below = makePlace({centredX, character.bottom() + TailLength}, false);
    const bool roomBelow = character.bottom() + TailLength + bubble.height() <= area.bottom();
    const bool belowFirst = roomBelow || choices.isEmpty();
    if (belowFirst)
        choices << below;
    choices << makePlace({character.right() - character.width() / 6, besideY}, true);
    choices << makePlace({character.left() + character.width() / 6 - bubble.width(), besideY},
                         true);
    if (!belowFirst)
        choices << below;
    Place chosen = choices.first();
    bool found = false;
    for (const Place &pl : choices)
        if (isFree(pl)) {
            chosen = pl;
            found = true;
            break;
        }
    if (!found && !taken.isEmpty()) {
        // Crowded: the free spot on the stage nearest the first choice.
        const QPoint want = chosen.box.topLeft();
        qint64 best = -1;
        for (int y = area.top(); y <= area.bottom() - bubble.height(); y += 8)
            for (int x = area.left() + 2; x <= area.right() - bubble.width() - 2; x += 8) {
                const qint64 d =
                    qint64(x - want.x()) * (x - want.x()) + qint64(y - want.y()) * (y - want.y());
                if (best >= 0 && d >= best)
                    continue;
                const Place pl = makePlace({x, y}, y + bubble.height() <= mouth.y());
                if (isFree(pl)) {
                    chosen = pl;
                    best = d;
                }
            }
    }

    // Placed again on every frame while the character talks: a balloon that stays where it
    // is, as it is, is not repainted (a new geometry repaints it by itself).
    const QRect bubbleBox = chosen.box.translated(-chosen.all.topLeft());
    const QPointF tailTip = chosen.tip - chosen.all.topLeft();
    const bool sameShape = bubbleBox == m_bubble && tailTip == m_tailTip;
    const bool sameGeometry = geometry() == chosen.all;
    m_bubble = bubbleBox;
    m_tailTip = tailTip;
    if (!sameGeometry)
        setGeometry(chosen.all);
    else if (!sameShape)
        update();
}

bool BalloonWidget::hits(QPoint pos) const
{
    return !m_bubble.isEmpty() && shape().contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void BalloonWidget::mousePressEvent(QMouseEvent *event)
{
    // A balloon covers what is under it: a click on it must not reach a hidden button.
    event->accept();
}

QPainterPath BalloonWidget::shape() const
{
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(m_bubble).adjusted(1.5, 1.5, -1.5, -1.5), 12, 12);
    const QPointF tip = m_tailTip;
    const bool below = tip.y() > m_bubble.center().y();
    const double baseY = below ? m_bubble.bottom() - 4 : m_bubble.top() + 4;
    const double baseX = qBound(double(m_bubble.left() + 16), tip.x() - (below ? 8 : -8),
                                double(m_bubble.right() - 24));
    QPainterPath tail;
    tail.moveTo(baseX, baseY);
    tail.quadTo(baseX + 2, (baseY + tip.y()) / 2, tip.x(), tip.y());
    tail.quadTo(baseX + 10, (baseY + tip.y()) / 2 + (below ? -2 : 2), baseX + 14, baseY);
    tail.closeSubpath();
    return bubble.united(tail);
}

void BalloonWidget::paintEvent(QPaintEvent *)
{
    if (m_bubble.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = this->shape();
    p.setPen(QPen(Ink, 2.2));
    p.setBrush(Paper);
    p.drawPath(shape);
    p.setPen(Ink);
    p.setFont(m_font);
    const QFontMetrics fm(m_font);
    int y = m_bubble.top() + BalloonPad + fm.ascent();
    const int first = page() * MaxLines;
    for (int i = first; i < qMin<qsizetype>(first + MaxLines, m_lines.size()); ++i) {
        const Line &line = m_lines.at(i);
        const qsizetype end = qMin(line.to, m_revealed);
        if (end > line.from)
            p.drawText(QPoint(m_bubble.left() + BalloonPad, y),
                       m_full.mid(line.from, end - line.from));
        y += fm.lineSpacing();
    }
}
