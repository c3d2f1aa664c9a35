#pragma once

// A character as its files describe it: the rig (SVG parts hung on pivots, drawn back to
// front), the animations (keyframed part transforms and part states at a fixed frame
// rate), its voice and a few facts the engine needs (which part is the mouth, where it
// first stands). Loaded once per folder and shared by every control that loads it.
//
// character.json
//   { "name", "canvas": [w, h], "fps", "voice": {"name", "pitch", "stretch"},
//     "home": [fx, fy] (first place, as fractions of the stage),
//     "mouth": {"part", "rest": [states that count as a closed mouth], "speak": [3 states]},
//     "lids": {"part", "open", "blink": [states]}, "breath": {"part": {"prop": amount}},
//     "parts": [ {"name", "parent", "pivot": [x, y], "file" | "states": {name: file},
//                 "state", "r", "x", "y", "sx", "sy", "o"} ... ] }       (back to front)
// animations.json
//   { "animations": { "Name": { "frames", "tracks": {part: {prop: [[frame, value, ease]]}},
//                               "states": {part: [[frame, state]]},
//                               "hold": {section}, "return": {section},
//                               "pose": tag, "from": tag, "autoReturn": bool } } }
// A prop without a key at frame 0 starts from its rest value; after its last key it keeps
// that value. In a return section every prop goes from where the animation left it back
// to rest, unless the section keys it.

#include <QHash>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <memory>

struct PartPose
{
    float r = 0, x = 0, y = 0, sx = 1, sy = 1, o = 1;
    int state = 0;
};
using Pose = QVector<PartPose>;

enum PoseProp { PropR, PropX, PropY, PropSX, PropSY, PropO, PropCount };

struct PartDef
{
    QString name;
    int parent = -1;
    QPointF pivot;
    QStringList stateNames; // state index -> name; a state without a file draws nothing
    QStringList stateFiles; // absolute paths, empty for "none"
    PartPose rest;
};

struct KeyTrack
{
    QVector<float> frames;
    QVector<float> values;
    QVector<quint8> ease; // the easing of the stretch that ends at this key
    bool isEmpty() const { return frames.isEmpty(); }
};

struct StateTrack
{
    QVector<int> frames;
    QVector<int> states;
};

struct AnimSection
{
    bool present = false;
    int frames = 0;
    QHash<int, std::array<KeyTrack, PropCount>> tracks; // by part
    QHash<int, StateTrack> states;
};

struct AnimationDef
{
    QString name;
    AnimSection main;
    AnimSection hold; // loops while the pose is held
    AnimSection ret;  // brings a held pose back to rest
    QString pose;     // the held pose this animation ends in
    QString from;     // the held pose this animation carries on from (no return first)
    bool autoReturn = false;
    bool holds() const { return ret.present || hold.present; }
};

enum class Ease : quint8 { Linear = 0, InOut = 1, Out = 2, In = 3, Step = 4 };

class CharacterData
{
public:
    // Reads a character folder; nullptr and a reason when it cannot be used.
    static std::shared_ptr<const CharacterData> load(const QString &folder, QString *error);
    // The same, shared: a folder already loaded is not read again.
    static std::shared_ptr<const CharacterData> loadShared(const QString &folder, QString *error);

    QString name;
    QString folder;
    QSizeF canvas{200, 200};
    int fps = 30;
    QString voiceName = QStringLiteral("awb");
    double voicePitch = 1.0;
    double voiceStretch = 1.0;
    QPointF home{0.6, 0.4};

    QVector<PartDef> parts;
    int mouthPart = -1;
    QVector<int> mouthRestStates;
    QVector<int> mouthSpeakStates; // from a little open to wide open
    int lidsPart = -1;
    int lidsOpenState = 0;
    QVector<int> blinkStates;
    QVector<QPair<int, std::array<float, PropCount>>> breath; // part, amount per prop
    int pupilsPart = -1;

    int partIndex(const QString &name) const { return m_partIndex.value(name, -1); }
    int stateIndex(int part, const QString &state) const;

    // Case-insensitive; nullptr when the character has no such animation.
    const AnimationDef *animation(const QString &name) const;
    QStringList animationNames() const { return m_animationOrder; }

    Pose restPose() const;
    // The pose at a frame of a section. held is where the main section left the rig (used
    // by hold and return sections).
    enum Which { Main, Hold, Return };
    void evaluate(const AnimationDef &a, Which which, double frame, Pose &out,
                  const Pose *held = nullptr) const;

private:
    QHash<QString, int> m_partIndex;
    QHash<QString, AnimationDef> m_animations; // by lower-case name
    QStringList m_animationOrder;
    Pose m_rest;
};

// Blends two poses: t = 0 gives a, t = 1 gives b; states switch half way.
Pose blendPoses(const Pose &a, const Pose &b, double t);
