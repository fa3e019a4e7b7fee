#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

class LoadContext;

struct GradientKey {
    float time = 0.0f;
    Color color = Color::white;
    friend bool operator==(const GradientKey&, const GradientKey&) = default;
};

// Colour over a normalised time 0..1, linear between keys, held flat beyond the end keys.
// Without keys it reads white.
//
// JSON: a colour (constant), or [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, ...}].
class Gradient {
public:
    Gradient() = default;
    explicit Gradient(const Color& constant) : keys_{{0.0f, constant}} {}
    Gradient(std::initializer_list<GradientKey> keys);

    Color Evaluate(float t) const;
    const std::vector<GradientKey>& keys() const { return keys_; }
    // Sorts the keys by time.
    void SetKeys(std::vector<GradientKey> keys);

    friend bool operator==(const Gradient&, const Gradient&) = default;

private:
    std::vector<GradientKey> keys_;
};

void ReadValue(const nlohmann::json& value, Gradient& out, LoadContext& ctx);

} // namespace engine
