// contact-sheet <character folder> <out.png> [frame size] [frames per strip] [name filter]
//
// One row per animation: its name, then frames sampled evenly from the main part (and one
// loop of the held part and the way back, where the animation has them), so the whole of
// a character's acting can be looked over on one page.

#include "platform/agent/CharacterData.h"
#include "platform/agent/CharacterRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <cstdio>

namespace {

// One picture on a strip: a pose, plus the label drawn over it when it comes from the held part or
// the way back.
struct Cell
{
    Pose pose;
    QString tag; // "", "hold", "ret"
};

// Collects every frame of the animation in order, then keeps perStrip of them at evenly spaced
// indices that include the first and the last. With 25 frames and 12 to keep, the indices are
// i*24/11: 0, 2, 4, 6, 8, 10, 13, 15, 17, 19, 21, 24. perStrip is at least 2 (bounded in main), so
// the division is never by zero.
QList<Cell> framesOf(const CharacterData &data, const AnimationDef &a, int perStrip)
{
    QList<Cell> all;
    // One pose is reused across evaluate calls, so each call starts from the previous frame's
    // result.
    Pose pose;
    // The main part yields frames + 1 poses, from frame 0 through the last.
    for (int f = 0; f <= a.main.frames; ++f) {
        data.evaluate(a, CharacterData::Main, f, pose);
        all.append({pose, QString()});
    }
    // The last pose of the main part becomes the base that the hold and return frames are
    // evaluated from.
    const Pose held = pose;
    if (a.hold.present)
        for (int f = 1; f <= a.hold.frames; ++f) {
            data.evaluate(a, CharacterData::Hold, f, pose, &held);
            all.append({pose, QStringLiteral("hold")});
        }
    // The return frames also start from the end of main, not from the end of hold.
    if (a.ret.present)
        for (int f = 1; f <= a.ret.frames; ++f) {
            data.evaluate(a, CharacterData::Return, f, pose, &held);
            all.append({pose, QStringLiteral("ret")});
        }
    if (all.size() <= perStrip)
        return all;
    QList<Cell> picked;
    for (int i = 0; i < perStrip; ++i)
        picked.append(all.at(int(double(i) * (all.size() - 1) / (perStrip - 1))));
    return picked;
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless the user has set a platform, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(
            stderr, "usage: contact-sheet <character folder> <out.png> [size] [frames] [filter]\n");
        return 2;
    }
    QString error;
    auto data = CharacterData::load(args.at(1), &error);
    if (!data) {
        std::fprintf(stderr, "cannot load %s: %s\n", qPrintable(args.at(1)), qPrintable(error));
        return 1;
    }
    // Values outside the range are clamped, and a non-number reads as 0. Size is 32..512 (default
    // 120, so "x" gives 32). Frames per strip is 2..64 (default 12). The default filter "."
    // matches any non-empty name, ignoring case.
    const int size = args.size() > 3 ? qBound(32, args.at(3).toInt(), 512) : 120;
    const int perStrip = args.size() > 4 ? qBound(2, args.at(4).toInt(), 64) : 12;
    const QRegularExpression filter(args.size() > 5 ? args.at(5) : QStringLiteral("."),
                                    QRegularExpression::CaseInsensitiveOption);
    CharacterRenderer renderer(data);
    renderer.setSize(QSize(size, size));

    QStringList names;
    for (const QString &n : data->animationNames())
        if (filter.match(n).hasMatch())
            names << n;
    const int labelWidth = 150;
    const int rowHeight = size + 6;
    // A 30-px header plus one row of size + 6 per animation. Twelve frames at 120 px make the
    // sheet 150 + 1440 = 1590 wide, and 40 animations make it 30 + 40 × 126 = 5070 tall.
    QImage sheet(labelWidth + perStrip * size, 30 + names.size() * rowHeight,
                 QImage::Format_ARGB32);
    sheet.fill(QColor(0xf4, 0xf1, 0xe8));
    QPainter p(&sheet);
    QFont font = p.font();
    font.setPixelSize(13);
    p.setFont(font);
    // The count shown is of all animations, not only those the filter kept.
    p.drawText(
        QRect(8, 4, sheet.width(), 22), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("%1: %2 animations").arg(data->name).arg(data->animationNames().size()));
    int row = 0;
    for (const QString &name : names) {
        const AnimationDef *a = data->animation(name);
        const int y = 30 + row * rowHeight;
        // Alternating bands fill only size px of each row, leaving a 6-px gap between rows.
        p.fillRect(QRect(0, y, sheet.width(), size),
                   row % 2 ? QColor(0xe8, 0xee, 0xf4) : QColor(0xfb, 0xfa, 0xf6));
        p.setPen(Qt::black);
        // The label gives the name, then the main part's frame count, then +hold or +ret where the
        // animation has those parts.
        p.drawText(QRect(6, y, labelWidth - 8, size),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                   QStringLiteral("%1\n%2 fr%3%4")
                       .arg(name)
                       .arg(a->main.frames)
                       .arg(a->hold.present ? QStringLiteral(" +hold") : QString())
                       .arg(a->ret.present ? QStringLiteral(" +ret") : QString()));
        int col = 0;
        // Each sampled pose is drawn at the renderer's size, one cell to the right of the last.
        for (const Cell &c : framesOf(*data, *a, perStrip)) {
            const QRect cell(labelWidth + col * size, y, size, size);
            p.drawImage(cell.topLeft(), renderer.render(c.pose));
            if (!c.tag.isEmpty()) {
                p.setPen(QColor(120, 120, 160));
                p.drawText(cell.adjusted(3, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, c.tag);
            }
            ++col;
        }
        ++row;
    }
    p.end();
    // Quality 0 is the smallest PNG: sheets are committed for review.
    if (!sheet.save(args.at(2), "PNG", 0)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
