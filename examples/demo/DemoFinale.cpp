/*
 * Start launches a coroutine that logs the scene and the elapsed time, waits quitAfter seconds and
 * quits the world.
 */
#include "examples/demo/DemoFinale.h"

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"

namespace Vexa {

ENGINE_REFLECT(DemoFinale, engine::Behaviour, r) {
    r.Field("quitAfter", &DemoFinale::quitAfter);
}

void DemoFinale::Start() {
    StartCoroutine(Finish());
}

engine::Routine DemoFinale::Finish() {
    engine::Log::Info("[demo] scene '{0}' reached after {1:f2} s", gameObject().scene()->name(),
                      world().time().time);
    co_await engine::WaitForSeconds(quitAfter);
    // Read after the wait, so the count includes the frames spent waiting.
    engine::Log::Info("[demo] finished after {0} frames", world().time().frameCount);
    world().Quit();
}

} // namespace Vexa
