#include "game/pool/DummySoulCleaner.h"

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"

namespace Vexa {

ENGINE_REFLECT(DummySoulCleaner, engine::Behaviour, r) {
    r.Field("WaitBetweenEachClean", &DummySoulCleaner::WaitBetweenEachClean,
            engine::AtLeast(0).Warn());
}

void DummySoulCleaner::Start() {
    StartCoroutine(CleanLoop());
}

void DummySoulCleaner::OnEnable() {
    // Disabling stops routines; the loop is meant to run for the component's whole life.
    if (hasStarted())
        StartCoroutine(CleanLoop());
}

engine::Routine DummySoulCleaner::CleanLoop() {
    while (true) {
        co_await Clean();
        co_await engine::WaitForSecondsRealtime(WaitBetweenEachClean);
    }
}

engine::Routine DummySoulCleaner::Clean() {
    engine::Log::Info("Clean");
    found_.clear();
    world().FindGameObjectsWithTag("DummySoul", found_);
    // Refs take over from the raw pointers because the loop below spans frames, and a holder
    // destroyed meanwhile must read as null.
    souls_.assign(found_.begin(), found_.end());
    for (std::size_t i = 0; i < souls_.size(); ++i) {
        engine::GameObject* soul = souls_[i].get();
        if (soul && !soul->isPendingDestroy() && soul->children().empty())
            world().Destroy(soul);
        // Index 0 yields too, so 250 holders are handled in runs of 1, 100, 100 and 49.
        if (i % 100 == 0)
            co_await engine::NextFrame();
    }
}

} // namespace Vexa
