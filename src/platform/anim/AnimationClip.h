#pragma once
// A clip of keyframed tracks over time, played by an Animator state. Tracks drive the local
// position or scale of the animator's object (or a child named by path), a float through a
// setter (a canvas group's alpha), or the picked sprite through a setter taking its path.

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace qz {

enum class Interpolation {
    Linear, // straight between neighbouring keys
    Step,   // holds each key's value until the next key
};

enum class TransformProperty { LocalPosition, LocalScale };

struct Vec3Key {
    float time; // s from the clip's start
    glm::vec3 value;
};

struct FloatKey {
    float time; // s
    float value;
};

struct SpriteKey {
    float time;         // s
    std::string sprite; // resource path, "Bg/1"
};

struct TransformTrack {
    std::string path; // child of the animator's object, names joined by "/"; "" is the object itself
    TransformProperty property = TransformProperty::LocalPosition;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Vec3Key> keys; // in time order
};

struct FloatTrack {
    std::function<void(float)> set;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<FloatKey> keys; // in time order
};

// Always stepped: a sprite is picked, never blended.
struct SpriteTrack {
    std::function<void(const std::string&)> set;
    std::vector<SpriteKey> keys; // in time order
};

struct AnimationClip {
    float length = 0;  // s; 0 is a still pose (or nothing, without tracks)
    bool loop = false; // repeats; otherwise holds its last frame
    std::vector<TransformTrack> transforms;
    std::vector<FloatTrack> floats;
    std::vector<SpriteTrack> sprites;
};

// Values of a track at `t` seconds (clamped to the keys). A track without keys is never sampled.
glm::vec3 Sample(const TransformTrack& track, float t);
float Sample(const FloatTrack& track, float t);
const std::string& Sample(const SpriteTrack& track, float t);

} // namespace qz
