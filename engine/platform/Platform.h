#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/WorldSystem.h"
#include "engine/platform/Adverts.h"
#include "engine/platform/CalendarClock.h"
#include "engine/platform/GameService.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/ReviewPrompt.h"
#include "engine/platform/SavedGames.h"
#include "engine/platform/ShareSheet.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/platform/UrlOpener.h"

namespace engine {

class World;

// The services one world uses; any of them may be absent.
struct PlatformServices {
    std::unique_ptr<IAdvertProvider> adverts;
    std::unique_ptr<IGameService> gameService;
    std::unique_ptr<ISavedGames> savedGames;
    std::unique_ptr<IShareSheet> shareSheet;
    std::unique_ptr<IReviewPrompt> review;
    std::unique_ptr<IHaptics> haptics;
    std::unique_ptr<ICalendarClock> clock;
    std::unique_ptr<ISystemLanguage> language;
    std::unique_ptr<IUrlOpener> urlOpener;
};

// Holds a world's platform services and the dispatcher their completions come back through;
// the dispatcher runs at the start of every frame (PollInput), before physics and updates.
class PlatformSystem final : public WorldSystem {
public:
    explicit PlatformSystem(World& world);
    // The services go first (their threads stop), then the dispatcher.
    ~PlatformSystem() override;
    PlatformSystem(const PlatformSystem&) = delete;
    PlatformSystem& operator=(const PlatformSystem&) = delete;

    // The platform system of `world`, or null.
    static PlatformSystem* For(const World* world);

    World& world() const { return world_; }
    MainThreadDispatcher& dispatcher() { return dispatcher_; }
    PlatformServices& services() { return services_; }
    // Replaces every service (the old ones are destroyed first).
    void SetServices(PlatformServices services);

    // Headless runs repeat exactly: every frame first waits for the file work of the saved
    // games and the game service, so each answer comes in the frame after its request whatever
    // the machine's speed.
    void SetSettleEachFrame(bool settle) { settleEachFrame_ = settle; }
    void PollInput(World&) override;

private:
    World& world_;
    MainThreadDispatcher dispatcher_;
    PlatformServices services_; // after the dispatcher: destroyed before it
    bool settleEachFrame_ = false;
};

// The platform services of the current world, for game code. Each is null while the current
// world has no platform system or lacks that service. Main thread only: threads of the
// services never come through here.
class Platform {
public:
    static PlatformSystem* system();
    static MainThreadDispatcher* dispatcher();
    static IAdvertProvider* adverts();
    static IGameService* gameService();
    static ISavedGames* savedGames();
    static IShareSheet* shareSheet();
    static IReviewPrompt* review();
    static IHaptics* haptics();
    static ICalendarClock* clock();
    static ISystemLanguage* language();
    static IUrlOpener* urlOpener();

    // The calendar clock's local time, or the machine's without one.
    static DateTime Now();
    // The system language, or the environment's without a language service.
    static SystemLanguage systemLanguage();
};

// The program's platform: simulated adverts, the local game service and the folder cloud, the
// system clock and locale, gamepad rumble. Headless, URLs are only logged and every frame settles
// the file work first (SetSettleEachFrame). The on-screen parts
// (advert panel, leaderboards, saved-game selection) start as the headless presenters until the
// UI installs its own. Added to `world` and returned.
//
// The cloud folder (by default "cloud/" under `persistentFolder`) may be shared by several
// installs: the saved games are its sub-folders, the game service's profile, leaderboards and
// achievements are in its ".gameservice/" (each install writing only its own record files,
// named after the install's id kept in "install.json" of `persistentFolder`). Signing in makes
// the cloud folder; once made it is never made again behind the player's back. "shared/" under
// `persistentFolder` takes what is shared.
PlatformSystem& CreatePlatformSystem(World& world, bool headless,
                                     const std::filesystem::path& persistentFolder,
                                     const std::filesystem::path& cloudFolder);
PlatformSystem& CreatePlatformSystem(World& world, bool headless,
                                     const std::filesystem::path& persistentFolder);

// This install's id: read from "install.json" in `persistentFolder`, made there on first use.
// Empty (logged) when it can be neither read nor made.
std::string InstallId(const std::filesystem::path& persistentFolder);

} // namespace engine
