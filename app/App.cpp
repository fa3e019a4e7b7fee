#include "app/App.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/CloudFolder.h"
#include "app/Services.h"
#include "engine/core/DataError.h"
#include "engine/core/FileSystem.h"
#include "engine/core/World.h"
#include "engine/data/DataStore.h"
#include "engine/log/FileSink.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSavedGamePresenter.h"
#include "game/bot/AutoPilot.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDirectStart.h"
#include "game/core/RunSummary.h"
#include "game/persistence/SaveLocation.h"
#include "game/ui/GameOverUI.h"

namespace Vexa {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// Written by the signal handler and read by the loop. It is atomic because a handler may interrupt
// the program at an arbitrary point, where taking locks or printing is not allowed.
std::atomic<bool> interrupted{false};

void OnSignal(int) {
    interrupted = true;
}

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display, so DISPLAY="" with WAYLAND_DISPLAY
    // unset gives false.
    return (x11 && *x11) || (wayland && *wayland);
}

std::filesystem::path DataRoot() {
    return engine::DefaultDataRoot();
}

// The log file moves aside at this size; with two old files kept, the logs of a data folder
// stay under 3 MB.
constexpr std::uintmax_t kLogFileBytes = 1024 * 1024;
constexpr int kOldLogFiles = 2;

// An option the program cannot honour: one line, status 2. Run-time failures go through the log
// instead, so that they reach vexa.log too.
int Refuse(std::string_view message) {
    std::cerr << "vexa: " << message << std::endl;
    return 2;
}

// Why no file can be written at `path`, or empty when one can. Opening for appending changes
// nothing in a file that exists; a file the probe had to create is removed again.
std::string UnwritableReason(const std::filesystem::path& path) {
    std::error_code code;
    if (std::filesystem::is_directory(path, code))
        return "it is a folder";
    const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : ".";
    if (!std::filesystem::is_directory(parent, code))
        return "there is no folder '" + parent.string() + "'";
    const bool existed = std::filesystem::exists(path, code);
    std::FILE* probe = std::fopen(path.c_str(), "a");
    if (!probe)
        return std::strerror(errno);
    std::fclose(probe);
    if (!existed)
        std::filesystem::remove(path, code);
    return {};
}

std::string KnownScenes(const engine::DataStore& store) {
    std::string names;
    for (const auto& [name, file] : store.scenes())
        names += (names.empty() ? "" : ", ") + name;
    return names;
}

// The console shows the chosen level and up; every line from information up also goes to
// vexa.log in the data folder. Both last for one run and leave the console as they found it.
class RunLog {
public:
    RunLog(const std::filesystem::path& folder, engine::LogLevel consoleLevel)
        : file_(folder / "vexa.log",
                {.append = true, .maxBytes = kLogFileBytes, .keep = kOldLogFiles}),
          consoleLevel_(engine::Log::SinkLevel(engine::Log::stderrSink())) {
        engine::Log::SetSinkLevel(engine::Log::stderrSink(), consoleLevel);
        if (file_.isOpen())
            engine::Log::AddSink(file_, engine::LogLevel::Info);
        else
            engine::Log::Warning("{0}; the log goes to the console only", file_.error());
    }
    ~RunLog() {
        engine::Log::RemoveSink(file_);
        if (consoleLevel_)
            engine::Log::SetSinkLevel(engine::Log::stderrSink(), *consoleLevel_);
    }
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

private:
    engine::FileSink file_;
    std::optional<engine::LogLevel> consoleLevel_;
};

// A run that plays one given level stops at its results page; from the boot scene the bot goes
// on through the menus.
void InstallAutoPilot(engine::World& world, engine::DataStore& store, bool drivesMenus) {
    AutoPilot::Install(world, store.Asset<AutoPilotTuning>("bot/autopilot")->tuning, drivesMenus);
}

template <class T> nlohmann::json OrNull(const std::optional<T>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// Slot name to item id; null before any fighter was spawned.
nlohmann::json Loadout(const RunSummary& run) {
    if (!run.fighter)
        return nullptr;
    nlohmann::json loadout = nlohmann::json::object();
    for (const auto& [slot, item] : run.loadout)
        loadout[slot] = item;
    return loadout;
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
        {"frames", world.time().frameCount},
        {"level", OrNull(run.level)},
        {"progress", OrNull(run.progress)},
        {"height", OrNull(run.height)},
        {"delayedProgress", OrNull(run.delayedProgress)},
        {"holds", holds},
        {"won", OrNull(run.won)},
        {"levelsPlayed", OrNull(run.levelsPlayed)},
        {"levelsWon", OrNull(run.levelsWon)},
        {"score", OrNull(run.score)},
        {"gold", OrNull(run.gold)},
        {"diamonds", OrNull(run.diamonds)},
        {"pathEvents", OrNull(run.pathEvents)},
        {"hits", OrNull(run.hits)},
        {"deaths", OrNull(run.deaths)},
        {"shotsFired", OrNull(run.shotsFired)},
        {"enemyTotal", OrNull(run.enemyTotal)},
        {"streamClones", OrNull(run.streamClones)},
        {"objectsSpawned", OrNull(run.objectsSpawned)},
        {"bossKilled", OrNull(run.bossKilled)},
        {"bossCores", OrNull(run.bossCores)},
        {"kills", OrNull(run.kills)},
        {"fighter", OrNull(run.fighter)},
        {"loadout", Loadout(run)},
        {"combo", OrNull(run.combo)},
        {"goldEarned", OrNull(run.goldEarned)},
        {"diamondsEarned", OrNull(run.diamondsEarned)},
        {"dailyMissions", OrNull(run.dailyMissions)},
        {"dailyCompleted", OrNull(run.dailyCompleted)},
        {"signedIn", OrNull(run.signedIn)},
        {"cloudMerges", OrNull(run.cloudMerges)},
        {"resurrections", OrNull(run.resurrections)},
    };
    // An object keyed by task name; null outside a level.
    nlohmann::json tasks(nullptr);
    for (const auto& [task, met] : run.tasks)
        tasks[task] = met;
    summary["tasks"] = tasks;
    summary["finalScore"] = OrNull(run.finalScore);
    nlohmann::json missionRewards = nlohmann::json::array();
    for (const RunSummary::MissionReward& paid : run.missionRewards)
        missionRewards.push_back(
            {{"task", paid.task}, {"reward", paid.reward}, {"amount", paid.amount}});
    summary["missionRewards"] = missionRewards;
    std::cout << summary.dump() << std::endl;
}

} // namespace

int RunApp(const AppOptions& options) {
    // Before the run, so that a long run does not end without its picture.
    if (options.screenshot)
        if (std::string reason = UnwritableReason(*options.screenshot); !reason.empty())
            return Refuse("cannot write the screenshot to '" + options.screenshot->string() +
                          "': " + reason);

    engine::PersistentFolder folder(options.dataDir ? *options.dataDir
                                                    : engine::PersistentFolder::DefaultPath());
    if (std::string error; !folder.Ensure(&error)) {
        engine::Log::Error("{0}", error);
        return 1;
    }
    SaveLocation::SetFolder(folder.path());
    // Declared before the world, so that what the world logs as it goes still reaches the file.
    const RunLog runLog(folder.path(), options.logLevel);

    // Without a display the desktop backends cannot start: the same loop runs headless.
    const bool headless = options.headless || !HasDisplay();
    if (!options.headless && headless)
        engine::Log::Warning("no display found; running headless");

    engine::World world(engine::WorldOptions{.seed = options.seed.value_or(0)});
    InstalledServices services;
    try {
        services = InstallServices(
            world,
            {.headless = headless,
             .offscreen = options.screenshot.has_value(),
             .width = options.windowSize ? options.windowSize->first : ServiceOptions{}.width,
             .height = options.windowSize ? options.windowSize->second : ServiceOptions{}.height},
            DataRoot());
        engine::CreatePlatformSystem(world, headless, folder.path(),
                                     CloudFolder(options.cloudDir, folder.path()));
        engine::ui::CreateUiSystem(world);
        if (services.windowed)
            engine::ui::InstallDesktopPresenters(world);
        auto store = std::make_unique<engine::DataStore>(world, DataRoot());
        store->LoadProject();
        if (options.scene && !store->HasScene(*options.scene))
            return Refuse("no scene '" + *options.scene +
                          "' (known scenes: " + KnownScenes(*store) + ")");
        if (options.autoplay)
            InstallAutoPilot(world, *store, !options.level.has_value());

        const std::string scene = options.scene ? *options.scene : store->bootScene();
        world.SetSceneSource(std::move(store));
        world.LoadScene(scene);
    } catch (const engine::DataError& e) {
        engine::Log::Error("{0}", e.what());
        return 1;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // The paced (windowed) loop runs in real time; headless runs as fast as it can on a fixed
    // frame time so that runs repeat exactly.
    const bool paced = services.windowed;
    auto next = std::chrono::steady_clock::now();
    std::optional<LevelDirectStart> levelStart;
    if (options.level)
        levelStart.emplace(*options.level, options.difficulty.value_or(0));
    while (!world.quitRequested() && !interrupted) {
        if (options.frames && world.time().frameCount >= *options.frames)
            break;
        if (options.seconds && world.time().time >= *options.seconds)
            break;
        world.Tick(kFrameSeconds);
        if (options.exitAfterLevel && GameOverUI::LevelEndFinished())
            break;
        if (levelStart) {
            const LevelDirectStart::State state = levelStart->Poll();
            if (state == LevelDirectStart::State::Refused)
                return Refuse(levelStart->error());
            if (state == LevelDirectStart::State::Failed)
                return 1;
        }
        if (paced) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(kFrameSeconds));
            std::this_thread::sleep_until(next);
        }
    }
    // The world logged its fatal error when it happened.
    if (world.fatalError())
        return 1;
    if (std::string error;
        options.screenshot && !services.render->SaveScreenshot(*options.screenshot, &error)) {
        engine::Log::Error("{0}", error);
        return 1;
    }
    // Read before leaving: the level goes with its scene.
    const RunSummary run = RunSummary::Collect();
    // Leaving through the game manager writes the save file, as the end screen would.
    if (GameManager::Instance && GameManager::Instance->isInLevel)
        GameManager::Instance->ExitCurrentLevel();
    if (options.summary)
        PrintSummary(world, run);
    return 0;
}

int RunCommandLine(std::span<const char* const> args) {
    const ParsedCommandLine parsed = ParseCommandLine(args);
    if (!parsed.options)
        return Refuse(parsed.error + " (see --help)");
    if (parsed.options->help) {
        std::cout << UsageText();
        return 0;
    }
    return RunApp(*parsed.options);
}

} // namespace Vexa
