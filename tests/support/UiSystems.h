#pragma once

// What a UI test touches and clicks through: scripted input, drawing to a headless screen,
// and the event system.

#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/World.h"
#include "engine/data/DataStore.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

// Adds a scripted input system, a render system on a null screen of `screen` pixels and the
// event system to `tw`; the input system.
inline InputSystem& InstallUiSystems(TestWorld& tw, glm::ivec2 screen) {
    auto input = std::make_unique<InputSystem>(tw.world(), std::make_unique<ScriptedInput>());
    InputSystem& added = *input;
    tw->AddSystem(std::move(input));
    tw->AddSystem(
        std::make_unique<RenderSystem>(tw.world(), std::make_unique<NullRenderBackend>(screen)));
    ui::EventSystem::Install(tw.world());
    return added;
}

// The UI showcase scene from the game's data in `tw`, which has its render and input systems:
// the platform services (without desktop dialogs), the UI system and the data store first.
inline void LoadUiShowcase(TestWorld& tw) {
    CreatePlatformSystem(tw.world(), true, tw.persistentFolder());
    ui::CreateUiSystem(tw.world());
    auto store = std::make_unique<DataStore>(tw.world(), TestWorld::DataRoot());
    store->LoadProject();
    tw->SetSceneSource(std::move(store));
    tw->LoadScene("ui-showcase");
}

} // namespace engine::test
