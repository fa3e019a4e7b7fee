#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/log/EnumNames.h"

namespace engine {

class LoadContext;
class RefRemapper;

// One key of a curve: the value at `time` and the slopes (value per unit of time) arriving at it
// and leaving it. An infinite slope on either side of a segment holds the first key's value
// until the next key (a step).
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

// What a curve does before its first key and after its last.
enum class WrapMode { Clamp, Loop, PingPong };
ENGINE_ENUM_NAMES(WrapMode, Clamp, Loop, PingPong);

// A piecewise cubic Hermite curve through its keys, sorted by time.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys must be in increasing time order.
    explicit AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {}

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1), flat at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
    // Through the points with tangents chosen so the curve never overshoots them: a key that is
    // a local extreme is flat, end keys take the slope towards their neighbour, and other keys
    // the averaged slope limited to keep each segment monotonic.
    static AnimationCurve Smooth(const std::vector<glm::vec2>& points);

    // 0 without keys; the only key's value with one.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    // Inserts in time order; a key at an existing time replaces it.
    void AddKey(const Keyframe& key);
    // Recomputes the tangents of the keys listed in `indices` as Smooth does.
    void SmoothTangents(const std::vector<int>& indices);

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    float WrapTime(float time) const;

    std::vector<Keyframe> keys_;
};

// A number (a constant), a list of keys, or an object with "keys" and optional "preWrap" and
// "postWrap" (Clamp, Loop, PingPong). A key is [time, value] (tangents chosen as Smooth does)
// or [time, value, inTangent, outTangent]; times must increase.
void ReadValue(const nlohmann::json& value, AnimationCurve& out, LoadContext& ctx);
inline void RemapValue(AnimationCurve&, const RefRemapper&) {}

} // namespace engine
