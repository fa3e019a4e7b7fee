#pragma once

// The smallest and the largest portrait screens every layout must read well on, for
// parameterised layout tests, and their names ("360x640").

#include <gtest/gtest.h>

#include <string>

#include <glm/vec2.hpp>

namespace Vexa::test {

inline auto PortraitScreens() {
    return ::testing::Values(glm::ivec2(360, 640), glm::ivec2(1440, 2560));
}

inline std::string PortraitScreenName(const ::testing::TestParamInfo<glm::ivec2>& info) {
    return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
}

} // namespace Vexa::test
