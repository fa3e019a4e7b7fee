/*
 * Drops a fresh clone of objectToSpawn each time this object leaves its pool. OnUnpooled calls
 * SpawnNow, which gets a point from RandomPoint, clones the template there without rotation and
 * then tells the clone's ISpawnable components which object spawned it. The clone is made by
 * Instantiate rather than taken from a pool, and no reference to it is kept here.
 */
#include "game/spawn/RandomSpawnObject.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelStatistics.h"
#include "game/spawn/ISpawnable.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(RandomSpawnObject::Area, r) {
    r.Field("x", &Area::x)
        .Field("y", &Area::y)
        .Field("width", &Area::width, engine::AtLeast(0).Warn())
        .Field("height", &Area::height, engine::AtLeast(0).Warn());
}

ENGINE_REFLECT(RandomSpawnObject, engine::Behaviour, r) {
    r.Field("objectToSpawn", &RandomSpawnObject::objectToSpawn)
        .Field("relativeToCenterOfPlayableRect", &RandomSpawnObject::relativeToCenterOfPlayableRect)
        .Field("shape", &RandomSpawnObject::shape)
        .Field("radius", &RandomSpawnObject::radius, engine::AtLeast(0).Warn())
        .Field("rect", &RandomSpawnObject::rect);
}

void RandomSpawnObject::OnUnpooled() {
    SpawnNow();
}

glm::vec2 RandomSpawnObject::RandomPoint() {
    glm::vec2 centre(0.0f);
    if (relativeToCenterOfPlayableRect)
        // Looked up without making a level: outside one the centre is the origin.
        if (const LevelInfo* level = LevelInfo::Find())
            centre = level->PlayableRect().center();
    engine::RandomGenerator& random = world().random();
    if (shape == Shape::circle)
        return centre + radius * random.insideUnitCircle();
    // The rectangle's corner is relative to the centre: x = -2 with width = 4 draws from -2 to 2,
    // so a rectangle lies evenly around the centre only when x is -width / 2.
    const float x = random.Range(rect.x, rect.x + rect.width);
    const float y = random.Range(rect.y, rect.y + rect.height);
    return centre + glm::vec2(x, y);
}

engine::GameObject* RandomSpawnObject::SpawnNow() {
    engine::Log::Info("random spawn enabled");
    // Drawn before the template is checked, so a missing template still uses up numbers from the
    // world's generator.
    const glm::vec2 point = RandomPoint();
    const engine::GameObject* original = objectToSpawn.get();
    if (!original)
        return nullptr;
    // The point has no depth of its own; the clone takes this object's z.
    const glm::vec3 at(point, transform().position().z);
    engine::GameObject* spawned =
        world().Instantiate(*original, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!spawned)
        return nullptr;
    LevelStatistics::AddObjectSpawned();
    for (ISpawnable* spawnable : spawned->GetComponents<ISpawnable>())
        spawnable->OnSpawned(&gameObject());
    return spawned;
}

} // namespace Vexa
