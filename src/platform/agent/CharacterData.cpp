/*
 * Reads a character folder's character.json and animations.json into a CharacterData, and turns
 * its animation sections into poses. load checks the canvas and builds the part name index before
 * it resolves parents. It then checks each part's SVG art, refuses parent cycles, reads the mouth,
 * lids, pupils and breath settings, and last reads every animation section through
 * CharacterFileReader, whose first error ends loading. evaluate samples each keyed property with
 * sample and each state track with sampleState, starting from the rest pose or, for hold and
 * return sections, from a held pose. loadShared keeps loaded characters in a weak cache keyed by
 * the absolute folder path.
 */
#include "CharacterData.h"

#include "platform/files/ProgramFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSvgRenderer>
#include <cmath>

namespace {

// The order matches PoseProp, so the index propIndex finds for a JSON key is the same index
// propRef switches on.
const char *const PropNames[PropCount] = {"r", "x", "y", "sx", "sy", "o"};

// Case-sensitive linear search over the six names; anything else gives -1, which callers treat as
// an unknown property.
int propIndex(const QString &name)
{
    for (int i = 0; i < PropCount; ++i)
        if (name == QLatin1String(PropNames[i]))
            return i;
    return -1;
}

// Gives a writable reference to one float of a part pose; any index other than R, X, Y, SX or SY
// lands on opacity.
float &propRef(PartPose &p, int prop)
{
    switch (prop) {
    case PropR:
        return p.r;
    case PropX:
        return p.x;
    case PropY:
        return p.y;
    case PropSX:
        return p.sx;
    case PropSY:
        return p.sy;
    default:
        return p.o;
    }
}

// The const_cast only reuses propRef's switch; the float is returned by value and never written
// through.
float propValue(const PartPose &p, int prop)
{
    return propRef(const_cast<PartPose &>(p), prop);
}

// Maps a linear fraction t in 0..1 to an eased one; unknown values use InOut, the smoothstep
// 3t²−2t³. At t = 0.5: Linear and InOut give 0.5, Out 0.75, In 0.25, Step 0.
double eased(double t, quint8 ease)
{
    switch (Ease(ease)) {
    case Ease::Linear:
        return t;
    case Ease::Out:
        return 1.0 - (1.0 - t) * (1.0 - t);
    case Ease::In:
        return t * t;
    case Ease::Step:
        return t >= 1.0 ? 1.0 : 0.0;
    case Ease::InOut:
    default:
        return t * t * (3.0 - 2.0 * t);
    }
}

// The value of a key track at a frame; before the first key it starts from `start`
// (at frame 0), after the last it holds; `end` (if set) is reached at `endFrame`.
float sample(const KeyTrack &k, double frame, float start, const float *end = nullptr,
             double endFrame = 0)
{
    const int n = int(k.frames.size());
    // Virtual keys: an implicit one at frame 0 and, for returns, one at the end.
    const bool lead = n == 0 || k.frames.first() > 0;
    // The tail key is added only when an end value is given and the last real key lies before
    // endFrame, so a keyed prop in a return section still arrives at rest on the section's last
    // frame.
    const bool tail = end && (n == 0 || k.frames.last() < endFrame);
    // Example: real keys at frames 5 and 10 with an end at 20 give lead and tail, total 4, on
    // frames 0, 5, 10 and 20.
    const int total = n + (lead ? 1 : 0) + (tail ? 1 : 0);
    auto keyFrame = [&](int i) -> double {
        if (lead && i == 0)
            return 0.0;
        const int j = i - (lead ? 1 : 0);
        return j < n ? k.frames.at(j) : endFrame;
    };
    auto keyValue = [&](int i) -> float {
        if (lead && i == 0)
            return start;
        const int j = i - (lead ? 1 : 0);
        return j < n ? k.values.at(j) : *end;
    };
    auto keyEase = [&](int i) -> quint8 {
        const int j = i - (lead ? 1 : 0);
        // Virtual keys store no ease: index 0 only ever starts a stretch, and the stretch into the
        // tail key uses InOut.
        return (j >= 0 && j < n) ? k.ease.at(j) : quint8(Ease::InOut);
    };
    // At or before the first key, including negative frames, the first value holds.
    if (frame <= keyFrame(0))
        return keyValue(0);
    // Finds the first key at or after frame and interpolates from the key before it, with the ease
    // stored on the later key. Example: keys (0, 0) and (10, 100) with Linear ease give 50 at
    // frame 5 (t = 0.5).
    for (int i = 1; i < total; ++i) {
        const double fi = keyFrame(i);
        if (frame <= fi) {
            const double f0 = keyFrame(i - 1);
            // Two keys on the same frame give t = 1, a jump straight to the later value with no
            // division by zero.
            const double t = fi > f0 ? (frame - f0) / (fi - f0) : 1.0;
            const float a = keyValue(i - 1);
            return float(a + (keyValue(i) - a) * eased(t, keyEase(i)));
        }
    }
    // Past the last key, real or tail, its value holds.
    return keyValue(total - 1);
}

// Keeps the last state key whose frame has been reached; the 1e-6 slack lets a frame a hair short
// of an integer key still count. The loop stops at the first later key, so it assumes keys are
// listed by ascending frame.
int sampleState(const StateTrack &s, double frame, int start)
{
    int state = start;
    for (int i = 0; i < s.frames.size(); ++i) {
        if (s.frames.at(i) <= frame + 1e-6)
            state = s.states.at(i);
        else
            break;
    }
    return state;
}

// Parses animation sections and keeps only the first failure message, so the caller can stop at
// the first false and report error.
class CharacterFileReader
{
public:
    QString error;

    // Records why only when nothing failed before, and returns false so a check can end with
    // return fail(...).
    bool fail(const QString &why)
    {
        if (error.isEmpty())
            error = why;
        return false;
    }

    // Fills one section from its JSON object. Each track must name a known part and property; each
    // key is [frame, value, ease?], with frames never decreasing and never past the section's
    // length.
    bool readSection(const QJsonObject &o, const CharacterData &data, AnimSection &s,
                     const QString &where)
    {
        // present is what makes AnimationDef::holds true when a hold or return section appears in
        // the file.
        s.present = true;
        // A missing or non-integer frames reads as 0, which fails the range check.
        s.frames = o.value(QLatin1String("frames")).toInt(0);
        if (s.frames < 1 || s.frames > 3000)
            return fail(where + QStringLiteral(": frames must be 1..3000"));
        const QJsonObject tracks = o.value(QLatin1String("tracks")).toObject();
        for (auto it = tracks.begin(); it != tracks.end(); ++it) {
            const int part = data.partIndex(it.key());
            if (part < 0)
                return fail(where + QStringLiteral(": unknown part ") + it.key());
            auto &trackSet = s.tracks[part];
            const QJsonObject props = it.value().toObject();
            for (auto p = props.begin(); p != props.end(); ++p) {
                const int prop = propIndex(p.key());
                if (prop < 0)
                    return fail(where + QStringLiteral(": unknown property ") + p.key());
                KeyTrack &k = trackSet[prop];
                // Starting at -1 lets the first key sit on frame 0; equal frames are allowed and
                // give an instant jump in sample.
                double last = -1;
                for (const QJsonValue &v : p.value().toArray()) {
                    const QJsonArray key = v.toArray();
                    if (key.size() < 2 || !key.at(0).isDouble() || !key.at(1).isDouble())
                        return fail(where + QStringLiteral(": bad key in ") + it.key());
                    const double f = key.at(0).toDouble();
                    const double value = key.at(1).toDouble();
                    // One message covers three cases: a frame before the previous key, a frame
                    // past the section's end, and a value that is NaN or infinite.
                    if (f < last || f > s.frames || !std::isfinite(value))
                        return fail(where + QStringLiteral(": keys out of order in ") + it.key());
                    last = f;
                    k.frames.append(float(f));
                    k.values.append(float(value));
                    // A key without a third entry eases InOut (1); any ease is clamped to 0..4,
                    // the range of Ease, so 7 becomes Step.
                    k.ease.append(quint8(qBound(0, key.size() > 2 ? key.at(2).toInt(1) : 1, 4)));
                }
            }
        }
        // State keys give the state by its name in the part's stateNames, and their frames are
        // read as integers.
        const QJsonObject states = o.value(QLatin1String("states")).toObject();
        for (auto it = states.begin(); it != states.end(); ++it) {
            const int part = data.partIndex(it.key());
            if (part < 0)
                return fail(where + QStringLiteral(": unknown part ") + it.key());
            StateTrack &t = s.states[part];
            for (const QJsonValue &v : it.value().toArray()) {
                const QJsonArray key = v.toArray();
                const int state = data.stateIndex(part, key.at(1).toString());
                if (key.size() < 2 || state < 0)
                    return fail(where + QStringLiteral(": unknown state of ") + it.key());
                t.frames.append(key.at(0).toInt());
                t.states.append(state);
            }
        }
        return true;
    }
};

// Reads the whole file up to ProgramFile::kMaxPictureBytes. A read or parse failure writes *error
// and returns an empty object; load also treats a file whose top object is empty as unusable.
QJsonObject readJson(const QString &path, QString *error)
{
    // The character's files are the program's own: never waited on when one is a FIFO.
    QByteArray bytes;
    if (!ProgramFile::read(path, &bytes, ProgramFile::kMaxPictureBytes)) {
        *error = QDir::toNativeSeparators(path) + QStringLiteral(" cannot be read");
        return {};
    }
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        *error = path + QStringLiteral(": ") + pe.errorString();
        return {};
    }
    return doc.object();
}

// Only a two-element array counts; any other length gives the whole fallback, and an element that
// is not a number falls back for that coordinate alone.
QPointF readPoint(const QJsonValue &v, QPointF fallback)
{
    const QJsonArray a = v.toArray();
    if (a.size() != 2)
        return fallback;
    return {a.at(0).toDouble(fallback.x()), a.at(1).toDouble(fallback.y())};
}

} // namespace

// An out-of-range part, including -1 from an unknown part name, gives -1, as does a state name the
// part lacks.
int CharacterData::stateIndex(int part, const QString &state) const
{
    if (part < 0 || part >= parts.size())
        return -1;
    return int(parts.at(part).stateNames.indexOf(state));
}

// load stores names lower-cased, so "Wave" and "wave" find the same animation.
const AnimationDef *CharacterData::animation(const QString &name) const
{
    auto it = m_animations.constFind(name.toLower());
    return it == m_animations.cend() ? nullptr : &it.value();
}

// Built by load from each part's rest values, one entry per part in drawing order.
Pose CharacterData::restPose() const
{
    return m_rest;
}

// Starts from a base pose and overwrites only what the chosen section keys. Main always starts
// from rest; Hold and Return start from held when it is given. In a Return, each keyed prop runs
// from its base value to its rest value at the section's last frame, and the unkeyed props are
// blended in the block below.
void CharacterData::evaluate(const AnimationDef &a, Which which, double frame, Pose &out,
                             const Pose *held) const
{
    const Pose &rest = m_rest;
    const AnimSection &s = which == Main ? a.main : which == Hold ? a.hold : a.ret;
    const Pose &base = (which != Main && held) ? *held : rest;
    out = base;
    for (auto it = s.tracks.cbegin(); it != s.tracks.cend(); ++it) {
        const int part = it.key();
        for (int prop = 0; prop < PropCount; ++prop) {
            const KeyTrack &k = it.value()[prop];
            if (k.isEmpty())
                continue;
            // The base value is used before a track's first key, so a track whose first key is at
            // frame 10 eases in from where the base pose had that prop.
            const float start = propValue(base.at(part), prop);
            if (which == Return) {
                const float end = propValue(rest.at(part), prop);
                propRef(out[part], prop) = sample(k, frame, start, &end, s.frames);
            } else {
                propRef(out[part], prop) = sample(k, frame, start);
            }
        }
    }
    // Unkeyed props ease with InOut over the whole section. Example: with 20 frames, frame 10
    // gives t = 0.5 and e = 0.5, so x held at 40 with rest 0 is at 20. A part without a state
    // track takes its rest state once half the section has passed.
    if (which == Return) {
        // Whatever the section does not move goes back to rest on its own.
        const double t = s.frames > 0 ? qBound(0.0, frame / s.frames, 1.0) : 1.0;
        const double e = eased(t, quint8(Ease::InOut));
        for (int part = 0; part < out.size(); ++part) {
            const auto tracks = s.tracks.constFind(part);
            for (int prop = 0; prop < PropCount; ++prop) {
                if (tracks != s.tracks.cend() && !tracks.value()[prop].isEmpty())
                    continue;
                const float from = propValue(base.at(part), prop);
                const float to = propValue(rest.at(part), prop);
                propRef(out[part], prop) = float(from + (to - from) * e);
            }
            if (!s.states.contains(part) && t >= 0.5)
                out[part].state = rest.at(part).state;
        }
    }
    // State tracks run last, so they override the half-way switch to rest; each starts from the
    // base pose's state for its part.
    for (auto it = s.states.cbegin(); it != s.states.cend(); ++it)
        out[it.key()].state = sampleState(it.value(), frame, base.at(it.key()).state);
}

Pose blendPoses(const Pose &a, const Pose &b, double t)
{
    if (a.size() != b.size())
        return b;
    Pose out = b;
    const float u = float(qBound(0.0, t, 1.0));
    for (int i = 0; i < out.size(); ++i) {
        for (int prop = 0; prop < PropCount; ++prop) {
            const float va = propValue(a.at(i), prop);
            const float vb = propValue(b.at(i), prop);
            propRef(out[i], prop) = va + (vb - va) * u;
        }
        out[i].state = u < 0.5f ? a.at(i).state : b.at(i).state;
    }
    return out;
}

// Every failure writes its reason to *error, or to a local string when error is null, and returns
// nullptr, so no half-built character is handed out.
std::shared_ptr<const CharacterData> CharacterData::load(const QString &folder, QString *error)
{
    QString err;
    QString *e = error ? error : &err;
    const QDir dir(folder);
    const QJsonObject c = readJson(dir.filePath(QStringLiteral("character.json")), e);
    if (c.isEmpty())
        return nullptr;
    auto data = std::make_shared<CharacterData>();
    data->folder = dir.absolutePath();
    // Without a "name", the last component of the folder path names the character.
    data->name = c.value(QLatin1String("name")).toString(QFileInfo(folder).fileName());
    // The canvas is read as a point and turned into a size; either side outside 8..4000 refuses
    // the character.
    const QPointF canvas = readPoint(c.value(QLatin1String("canvas")), {200, 200});
    data->canvas = QSizeF(canvas.x(), canvas.y());
    if (data->canvas.width() < 8 || data->canvas.height() < 8 || data->canvas.width() > 4000 ||
        data->canvas.height() > 4000) {
        *e = QStringLiteral("bad canvas");
        return nullptr;
    }
    // fps is clamped to 1..120 with 30 as default; voice pitch and stretch are taken as given.
    data->fps = qBound(1, c.value(QLatin1String("fps")).toInt(30), 120);
    const QJsonObject voice = c.value(QLatin1String("voice")).toObject();
    data->voiceName = voice.value(QLatin1String("name")).toString(QStringLiteral("awb"));
    data->voicePitch = voice.value(QLatin1String("pitch")).toDouble(1.0);
    data->voiceStretch = voice.value(QLatin1String("stretch")).toDouble(1.0);
    data->home = readPoint(c.value(QLatin1String("home")), {0.6, 0.4});

    // Parts: names first, so that parents may be named in any order.
    const QJsonArray parts = c.value(QLatin1String("parts")).toArray();
    if (parts.isEmpty()) {
        *e = QStringLiteral("no parts");
        return nullptr;
    }
    // Positions in the array are part indices and also drawing order; names must be non-empty and
    // unique.
    for (int i = 0; i < parts.size(); ++i) {
        const QString name = parts.at(i).toObject().value(QLatin1String("name")).toString();
        if (name.isEmpty() || data->m_partIndex.contains(name)) {
            *e = QStringLiteral("part without a name, or named twice: ") + name;
            return nullptr;
        }
        data->m_partIndex.insert(name, i);
    }
    for (int i = 0; i < parts.size(); ++i) {
        const QJsonObject p = parts.at(i).toObject();
        PartDef def;
        def.name = p.value(QLatin1String("name")).toString();
        const QString parent = p.value(QLatin1String("parent")).toString();
        if (!parent.isEmpty()) {
            // A parent must be some other listed part: an unknown name (-1) and a part naming
            // itself are refused here, and longer cycles are refused after all parts are read.
            def.parent = data->m_partIndex.value(parent, -1);
            if (def.parent < 0 || def.parent == i) {
                *e = QStringLiteral("bad parent of ") + def.name;
                return nullptr;
            }
        }
        def.pivot = readPoint(p.value(QLatin1String("pivot")), {});
        // Appends a name and a path in step, so stateNames and stateFiles always share indices; an
        // empty file gives a state that draws nothing.
        auto addState = [&](const QString &state, const QString &file) -> bool {
            def.stateNames << state;
            if (file.isEmpty()) {
                def.stateFiles << QString();
                return true;
            }
            const QString path = dir.filePath(file);
            // Art stays inside the character's folder.
            if (!QFileInfo(path).canonicalFilePath().startsWith(dir.canonicalPath() +
                                                                QLatin1Char('/')) ||
                !QFileInfo::exists(path)) {
                *e = QStringLiteral("missing art ") + file;
                return false;
            }
            // Damaged art (cut short, not SVG at all) is found now rather than as a part
            // that silently fails to draw later.
            QByteArray svg;
            if (!ProgramFile::read(path, &svg, ProgramFile::kMaxPictureBytes) ||
                !QSvgRenderer(svg).isValid()) {
                *e = QStringLiteral("damaged art ") + file;
                return false;
            }
            // Kept by the path it was found by: a canonical path names a folder on the way by
            // its text, which is another name when that folder's name is not valid text.
            def.stateFiles << QDir::cleanPath(path);
            return true;
        };
        if (p.contains(QLatin1String("states"))) {
            const QJsonObject states = p.value(QLatin1String("states")).toObject();
            // Keep the order the file gives (QJsonObject sorts keys): "order" if present.
            QStringList order;
            for (const QJsonValue &v : p.value(QLatin1String("order")).toArray())
                order << v.toString();
            // Without "order", states come in QJsonObject's sorted key order. A name in "order"
            // that "states" lacks gets an empty file and draws nothing.
            if (order.isEmpty())
                order = states.keys();
            for (const QString &state : order)
                if (!addState(state, states.value(state).toString()))
                    return nullptr;
        } else if (!addState(QStringLiteral("default"),
                             p.value(QLatin1String("file")).toString())) {
            return nullptr;
        }
        const QString state = p.value(QLatin1String("state")).toString();
        // With no "state" the part rests in state 0, the first state added; an unknown name gives
        // -1 and is refused.
        def.rest.state = state.isEmpty() ? 0 : int(def.stateNames.indexOf(state));
        if (def.rest.state < 0) {
            *e = QStringLiteral("unknown state ") + state;
            return nullptr;
        }
        // Missing values default to no rotation or offset, scale 1 and full opacity.
        def.rest.r = float(p.value(QLatin1String("r")).toDouble(0));
        def.rest.x = float(p.value(QLatin1String("x")).toDouble(0));
        def.rest.y = float(p.value(QLatin1String("y")).toDouble(0));
        def.rest.sx = float(p.value(QLatin1String("sx")).toDouble(1));
        def.rest.sy = float(p.value(QLatin1String("sy")).toDouble(1));
        def.rest.o = float(p.value(QLatin1String("o")).toDouble(1));
        data->parts.append(def);
    }
    data->m_rest.resize(data->parts.size());
    for (int i = 0; i < data->parts.size(); ++i)
        data->m_rest[i] = data->parts.at(i).rest;
    // No part may be its own ancestor.
    for (int i = 0; i < data->parts.size(); ++i) {
        int p = data->parts.at(i).parent;
        for (int depth = 0; p >= 0; ++depth, p = data->parts.at(p).parent)
            if (depth > data->parts.size()) {
                *e = QStringLiteral("parts hang in a circle");
                return nullptr;
            }
    }

    // The mouth and lids parts may be missing or unknown, leaving -1, and stateIndex then gives -1
    // for every state. Rest states keep -1 entries for unknown names, while speak and blink states
    // drop them.
    const QJsonObject mouth = c.value(QLatin1String("mouth")).toObject();
    data->mouthPart = data->partIndex(mouth.value(QLatin1String("part")).toString());
    for (const QJsonValue &v : mouth.value(QLatin1String("rest")).toArray())
        data->mouthRestStates << data->stateIndex(data->mouthPart, v.toString());
    for (const QJsonValue &v : mouth.value(QLatin1String("speak")).toArray()) {
        const int s = data->stateIndex(data->mouthPart, v.toString());
        if (s >= 0)
            data->mouthSpeakStates << s;
    }
    const QJsonObject lids = c.value(QLatin1String("lids")).toObject();
    data->lidsPart = data->partIndex(lids.value(QLatin1String("part")).toString());
    // qMax turns an unknown open state into state 0.
    data->lidsOpenState =
        qMax(0, data->stateIndex(data->lidsPart, lids.value(QLatin1String("open")).toString()));
    for (const QJsonValue &v : lids.value(QLatin1String("blink")).toArray()) {
        const int s = data->stateIndex(data->lidsPart, v.toString());
        if (s >= 0)
            data->blinkStates << s;
    }
    data->pupilsPart = data->partIndex(c.value(QLatin1String("pupils")).toString());
    const QJsonObject breath = c.value(QLatin1String("breath")).toObject();
    // Unknown parts and properties are skipped without error; properties not listed get an amount
    // of 0.
    for (auto it = breath.begin(); it != breath.end(); ++it) {
        const int part = data->partIndex(it.key());
        if (part < 0)
            continue;
        std::array<float, PropCount> amount{};
        const QJsonObject props = it.value().toObject();
        for (auto p = props.begin(); p != props.end(); ++p)
            if (propIndex(p.key()) >= 0)
                amount[propIndex(p.key())] = float(p.value().toDouble());
        data->breath.append({part, amount});
    }

    // Animations are read only once the rig is complete, since sections resolve part and state
    // names through data.
    const QJsonObject anims = readJson(dir.filePath(QStringLiteral("animations.json")), e);
    if (anims.isEmpty())
        return nullptr;
    CharacterFileReader reader;
    const QJsonObject list = anims.value(QLatin1String("animations")).toObject();
    QStringList order;
    for (const QJsonValue &v : anims.value(QLatin1String("order")).toArray())
        order << v.toString();
    // Without "order", animations come in sorted key order. A name in "order" with no entry reads
    // as an empty section and fails its frames check.
    if (order.isEmpty())
        order = list.keys();
    for (const QString &name : order) {
        const QJsonObject o = list.value(name).toObject();
        AnimationDef a;
        a.name = name;
        // A failing section stops the loop, and the check after it turns that into a failed load.
        if (!reader.readSection(o, *data, a.main, name))
            break;
        if (o.contains(QLatin1String("hold")) &&
            !reader.readSection(o.value(QLatin1String("hold")).toObject(), *data, a.hold,
                                name + QStringLiteral(" hold")))
            break;
        if (o.contains(QLatin1String("return")) &&
            !reader.readSection(o.value(QLatin1String("return")).toObject(), *data, a.ret,
                                name + QStringLiteral(" return")))
            break;
        a.pose = o.value(QLatin1String("pose")).toString();
        a.from = o.value(QLatin1String("from")).toString();
        a.autoReturn = o.value(QLatin1String("autoReturn")).toBool(false);
        // Stored under the lower-case name that animation() looks up; m_animationOrder keeps the
        // name as the file gives it.
        data->m_animations.insert(name.toLower(), a);
        data->m_animationOrder << name;
    }
    if (!reader.error.isEmpty()) {
        *e = reader.error;
        return nullptr;
    }
    return data;
}

// The cache holds weak pointers, so a character is freed once no caller holds it, and the next
// call reads the folder again. The mutex stays held through load, so two threads asking for one
// folder read it once. Failed loads are not cached.
std::shared_ptr<const CharacterData> CharacterData::loadShared(const QString &folder,
                                                               QString *error)
{
    static QMutex mutex;
    static QHash<QString, std::weak_ptr<const CharacterData>> cache;
    const QString key = QFileInfo(folder).absoluteFilePath();
    QMutexLocker lock(&mutex);
    if (auto existing = cache.value(key).lock())
        return existing;
    auto data = load(folder, error);
    if (data)
        cache.insert(key, data);
    return data;
}
