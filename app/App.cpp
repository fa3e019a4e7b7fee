#include "app/App.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/Services.h"
#include "engine/core/FileSystem.h"
#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/data/DataStore.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSavedGamePresenter.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDirectStart.h"
#include "game/core/RunSummary.h"
#include "game/persistence/SaveLocation.h"

namespace Vexa {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

std::atomic<bool> interrupted{false};

void OnSignal(int) { interrupted = true; }

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

std::filesystem::path DataRoot() {
    if (const char* root = std::getenv("VEXA_DATA_ROOT"); root && *root) return root;
    return VEXA_SOURCE_DATA_DIR;
}

// Options whose subsystems are not built yet: refusing is clearer than ignoring them.
const char* UnavailableOption(const AppOptions& o) {
    if (o.autoplay) return "--autoplay";
    if (o.record) return "--record";
    if (o.replay) return "--replay";
    return nullptr;
}

template <class T>
nlohmann::json OrNull(const std::optional<T>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

void PrintSummary(const engine::World& world, const RunSummary& run) {
    nlohmann::json holds = nlohmann::json::array();
    for (const auto& hold : run.holds)
        holds.push_back({{"stoppedAt", hold.stoppedAt},
                         {"stoppedTime", hold.stoppedTime},
                         {"by", hold.keys},
                         {"resumedAt", OrNull(hold.resumedAt)},
                         {"resumedTime", OrNull(hold.resumedTime)}});
    nlohmann::json summary = {
        {"frames", world.time().frameCount}, {"level", OrNull(run.level)},
        {"progress", OrNull(run.progress)},  {"height", OrNull(run.height)},
        {"delayedProgress", OrNull(run.delayedProgress)},
        {"holds", holds},
        {"won", OrNull(run.won)},            {"score", OrNull(run.score)},
        {"gold", OrNull(run.gold)},          {"diamonds", OrNull(run.diamonds)},
        {"pathEvents", OrNull(run.pathEvents)},
    };
    std::cout << summary.dump() << std::endl;
}

} // namespace

int RunApp(const AppOptions& options) {
    engine::Log::SetMinimumLevel(options.logLevel);

    if (const char* option = UnavailableOption(options)) {
        std::cerr << "vexa: " << option << " is not available yet" << std::endl;
        return 2;
    }
    // Without a display the desktop backends cannot start: the same loop runs headless.
    const bool headless = options.headless || !HasDisplay();
    if (!options.headless && headless)
        std::cerr << "vexa: no display found; running headless" << std::endl;

    engine::PersistentFolder folder(options.dataDir ? *options.dataDir
                                                    : engine::PersistentFolder::DefaultPath());
    if (std::string error; !folder.Ensure(&error)) {
        std::cerr << "vexa: " << error << std::endl;
        return 1;
    }
    SaveLocation::SetFolder(folder.path());

    engine::World world(engine::WorldOptions{.seed = options.seed.value_or(0)});
    InstalledServices services;
    try {
        services = InstallServices(world, headless, DataRoot());
        engine::CreatePlatformSystem(world, headless, folder.path());
        engine::ui::CreateUiSystem(world);
        if (services.windowed) engine::ui::InstallDesktopPresenters(world);
        auto store = std::make_unique<engine::DataStore>(world, DataRoot());
        store->LoadProject();
        const std::string scene = options.scene ? *options.scene : store->bootScene();
        world.SetSceneSource(std::move(store));
        world.LoadScene(scene);
    } catch (const engine::DataError& e) {
        std::cerr << "vexa: " << e.what() << std::endl;
        return 1;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // The paced (windowed) loop runs in real time; headless runs as fast as it can on a fixed
    // frame time so that runs repeat exactly.
    const bool paced = services.windowed;
    auto next = std::chrono::steady_clock::now();
    std::optional<LevelDirectStart> levelStart;
    if (options.level) levelStart.emplace(*options.level, options.difficulty.value_or(0));
    while (!world.quitRequested() && !interrupted) {
        if (options.frames && world.time().frameCount >= *options.frames) break;
        if (options.seconds && world.time().time >= *options.seconds) break;
        world.Tick(kFrameSeconds);
        if (levelStart && levelStart->Poll() == LevelDirectStart::State::UnknownLevel) {
            std::cerr << "vexa: no level '" << *options.level << "'" << std::endl;
            return 2;
        }
        if (paced) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(kFrameSeconds));
            std::this_thread::sleep_until(next);
        }
    }
    if (world.fatalError()) {
        std::cerr << "vexa: " << *world.fatalError() << std::endl;
        return 1;
    }
    if (std::string error;
        options.screenshot && !services.render->SaveScreenshot(*options.screenshot, &error)) {
        std::cerr << "vexa: " << error << std::endl;
        return 1;
    }
    // Read before leaving: the level goes with its scene.
    const RunSummary run = RunSummary::Collect();
    // Leaving through the game manager writes the save file, as the end screen would.
    if (GameManager::Instance && GameManager::Instance->isInLevel)
        GameManager::Instance->ExitCurrentLevel();
    if (options.summary) PrintSummary(world, run);
    return 0;
}

} // namespace Vexa
