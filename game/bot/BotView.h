#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace Vexa {

// One thing on screen as the pilot sees it: a box around its collider, in view coordinates
// (origin at the bottom left of the play area, so that the scrolling drops out), and how fast it
// moved since the last look.
struct SeenThing {
    glm::vec2 center{0, 0};
    glm::vec2 halfSize{0, 0};
    glm::vec2 velocity{0, 0};
    // Bosses are worth the super weapon.
    bool boss = false;
};

// What is on screen in one frame, in view coordinates. The lists keep their capacity from frame
// to frame.
struct BotView {
    // Width and height of the play area.
    glm::vec2 area{0, 0};
    bool hasFighter = false;
    glm::vec2 fighter{0, 0};
    float fighterRadius = 0;
    // Enemy bodies hurt on contact and are what the pilot shoots at.
    std::vector<SeenThing> enemies;
    std::vector<SeenThing> shots;
    std::vector<SeenThing> pickups;

    void Clear() {
        hasFighter = false;
        enemies.clear();
        shots.clear();
        pickups.clear();
    }
};

} // namespace Vexa
