#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vexa {

// Drops copies of a template at random points along the top of the play area on a timer, then
// moves on to the next scene. Shows the engine core at work without any game system.
class DemoSpawner : public engine::Behaviour {
    ENGINE_OBJECT(DemoSpawner)
public:
    engine::Ref<engine::GameObject> prefab;
    float interval = 0.25f;
    int spawnCount = 12;
    float width = 8.0f;
    std::string nextScene;

    void Start() override;

private:
    engine::Routine SpawnWave();
};

} // namespace Vexa
