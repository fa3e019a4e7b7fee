#pragma once

#include <string_view>

namespace engine {

// A component whose float properties an Animator track may drive ("color.a",
// "material.opacity", ...). The animator offers each value to every IAnimatable component of
// the track's target, in component order, once per frame in which the pose changes.
class IAnimatable {
public:
    // True when this component has the property and took the value.
    virtual bool SetAnimatedFloat(std::string_view property, float value) = 0;

protected:
    ~IAnimatable() = default;
};

} // namespace engine
