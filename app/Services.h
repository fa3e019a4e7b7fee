#pragma once

#include <filesystem>

namespace engine {
class World;
class RenderSystem;
} // namespace engine

namespace Vexa {

struct InstalledServices {
    engine::RenderSystem* render = nullptr;
    // False when asked for a window but none could be opened (no display): the run went headless.
    bool windowed = false;
};

// Adds input, physics, rendering and audio to the world: the desktop backends (SDL window,
// SDL_mixer) unless `headless`, the null backends otherwise or when the desktop ones cannot start.
InstalledServices InstallServices(engine::World& world, bool headless,
                                  const std::filesystem::path& dataRoot);

} // namespace Vexa
