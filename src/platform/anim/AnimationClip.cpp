/*
 * Reads a track's value at a given time by finding the last key reached and, for linear tracks,
 * blending toward the next one.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cassert>

namespace qz {
namespace {

// Index of the last key at or before `t` (0 before the first key).
template <class Key> size_t KeyAt(const std::vector<Key>& keys, float t) {
    // Finds the first key later than `t` and steps back one. With keys at 0, 1 and 2, t = 1 gives
    // index 1. The binary search relies on keys in time order.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    return it == keys.begin() ? 0 : size_t(it - keys.begin()) - 1;
}

template <class Key, class T> T Interpolate(const std::vector<Key>& keys, Interpolation mode, float t) {
    assert(!keys.empty() && "a track without keys has no value");
    size_t i = KeyAt(keys, t);
    // Past the last key or before the first there is no pair to blend, so the end key's value
    // holds.
    if (mode == Interpolation::Step || i + 1 >= keys.size() || t <= keys[i].time) return keys[i].value;
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    float span = b.time - a.time;
    // From 0 at 1 s to 10 at 3 s, t = 1.5 gives k = 0.25 and the value 2.5.
    float k = span > 0 ? (t - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * k;
}

} // namespace

glm::vec3 Sample(const TransformTrack& track, float t) {
    return Interpolate<Vec3Key, glm::vec3>(track.keys, track.interpolation, t);
}

float Sample(const FloatTrack& track, float t) {
    return Interpolate<FloatKey, float>(track.keys, track.interpolation, t);
}

// Returns a reference into the track, valid only while its keys stay unchanged.
const std::string& Sample(const SpriteTrack& track, float t) {
    assert(!track.keys.empty() && "a track without keys has no value");
    return track.keys[KeyAt(track.keys, t)].sprite;
}

} // namespace qz
