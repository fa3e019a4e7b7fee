/*
 * Sets up rendering first, because its outcome steers the rest. Whether a window really opened,
 * not what the options asked for, decides which kind of input and audio is created. The caller
 * gets that outcome back together with a plain pointer to the renderer.
 */
#include "app/Services.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/sdl/SdlRenderBackend.h"

namespace Vexa {

InstalledServices InstallServices(engine::World& world, const ServiceOptions& options,
                                  const std::filesystem::path& dataRoot) {
    InstalledServices services;
    // Nobody reads the null backend's records in the program.
    auto render = engine::CreateRenderSystem(world, engine::RenderConfig{
                                                        .headless = options.headless,
                                                        .offscreen = options.offscreen,
                                                        .recordDraws = false,
                                                        .width = options.width,
                                                        .height = options.height,
                                                        .dataRoot = dataRoot,
                                                    });
    // Both tests count: another backend, or an SDL backend that has no window, means not windowed.
    const auto* sdl = dynamic_cast<const engine::SdlRenderBackend*>(&render->backend());
    services.windowed = sdl && sdl->sdlWindow();
    // Taken before `render` is moved into the world below; the pointer does not own the renderer.
    services.render = render.get();

    engine::InputSystem& input = engine::CreateInputSystem(world, !services.windowed, dataRoot);
    // Pointer positions in play-area pixels from the bottom left, as the cameras expect them.
    if (auto* sdl = dynamic_cast<engine::SdlInputSource*>(&input.source())) {
        // The mapping functions run after this function has returned, so they capture the pointer
        // by value and not a reference to a local.
        engine::RenderSystem* renderer = services.render;
        sdl->SetScreenMapping({
            [renderer](glm::vec2 p) { return renderer->WindowToScreen(p); },
            [renderer] { return glm::vec2(renderer->screenSize()); },
        });
    }
    engine::Physics2D::Install(world);
    world.AddSystem(std::move(render));
    engine::CreateAudioSystem(world, !services.windowed, dataRoot);
    return services;
}

} // namespace Vexa
