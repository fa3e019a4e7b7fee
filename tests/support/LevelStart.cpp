/*
 * Gives the world the game's data as its scene source, loads the boot scene, then polls a direct
 * level start between fixed ticks until it reports Started.
 */
#include "tests/support/LevelStart.h"

#include <memory>

#include "engine/data/DataStore.h"
#include "game/core/LevelDirectStart.h"
#include "tests/support/TestWorld.h"

namespace Vexa::test {

bool BootAndStartLevel(engine::World& world, const char* levelId) {
    auto store = std::make_unique<engine::DataStore>(world, engine::test::TestWorld::DataRoot());
    store->LoadProject();
    world.SetSceneSource(std::move(store));
    world.LoadScene("Boot");
    LevelDirectStart start(levelId, 0);
    // Polls before each tick; 600 ticks of 1/60 s amount to ten simulated seconds.
    for (int i = 0; i < 600 && start.Poll() != LevelDirectStart::State::Started; ++i)
        world.Tick(1.0 / 60.0);
    return start.state() == LevelDirectStart::State::Started;
}

} // namespace Vexa::test
