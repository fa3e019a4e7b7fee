#pragma once

#include <filesystem>

namespace engine {
class World;
class RenderSystem;
} // namespace engine

namespace Vexa {

struct ServiceOptions {
    // No window and no sound device: the null backends.
    bool headless = false;
    // Headless runs draw every frame into memory with SDL's software renderer, so that a
    // screenshot shows what a window would. Otherwise they draw nothing at all.
    bool offscreen = false;
    // The window's, or the headless screen's, size in pixels.
    int width = 540;
    int height = 960;
};

struct InstalledServices {
    engine::RenderSystem* render = nullptr;
    // False when headless, or when asked for a window but none could be opened (no display).
    bool windowed = false;
};

// Adds input, physics, rendering and audio to the world: the desktop backends (SDL window,
// SDL_mixer) unless headless, the null backends otherwise or when the desktop ones cannot start.
InstalledServices InstallServices(engine::World& world, const ServiceOptions& options,
                                  const std::filesystem::path& dataRoot);

} // namespace Vexa
