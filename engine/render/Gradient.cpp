/*
 * Evaluates a piecewise-linear colour ramp and reads one from JSON. SetKeys puts the keys in time
 * order, and Evaluate relies on that order for its end checks and binary search, so the list
 * constructor and the JSON reader both hand their keys to SetKeys.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

#include "engine/data/JsonValue.h"

namespace engine {

Gradient::Gradient(std::initializer_list<GradientKey> keys) {
    SetKeys(keys);
}

void Gradient::SetKeys(std::vector<GradientKey> keys) {
    // A stable sort keeps keys that share a time in the order given. Two keys at 0.5 make a hard
    // step: the first ends the ramp before it, the second starts the ramp after it.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

Color Gradient::Evaluate(float t) const {
    if (keys_.empty())
        return Color::white;
    if (t <= keys_.front().time)
        return keys_.front().color;
    if (t >= keys_.back().time)
        return keys_.back().color;
    // A numeric t gets here only strictly between the first and last times, so `next` is neither
    // begin() nor end() and `next - 1` exists. With keys at 0, 0.5 and 1, t = 0.75 finds the key
    // at 1 and blends halfway from the one at 0.5.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                       [](float v, const GradientKey& k) { return v < k.time; });
    const GradientKey& b = *next;
    const GradientKey& a = *(next - 1);
    const float span = b.time - a.time;
    return span > 0.0f ? Color::LerpUnclamped(a.color, b.color, (t - a.time) / span) : b.color;
}

void ReadValue(const nlohmann::json& value, Gradient& out, LoadContext& ctx) {
    // The first element tells a colour such as [1, 0, 0, 1] from a list of keys. An empty array
    // counts as a list and gives a gradient without keys.
    if (value.is_string() || (value.is_array() && !value.empty() && value.front().is_number())) {
        Color constant;
        ReadValue(value, constant, ctx);
        out = Gradient(constant);
        return;
    }
    ExpectArray(value, ctx);
    std::vector<GradientKey> keys(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        auto at = ctx.Push(i);
        const nlohmann::json& key = value[i];
        ExpectObject(key, ctx);
        RejectUnknownKeys(key, {"time", "color"}, ctx);
        if (!ReadMember(key, "time", keys[i].time, ctx) ||
            !ReadMember(key, "color", keys[i].color, ctx))
            ctx.Fail("a gradient key needs \"time\" and \"color\"");
    }
    out.SetKeys(std::move(keys));
}

} // namespace engine
