/*
 * Start launches one coroutine that spawns the copies one by one, pausing after each, and then
 * loads the next scene if one is named.
 */
#include "examples/demo/DemoSpawner.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"

namespace Vexa {

ENGINE_REFLECT(DemoSpawner, engine::Behaviour, r) {
    r.Field("prefab", &DemoSpawner::prefab)
        .Field("interval", &DemoSpawner::interval, engine::AtLeast(0).Warn())
        .Field("spawnCount", &DemoSpawner::spawnCount, engine::AtLeast(0).Warn())
        .Field("width", &DemoSpawner::width, engine::AtLeast(0).Warn())
        .Field("nextScene", &DemoSpawner::nextScene);
}

void DemoSpawner::Start() {
    StartCoroutine(SpawnWave());
}

engine::Routine DemoSpawner::SpawnWave() {
    for (int i = 0; i < spawnCount; ++i) {
        if (engine::GameObject* tmpl = prefab.get()) {
            // The range is centred on the spawner: a width of 8 gives offsets from -4 to 4.
            const float x = world().random().Range(-width / 2, width / 2);
            const glm::vec3 at = transform().position() + glm::vec3(x, 0, 0);
            engine::GameObject* copy = world().Instantiate(*tmpl, at, glm::quat(1, 0, 0, 0));
            engine::Log::Info("[demo] spawned {0} at {1}", copy->name(), at);
        }
        // The wait also follows the last copy and turns without a prefab, so 12 turns of 0.25 s
        // take about 3 s before the scene changes.
        co_await engine::WaitForSeconds(interval);
    }
    engine::Log::Info("[demo] wave of {0} done", spawnCount);
    if (!nextScene.empty())
        world().LoadScene(nextScene);
}

} // namespace Vexa
