#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "game/bot/BotView.h"

namespace engine {
class Collider2D;
class GameObject;
class Physics2D;
class ProjectSettings;
} // namespace engine

namespace Vexa {

// The pilot's eyes: every enemy, enemy shot and pickup whose collider shows inside the play
// area, with the speed each moved at since the previous look. Only what a player could see
// on screen is reported; nothing is read from the objects' logic.
class BotSight {
public:
    // The layers are looked up by their names ("Enemy", "EnemyProjectile", "PickUp").
    explicit BotSight(const engine::ProjectSettings& settings);

    // Fills `out` from the colliders overlapping `area` (world coordinates). `fighter` may be
    // null (dead, not spawned). `dt` is the game time since the previous look; with 0 the
    // speeds read 0. A thing that moved faster than `maxSpeed` since then was taken from a pool
    // and placed anew: it reads as still.
    void Look(const engine::Physics2D& physics, const engine::Rect& area,
              const engine::GameObject* fighter, float dt, BotView& out);

    float maxSpeed = 40;

private:
    struct Track {
        engine::ObjectId id;
        glm::vec2 center;
    };

    glm::vec2 VelocityOf(engine::ObjectId id, glm::vec2 center, float dt) const;
    void SeeFighter(const engine::GameObject& fighter, glm::vec2 origin, BotView& out) const;

    int enemyLayer_;
    int shotLayer_;
    int pickupLayer_;
    std::uint32_t mask_ = 0;
    std::vector<engine::Collider2D*> found_;
    // Centres of the last look, sorted by id, and those of this one.
    std::vector<Track> previous_;
    std::vector<Track> current_;
};

} // namespace Vexa
