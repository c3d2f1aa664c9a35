#pragma once

// Draws a character's pose. Each part's SVG is drawn once per size into a trimmed image;
// a frame is those images composed with the parts' transforms. The frames of a character at
// rest (breathing, blinking) are kept by pose and come round again and again; the frames of
// an animation seldom do, and are not kept, so a busy character (the fireworks, an
// introduction) holds no more frames than a resting one and does not push the resting
// frames out.

#include "CharacterData.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QTransform>
#include <memory>

class CharacterRenderer
{
public:
    explicit CharacterRenderer(std::shared_ptr<const CharacterData> data);

    const CharacterData &data() const { return *m_data; }

    // The size of the frame in device pixels; the art is fitted into it, feet on the floor.
    void setSize(QSize size, qreal devicePixelRatio = 1.0);
    QSize size() const { return m_size; }

    // The frame for a pose (from the cache when that pose was drawn lately). keep: the frame
    // is kept for the next time (a resting pose); otherwise it is drawn for this time only,
    // unless it is kept already.
    QImage render(const Pose &pose, bool keep = true);
    // A point given in the canvas's units, on a part, as it lies in the frame (logical px).
    QPointF mapPoint(const Pose &pose, int part, QPointF canvasPoint) const;
    // The part's pivot as it lies in the frame.
    QPointF partPosition(const Pose &pose, int part) const;
    // How far (device pixels) the drawn part that moves most between two poses moves: the
    // largest shift of a corner of any part's drawing.
    double largestShift(const Pose &a, const Pose &b);

    int cachedFrames() const { return int(m_frames.size()); }
    void setFrameCacheLimit(int frames) { m_frameLimit = qMax(1, frames); }
    quint64 framesDrawn() const { return m_drawn; }

    static quint64 poseKey(const Pose &pose);
    // Frames are drawn (and shown) in bands of at most this many lines. Qt's raster engine
    // hands a drawing of some fifty lines or more to its thread pool and waits for it: for a
    // character's few pixels, the threads' wake-ups cost more than they save, and a resting
    // character would wake them at every breath.
    static constexpr int BandLines = 30;

private:
    struct PartImage
    {
        QImage image;
        QPointF offset; // top-left, canvas units
        bool empty = true;
    };
    const PartImage &partImage(int part, int state);
    QVector<QTransform> worldTransforms(const Pose &pose) const;
    QTransform canvasToFrame() const;

    std::shared_ptr<const CharacterData> m_data;
    QSize m_size{128, 128};
    qreal m_dpr = 1.0;
    double m_scale = 1.0;              // device px per canvas unit
    QHash<quint64, PartImage> m_parts; // (part << 16 | state)
    QHash<quint64, QImage> m_frames;
    QList<quint64> m_frameOrder; // least recently used first
    int m_frameLimit = 24;
    quint64 m_drawn = 0;
};
