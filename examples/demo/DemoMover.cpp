/*
 * Start schedules the object's destruction once, FixedUpdate moves it until then, and OnDestroy
 * logs where it ended.
 */
#include "examples/demo/DemoMover.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"

namespace Vexa {

ENGINE_REFLECT(DemoMover, engine::Behaviour, r) {
    r.Field("velocity", &DemoMover::velocity).Field("lifetime", &DemoMover::lifetime);
}

void DemoMover::Start() {
    world().Destroy(&gameObject(), lifetime);
}

void DemoMover::FixedUpdate() {
    // World space keeps the path independent of the object's rotation. At velocity -2, a 0.02 s
    // step moves it by -0.04.
    transform().Translate(velocity * static_cast<float>(world().time().deltaTime),
                          engine::Space::World);
}

void DemoMover::OnDestroy() {
    engine::Log::Info("[demo] {0} gone at {1}", gameObject().name(), transform().position());
}

} // namespace Vexa
