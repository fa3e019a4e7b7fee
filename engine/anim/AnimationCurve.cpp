/*
 * Builds float curves from keys and evaluates them as cubic Hermite segments. Keys come from the
 * shape factories, from points, from AddKey or from JSON, and the search in Evaluate needs them in
 * increasing time order. Evaluate folds the time into the range of the keys by the wrap mode, then
 * finds the segment and blends its two values and slopes. Automatic slopes are computed by
 * SmoothTangents once the keys are in place, because they depend on the neighbours.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/data/JsonValue.h"
#include "engine/data/LoadContext.h"

namespace engine {

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::Smooth(const std::vector<glm::vec2>& points) {
    // The points are taken in the given order, so their x must already increase.
    std::vector<Keyframe> keys;
    std::vector<int> all;
    for (const glm::vec2& p : points) {
        all.push_back(static_cast<int>(keys.size()));
        keys.push_back({p.x, p.y, 0, 0});
    }
    AnimationCurve curve(std::move(keys));
    curve.SmoothTangents(all);
    return curve;
}

void AnimationCurve::SmoothTangents(const std::vector<int>& indices) {
    const int n = length();
    // Slope between two keys; 0 when the time does not increase, which then makes an inner key
    // flat.
    auto secant = [this](int a, int b) {
        const float dt = keys_[b].time - keys_[a].time;
        return dt > 0 ? (keys_[b].value - keys_[a].value) / dt : 0.0f;
    };
    for (int i : indices) {
        if (i < 0 || i >= n)
            continue;
        // An inner key keeps this 0 when the slopes on its two sides differ in sign or one is 0,
        // so a peak stays at its key's value.
        float tangent = 0;
        if (n == 1) {
            tangent = 0;
        } else if (i == 0) {
            tangent = secant(0, 1);
        } else if (i == n - 1) {
            tangent = secant(n - 2, n - 1);
        } else {
            const float left = secant(i - 1, i);
            const float right = secant(i, i + 1);
            if (left * right > 0) {
                // Fritsch–Carlson: the average slope, limited to three times the smaller secant,
                // keeps both neighbouring segments monotonic.
                tangent = (left + right) / 2;
                // Secants 1 and 9 average 5, but the limit is 3 * 1 = 3, so the tangent becomes 3.
                const float limit = 3 * std::min(std::fabs(left), std::fabs(right));
                if (std::fabs(tangent) > limit)
                    tangent = std::copysign(limit, tangent);
            }
        }
        keys_[i].inTangent = keys_[i].outTangent = tangent;
    }
}

void AnimationCurve::AddKey(const Keyframe& key) {
    // Finds the first key not earlier than the new one, which keeps the order. Only an exactly
    // equal time replaces a key, and the tangents of the neighbours stay as they were.
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time)
        *at = key;
    else
        keys_.insert(at, key);
}

// Needs at least one key. A time within the range, both ends included, is returned unchanged, so a
// looping curve still gives its last key's value at exactly the end.
float AnimationCurve::WrapTime(float time) const {
    const float start = keys_.front().time;
    const float end = keys_.back().time;
    const float span = end - start;
    const bool before = time < start;
    if (!before && time <= end)
        return time;
    const WrapMode mode = before ? preWrapMode : postWrapMode;
    if (mode == WrapMode::Clamp || span <= 0)
        return before ? start : end;
    if (mode == WrapMode::Loop) {
        // fmod keeps the sign of its dividend: with keys from 0 to 2, time -0.5 gives -0.5, which
        // the span lifts to 1.5.
        float u = std::fmod(time - start, span);
        if (u < 0)
            u += span;
        return start + u;
    }
    // One period is there and back. With keys from 0 to 2, time 3 gives u = 3, past the span, and
    // is mirrored to 4 - 3 = 1.
    float u = std::fmod(time - start, 2 * span);
    if (u < 0)
        u += 2 * span;
    return start + (u > span ? 2 * span - u : u);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty())
        return 0;
    if (keys_.size() == 1)
        return keys_.front().value;
    const float t = WrapTime(time);
    // The segment [k0, k1] with k0.time <= t < k1.time (the last segment at the end).
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                 [](float v, const Keyframe& k) { return v < k.time; });
    if (next == keys_.begin())
        return keys_.front().value;
    if (next == keys_.end())
        return keys_.back().value;
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    // Tested before the blend, where an infinite slope would give infinity or, times a zero
    // weight, NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent))
        return k0.value;
    // Above 0, because k1 is strictly later than t. The weights expect slopes per segment, so the
    // tangents, which are per unit of time, are multiplied by dt below.
    const float dt = k1.time - k0.time;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

namespace {

void ReadKeys(const nlohmann::json& value, AnimationCurve& out, LoadContext& ctx) {
    ExpectArray(value, ctx);
    std::vector<Keyframe> keys;
    std::vector<int> automatic;
    for (std::size_t i = 0; i < value.size(); ++i) {
        auto at = ctx.Push(i);
        const nlohmann::json& k = value[i];
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            ctx.Fail("expected a key [time, value] or [time, value, inTangent, outTangent]");
        float parts[4] = {0, 0, 0, 0};
        for (std::size_t p = 0; p < k.size(); ++p) {
            auto part = ctx.Push(p);
            ReadValue(k[p], parts[p], ctx);
        }
        if (!keys.empty() && parts[0] <= keys.back().time)
            ctx.Fail("key times must increase");
        if (k.size() == 2)
            automatic.push_back(static_cast<int>(keys.size()));
        keys.push_back({parts[0], parts[1], parts[2], parts[3]});
    }
    // The assignment below replaces the whole curve, wrap modes included, so those ReadValue has
    // already read are carried over.
    const WrapMode pre = out.preWrapMode;
    const WrapMode post = out.postWrapMode;
    out = AnimationCurve(std::move(keys));
    out.SmoothTangents(automatic);
    out.preWrapMode = pre;
    out.postWrapMode = post;
}

} // namespace

void ReadValue(const nlohmann::json& value, AnimationCurve& out, LoadContext& ctx) {
    // Starts from an empty curve so that neither old keys nor old wrap modes survive when the JSON
    // leaves them out.
    out = AnimationCurve();
    if (value.is_number()) {
        float constant = 0;
        ReadValue(value, constant, ctx);
        out = AnimationCurve({{0, constant, 0, 0}});
        return;
    }
    if (value.is_array()) {
        ReadKeys(value, out, ctx);
        return;
    }
    if (!value.is_object())
        FailType(value, "a number, a list of keys or {\"keys\": [...]}", ctx);
    RejectUnknownKeys(value, {"keys", "preWrap", "postWrap"}, ctx);
    ReadMember(value, "preWrap", out.preWrapMode, ctx);
    ReadMember(value, "postWrap", out.postWrapMode, ctx);
    const auto keys = value.find("keys");
    if (keys == value.end())
        ctx.Fail("missing \"keys\"");
    auto at = ctx.Push("keys");
    ReadKeys(*keys, out, ctx);
}

} // namespace engine
