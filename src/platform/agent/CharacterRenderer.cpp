/*
 * Draws a CharacterData pose into an image sized for a widget. Each part state's SVG is rasterised
 * once at the current scale, trimmed to its drawn pixels and cached in m_parts. render places
 * these images with world transforms built from the part tree, and caches whole frames under a
 * quantised pose key, dropping the least recently used beyond m_frameLimit. setSize clears both
 * caches, since both depend on the scale; mapPoint, partPosition and largestShift reuse the same
 * transforms.
 */
#include "CharacterRenderer.h"

#include "platform/files/ProgramFile.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QVarLengthArray>
#include <cmath>
#include <cstring>
#include <functional>

CharacterRenderer::CharacterRenderer(std::shared_ptr<const CharacterData> data)
    : m_data(std::move(data))
{
    setSize(m_size);
}

void CharacterRenderer::setSize(QSize size, qreal devicePixelRatio)
{
    size = size.expandedTo(QSize(1, 1));
    // Returns early only while part images are cached, so the first call always sets the scale.
    if (size == m_size && devicePixelRatio == m_dpr && !m_parts.isEmpty())
        return;
    m_size = size;
    m_dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const QSizeF canvas = m_data->canvas;
    // Canvas units to device pixels, fitted without distortion. Example: canvas 200×200, widget
    // 100×150 at ratio 2 gives min(0.5, 0.75) × 2 = 1.0.
    m_scale = qMin(size.width() / canvas.width(), size.height() / canvas.height()) * m_dpr;
    m_parts.clear();
    m_frames.clear();
    m_frameOrder.clear();
}

QTransform CharacterRenderer::canvasToFrame() const
{
    // Centred across, standing on the bottom edge.
    const QSizeF canvas = m_data->canvas;
    // s is logical pixels per canvas unit. With a 200×200 canvas in a 100×150 widget, s = 0.5, dx
    // = 0 and dy = 50.
    const double s = m_scale / m_dpr;
    const double dx = (m_size.width() - canvas.width() * s) / 2.0;
    const double dy = m_size.height() - canvas.height() * s;
    return QTransform(s, 0, 0, s, dx, dy);
}

const CharacterRenderer::PartImage &CharacterRenderer::partImage(int part, int state)
{
    // The part index sits above the low 16 bits of the state: part 3, state 2 gives 0x30002.
    const quint64 key = (quint64(part) << 16) | quint64(state & 0xffff);
    auto it = m_parts.find(key);
    if (it != m_parts.end())
        return it.value();
    PartImage pi;
    const PartDef &def = m_data->parts.at(part);
    const QString file =
        state >= 0 && state < def.stateFiles.size() ? def.stateFiles.at(state) : QString();
    QByteArray art;
    if (!file.isEmpty() && ProgramFile::read(file, &art, ProgramFile::kMaxPictureBytes)) {
        QSvgRenderer svg(art);
        if (svg.isValid()) {
            const QSizeF canvas = m_data->canvas;
            // The whole canvas is rasterised so the art keeps its place on it; offset then
            // records, in canvas units, where the trimmed box begins.
            QImage full(int(std::ceil(canvas.width() * m_scale)),
                        int(std::ceil(canvas.height() * m_scale)),
                        QImage::Format_ARGB32_Premultiplied);
            full.fill(Qt::transparent);
            {
                QPainter p(&full);
                p.setRenderHint(QPainter::Antialiasing);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                svg.render(&p, QRectF(0, 0, canvas.width() * m_scale, canvas.height() * m_scale));
            }
            // Trim to what is drawn, a pixel of room kept for smooth edges.
            int left = full.width(), top = full.height(), right = -1, bottom = -1;
            for (int y = 0; y < full.height(); ++y) {
                const QRgb *line = reinterpret_cast<const QRgb *>(full.constScanLine(y));
                for (int x = 0; x < full.width(); ++x)
                    if (qAlpha(line[x])) {
                        left = qMin(left, x);
                        right = qMax(right, x);
                        top = qMin(top, y);
                        bottom = qMax(bottom, y);
                    }
            }
            if (right >= 0) {
                const QRect box = QRect(QPoint(left, top), QPoint(right, bottom))
                                      .adjusted(-1, -1, 1, 1)
                                      .intersected(full.rect());
                pi.image = full.copy(box);
                pi.offset = QPointF(box.x() / m_scale, box.y() / m_scale);
                pi.empty = false;
            }
        }
    }
    // Unreadable, invalid and blank art is cached as empty too, so it is not read again at this
    // scale.
    return m_parts.insert(key, pi).value();
}

QVector<QTransform> CharacterRenderer::worldTransforms(const Pose &pose) const
{
    const auto &parts = m_data->parts;
    QVector<QTransform> world(parts.size());
    QVector<bool> done(parts.size(), false);
    // Parents may come after their children in drawing order: resolve by walking up.
    std::function<const QTransform &(int)> resolve = [&](int i) -> const QTransform & {
        if (done[i])
            return world[i];
        const PartDef &def = parts.at(i);
        const PartPose &p = pose.at(i);
        QTransform local;
        local.translate(def.pivot.x() + p.x, def.pivot.y() + p.y);
        local.rotate(p.r);
        local.scale(p.sx, p.sy);
        local.translate(-def.pivot.x(), -def.pivot.y());
        world[i] = def.parent >= 0 ? local * resolve(def.parent) : local;
        done[i] = true;
        return world[i];
    };
    for (int i = 0; i < parts.size(); ++i)
        resolve(i);
    return world;
}

quint64 CharacterRenderer::poseKey(const Pose &pose)
{
    // Poses that differ by less than a fraction of a pixel draw alike.
    QVarLengthArray<qint32, 512> q;
    for (const PartPose &p : pose) {
        q.append(qRound(p.r * 8.0f));
        q.append(qRound(p.x * 16.0f));
        q.append(qRound(p.y * 16.0f));
        q.append(qRound(p.sx * 512.0f));
        q.append(qRound(p.sy * 512.0f));
        q.append(qRound(p.o * 64.0f));
        q.append(p.state);
    }
    const QByteArrayView bytes(reinterpret_cast<const char *>(q.constData()),
                               q.size() * sizeof(qint32));
    return (quint64(qHash(bytes, 0x51f15eed)) << 32) ^ quint64(qHash(bytes, 0x0b5e55ed));
}

// A cache hit moves its key to the back of m_frameOrder, so eviction takes the least recently used
// frame. With keep false the frame is drawn but not cached.
QImage CharacterRenderer::render(const Pose &pose, bool keep)
{
    if (pose.size() != m_data->parts.size())
        return {};
    const quint64 key = poseKey(pose);
    auto cached = m_frames.constFind(key);
    if (cached != m_frames.cend()) {
        m_frameOrder.removeOne(key);
        m_frameOrder.append(key);
        return cached.value();
    }

    QImage frame(QSize(int(m_size.width() * m_dpr), int(m_size.height() * m_dpr)),
                 QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(m_dpr);
    frame.fill(Qt::transparent);
    const QVector<QTransform> world = worldTransforms(pose);
    const QTransform toFrame = canvasToFrame();
    QVector<float> opacity(pose.size(), -1.0f);
    // The product of clamped opacities up the parent chain, memoised in opacity, where -1 marks a
    // part not yet computed.
    std::function<float(int)> worldOpacity = [&](int i) -> float {
        if (opacity[i] >= 0)
            return opacity[i];
        const int parent = m_data->parts.at(i).parent;
        opacity[i] = qBound(0.0f, pose.at(i).o, 1.0f) * (parent >= 0 ? worldOpacity(parent) : 1.0f);
        return opacity[i];
    };
    // The frame is drawn in bands of a few dozen lines. Qt spreads a tall drawing over its
    // thread pool; for pictures this small, waking those threads costs more than it saves,
    // and it would keep every core of the machine busy for one little character.
    const int bandHeight = BandLines;
    QVector<QRectF> boxes(pose.size());
    // Part boxes in logical frame coordinates, grown by a pixel, let each band skip the parts
    // outside it.
    for (int i = 0; i < m_data->parts.size(); ++i) {
        const PartImage &img = partImage(i, pose.at(i).state);
        if (!img.empty)
            boxes[i] = (world.at(i) * toFrame)
                           .mapRect(QRectF(img.offset, QSizeF(img.image.width() / m_scale,
                                                              img.image.height() / m_scale)))
                           .adjusted(-1, -1, 1, 1);
    }
    const double logicalHeight = m_size.height();
    // BandLines counts device lines, so the band's logical height divides it by the ratio.
    const double bandLogical = bandHeight / m_dpr;
    for (double top = 0; top < logicalHeight; top += bandLogical) {
        const QRectF band(0, top, m_size.width(), qMin(bandLogical, logicalHeight - top));
        QPainter p(&frame);
        // Smooth sampling, but no edge antialiasing: every part image has a clear margin,
        // and antialiased edges would triple the spans Qt has to blend.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setClipRect(band);
        for (int i = 0; i < m_data->parts.size(); ++i) {
            const float o = worldOpacity(i);
            // Parts below 0.004 opacity, about one 255th, are skipped.
            if (o < 0.004f || !boxes.at(i).intersects(band))
                continue;
            const PartImage &img = partImage(i, pose.at(i).state);
            if (img.empty)
                continue;
            p.setOpacity(o);
            p.setTransform(world.at(i) * toFrame);
            p.drawImage(QRectF(img.offset,
                               QSizeF(img.image.width() / m_scale, img.image.height() / m_scale)),
                        img.image);
        }
    }
    // m_drawn counts frames actually drawn; cache hits leave it alone.
    ++m_drawn;
    if (!keep)
        return frame;
    m_frames.insert(key, frame);
    m_frameOrder.append(key);
    // Evicts from the front, oldest use first, until at most m_frameLimit frames remain.
    while (m_frameOrder.size() > m_frameLimit)
        m_frames.remove(m_frameOrder.takeFirst());
    return frame;
}

// The result is in logical widget pixels; a bad part index or pose size maps the point by the
// canvas placement alone.
QPointF CharacterRenderer::mapPoint(const Pose &pose, int part, QPointF canvasPoint) const
{
    if (part < 0 || part >= m_data->parts.size() || pose.size() != m_data->parts.size())
        return canvasToFrame().map(canvasPoint);
    return (worldTransforms(pose).at(part) * canvasToFrame()).map(canvasPoint);
}

QPointF CharacterRenderer::partPosition(const Pose &pose, int part) const
{
    if (part < 0 || part >= m_data->parts.size())
        return {};
    return mapPoint(pose, part, m_data->parts.at(part).pivot);
}

// For each drawn part, the furthest any corner of its image box moves between a and b, in device
// pixels; boxes come from a's states. Non-const because partImage may fill the cache.
double CharacterRenderer::largestShift(const Pose &a, const Pose &b)
{
    if (a.size() != m_data->parts.size() || b.size() != m_data->parts.size())
        return 0.0;
    const QVector<QTransform> wa = worldTransforms(a), wb = worldTransforms(b);
    const QTransform toFrame = canvasToFrame();
    double most = 0.0;
    for (int i = 0; i < m_data->parts.size(); ++i) {
        const PartImage &img = partImage(i, a.at(i).state);
        if (img.empty)
            continue;
        const QRectF box(img.offset,
                         QSizeF(img.image.width() / m_scale, img.image.height() / m_scale));
        const QTransform ta = wa.at(i) * toFrame, tb = wb.at(i) * toFrame;
        for (const QPointF &corner :
             {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
            const QPointF d = ta.map(corner) - tb.map(corner);
            most = qMax(most, std::hypot(d.x(), d.y()) * m_dpr);
        }
    }
    return most;
}
