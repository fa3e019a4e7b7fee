#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "engine/log/EnumNames.h"
#include "game/pool/IPoolAware.h"

namespace Vexa {

// On a pooled object: each time the object is taken out of its pool, drops `objectToSpawn` at a
// random point of a circle or a rectangle, around the origin or the playable area's centre.
// JSON fields: objectToSpawn, relativeToCenterOfPlayableRect, shape, radius, rect.
class RandomSpawnObject : public engine::Behaviour, public IPoolAware {
    ENGINE_OBJECT(RandomSpawnObject)
public:
    enum class Shape : std::int32_t { circle = 0, rect = 1 };

    // JSON fields: x, y, width, height (the corner with the smaller coordinates and the size).
    struct Area {
        ENGINE_RECORD(Area)
    public:
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
    };

    engine::Ref<engine::GameObject> objectToSpawn;
    bool relativeToCenterOfPlayableRect = false;
    Shape shape = Shape::circle;
    float radius = 0;
    Area rect;

    // A point drawn in the shape around its centre.
    glm::vec2 RandomPoint();
    // Drops `objectToSpawn` at a random point; the dropped object, or null.
    engine::GameObject* SpawnNow();

    void OnPooled() override {}
    void OnUnpooled() override;
};

ENGINE_ENUM_NAMES(RandomSpawnObject::Shape, circle, rect);

} // namespace Vexa
