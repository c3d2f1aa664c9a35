// The characters' art as the game shows it: every frame of every animation has to fit
// inside the character's frame. The frame clips whatever reaches past it, so a drawing
// that touches the outermost row or column has almost certainly lost a piece (a hat tip
// cut flat, a hand or prop sliced off).

#include "platform/agent/AgentEngine.h"
#include "platform/agent/CharacterData.h"
#include "platform/agent/CharacterRenderer.h"
#include "platform/agent/CharacterWidget.h"
#include "platform/agent/RealCharacter.h"

#include <QDir>
#include <QGuiApplication>
#include <QMap>
#include <QTest>

namespace {

// Smooth edges leave a faint haze a pixel or two out; only real paint counts.
constexpr int VisibleAlpha = 12;

// Which edges of the frame the drawing touches ("top", "left", ...), empty when none.
QStringList touchedEdges(const QImage &frame)
{
    const QImage img = frame.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    auto visible = [&](int x, int y) { return qAlpha(img.pixel(x, y)) > VisibleAlpha; };
    bool top = false, bottom = false, left = false, right = false;
    for (int x = 0; x < w; ++x) {
        top = top || visible(x, 0);
        bottom = bottom || visible(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        left = left || visible(0, y);
        right = right || visible(w - 1, y);
    }
    QStringList edges;
    if (top)
        edges << QStringLiteral("top");
    if (bottom)
        edges << QStringLiteral("bottom");
    if (left)
        edges << QStringLiteral("left");
    if (right)
        edges << QStringLiteral("right");
    return edges;
}

bool drawsAnything(const QImage &frame)
{
    const QImage img = frame.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > VisibleAlpha)
                return true;
    return false;
}

} // namespace

class TestAgentArt : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void edgeCheckSeesAClippedDrawing();
    void everyFrameFitsInsideTheFrame_data();
    void everyFrameFitsInsideTheFrame();
};

void TestAgentArt::edgeCheckSeesAClippedDrawing()
{
    QImage img(20, 20, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    img.setPixel(10, 10, qRgba(0, 0, 0, 255));
    QVERIFY(touchedEdges(img).isEmpty());
    img.setPixel(0, 5, qRgba(VisibleAlpha / 2, 0, 0, VisibleAlpha / 2)); // haze only
    QVERIFY(touchedEdges(img).isEmpty());
    img.setPixel(7, 0, qRgba(0, 0, 0, 255));
    img.setPixel(19, 12, qRgba(0, 0, 0, 255));
    QCOMPARE(touchedEdges(img), QStringList({"top", "right"}));
}

void TestAgentArt::everyFrameFitsInsideTheFrame_data()
{
    QTest::addColumn<QString>("character");
    QTest::newRow("Merlin") << "merlin";
    QTest::newRow("Genie") << "genie";
    QTest::newRow("Peedy") << "peedy";
}

void TestAgentArt::everyFrameFitsInsideTheFrame()
{
    QFETCH(QString, character);
    QString why;
    auto data =
        CharacterData::load(QDir(AgentEngine::charactersFolder()).filePath(character), &why);
    QVERIFY2(data, qPrintable(why));
    // The game doubles a character's size as soon as it is loaded.
    CharacterRenderer renderer(data);
    renderer.setSize(QSize(RealCharacter::NaturalSize, RealCharacter::NaturalSize) * 2);
    QVERIFY(drawsAnything(renderer.render(data->restPose())));

    // Where each animation is cut: the edges it touches and the frames that touch them.
    struct Cut
    {
        QStringList edges;
        QStringList frames;
    };
    QMap<QString, Cut> cuts;
    auto check = [&](const QString &animation, const QString &frame, const Pose &pose) {
        const QStringList edges = touchedEdges(renderer.render(pose));
        if (edges.isEmpty())
            return;
        Cut &cut = cuts[animation];
        for (const QString &e : edges)
            if (!cut.edges.contains(e))
                cut.edges << e;
        cut.frames << frame;
    };
    // Every other frame, and always the last: no pose holds for only a single frame.
    auto frames = [](int count) {
        QList<int> fs;
        for (int f = 0; f < count; f += 2)
            fs << f;
        fs << count;
        return fs;
    };
    for (const QString &name : data->animationNames()) {
        const AnimationDef *a = data->animation(name);
        Pose pose, held;
        for (int f : frames(a->main.frames)) {
            data->evaluate(*a, CharacterData::Main, f, pose);
            check(name, QString::number(f), pose);
        }
        data->evaluate(*a, CharacterData::Main, a->main.frames, held);
        if (a->hold.present)
            for (int f : frames(a->hold.frames)) {
                data->evaluate(*a, CharacterData::Hold, f, pose, &held);
                check(name, QStringLiteral("hold %1").arg(f), pose);
            }
        if (a->ret.present)
            for (int f : frames(a->ret.frames)) {
                data->evaluate(*a, CharacterData::Return, f, pose, &held);
                check(name, QStringLiteral("return %1").arg(f), pose);
            }
    }
    // One line per animation, so a long list is not cut short in the log.
    for (auto it = cuts.cbegin(); it != cuts.cend(); ++it)
        qWarning("%s %s: %s edge, frames %s", qPrintable(data->name), qPrintable(it.key()),
                 qPrintable(it->edges.join(QLatin1Char('/'))),
                 qPrintable(it->frames.join(QLatin1String(", "))));
    QVERIFY2(cuts.isEmpty(),
             qPrintable(QStringLiteral("%1 is cut at the frame's edge in %2")
                            .arg(data->name, cuts.keys().join(QLatin1String(", ")))));
}

QTEST_MAIN(TestAgentArt)
#include "tst_agent_art.moc"
