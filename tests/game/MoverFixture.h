#pragma once

// A test world with a level of one section whose playable rectangle is 9 wide and 16 high
// (x from −4.5 to 4.5, y from the progress up), held still unless asked to scroll.

#include <gtest/gtest.h>

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelSectionInfo.h"
#include "tests/support/TestWorld.h"

namespace Vexa::test {

inline void ExpectVecNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class MoverFixture : public ::testing::Test {
protected:
    LevelInfo& MakeLevel(bool scrolling = false) {
        engine::GameObject* section = tw->CreateGameObject("Section");
        section->SetActive(false);
        auto* info = section->AddComponent<LevelSectionInfo>();
        info->height = 1000;
        info->playableWidth = 9;
        info->playableHeight = 16;
        info->levelProgressSpeed = info->levelProgressSpeed_1 = info->levelProgressSpeed_2 =
            info->levelProgressSpeed_3 = 2;
        section->SetActive(true);
        LevelInfo& level = *LevelInfo::Find();
        if (!scrolling)
            level.PauseProgressByUI(tw->CreateGameObject("Hold"));
        return level;
    }

    engine::GameObject* Object(const std::string& name, glm::vec3 at = glm::vec3(0.0f)) {
        engine::GameObject* object = tw->CreateGameObject(name);
        object->transform().SetPosition(at);
        return object;
    }

    engine::test::TestWorld tw;
};

} // namespace Vexa::test
