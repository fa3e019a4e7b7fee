/*
 * Gives the game one way to reach the platform services of the current world, and builds the
 * desktop set of them. CreatePlatformSystem adds the system to a world and fills it; Platform's
 * functions then look that system up on each call and give null when there is none. The services
 * finish work on threads of their own and post the results to the system's dispatcher, which
 * PollInput empties on the main thread.
 */
#include "engine/platform/Platform.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/FileSystem.h"
#include "engine/core/SystemRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/platform/DesktopAdverts.h"
#include "engine/platform/DesktopHaptics.h"
#include "engine/platform/DesktopReviewPrompt.h"
#include "engine/platform/DesktopShareSheet.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/FolderSavedGames.h"
#include "engine/platform/HeadlessPresenters.h"
#include "engine/platform/LocalGameService.h"

namespace engine {

// The registry is given the bare pointer, so the destructor has to take it out again or For could
// return a dead system.
PlatformSystem::PlatformSystem(World& world) : world_(world) {
    SystemRegistry<PlatformSystem>::Add(this);
}

PlatformSystem::~PlatformSystem() {
    SystemRegistry<PlatformSystem>::Remove(this);
}

PlatformSystem* PlatformSystem::For(const World* world) {
    return SystemRegistry<PlatformSystem>::For(world);
}

// Pointers obtained earlier from Platform's functions are invalid after this call. Actions the old
// services have already posted stay in the dispatcher and still run.
void PlatformSystem::SetServices(PlatformServices services) {
    services_ = {}; // the old services stop (and join their threads) first
    services_ = std::move(services);
}

void PlatformSystem::PollInput(World&) {
    // Waiting first puts the completions of all work asked so far into the queue, so the frame in
    // which they arrive does not depend on the speed of the disk. The casts give null for an empty
    // slot or another implementation, which is then not waited for.
    if (settleEachFrame_) {
        if (auto* saves = dynamic_cast<FolderSavedGames*>(services_.savedGames.get()))
            saves->WaitForWorker();
        if (auto* service = dynamic_cast<LocalGameService*>(services_.gameService.get()))
            service->WaitForWorker();
    }
    dispatcher_.RunPending();
}

PlatformSystem* Platform::system() {
    return PlatformSystem::For(World::CurrentOrNull());
}

MainThreadDispatcher* Platform::dispatcher() {
    PlatformSystem* s = system();
    return s ? &s->dispatcher() : nullptr;
}

namespace {
// The member pointer selects the slot. Null means either that there is no system or that the slot
// is empty, and callers cannot tell which.
template <class T> T* Service(std::unique_ptr<T> PlatformServices::*member) {
    PlatformSystem* s = Platform::system();
    return s ? (s->services().*member).get() : nullptr;
}
} // namespace

IAdvertProvider* Platform::adverts() {
    return Service(&PlatformServices::adverts);
}
IGameService* Platform::gameService() {
    return Service(&PlatformServices::gameService);
}
ISavedGames* Platform::savedGames() {
    return Service(&PlatformServices::savedGames);
}
IShareSheet* Platform::shareSheet() {
    return Service(&PlatformServices::shareSheet);
}
IReviewPrompt* Platform::review() {
    return Service(&PlatformServices::review);
}
IHaptics* Platform::haptics() {
    return Service(&PlatformServices::haptics);
}
ICalendarClock* Platform::clock() {
    return Service(&PlatformServices::clock);
}
ISystemLanguage* Platform::language() {
    return Service(&PlatformServices::language);
}
IUrlOpener* Platform::urlOpener() {
    return Service(&PlatformServices::urlOpener);
}

// Works without a platform system too, by falling back to DateTime::Now(); systemLanguage below
// falls back in the same way.
DateTime Platform::Now() {
    const ICalendarClock* c = clock();
    return c ? c->Now() : DateTime::Now();
}

SystemLanguage Platform::systemLanguage() {
    const ISystemLanguage* l = language();
    return l ? l->language() : LanguageFromEnvironment();
}

// Returns the id kept in the folder, or makes and keeps one. The folder must belong to this
// install alone: two installs with the same id would write the same record files in a shared
// folder.
std::string InstallId(const std::filesystem::path& persistentFolder) {
    const std::filesystem::path file = persistentFolder / "install.json";
    // Exactly 16 lower-case hex digits, the form made below; "ABCDEF0123456789" is refused.
    const auto valid = [](const std::string& id) {
        return id.size() == 16 && std::all_of(id.begin(), id.end(), [](char c) {
                   return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
               });
    };
    // A missing file is the normal first start and gives no warning. After a new id, record files
    // under the old one are read as another install's.
    if (const std::optional<std::string> text = ReadFileText(file)) {
        const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_object() && json.value("id", nlohmann::json()).is_string() &&
            valid(json["id"].get<std::string>()))
            return json["id"].get<std::string>();
        Log::Warning("[platform] {0} does not read; this install takes a new id", file.string());
    }
    std::random_device device;
    std::uint64_t bits = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 16; ++i, bits >>= 4)
        id += kHex[bits & 15];
    std::string error;
    // An id that could not be kept would differ at each start and leave new record files behind
    // each time. The empty result makes LocalGameService use the plain "<kind>.json" names and
    // read no other install's files.
    if (!WriteFileAtomic(file, nlohmann::json{{"id", id}}.dump(2), &error)) {
        Log::Error("[platform] {0}", error);
        return {};
    }
    return id;
}

PlatformSystem& CreatePlatformSystem(World& world, bool headless,
                                     const std::filesystem::path& persistentFolder) {
    return CreatePlatformSystem(world, headless, persistentFolder, persistentFolder / "cloud");
}

PlatformSystem& CreatePlatformSystem(World& world, bool headless,
                                     const std::filesystem::path& persistentFolder,
                                     const std::filesystem::path& cloudFolder) {
    // The world owns the system; the cast is valid because AddSystem hands back the object just
    // made.
    auto* system =
        static_cast<PlatformSystem*>(world.AddSystem(std::make_unique<PlatformSystem>(world)));
    MainThreadDispatcher& dispatcher = system->dispatcher();
    PlatformServices s;
    // The headless presenters serve windowed runs as well: `headless` only decides the URL
    // opener's argument and whether each frame waits for the workers.
    s.adverts = std::make_unique<DesktopAdverts>(DesktopAdvertOptions{},
                                                 std::make_unique<HeadlessAdvertPresenter>());
    LocalGameServiceOptions gameService;
    gameService.folder = cloudFolder / ".gameservice";
    // Reads or writes install.json right here, on the calling thread, from the persistent folder
    // and not the shared one.
    gameService.installId = InstallId(persistentFolder);
    // Before the folder was shared, this install kept its records here.
    gameService.seedFolder = persistentFolder / "gameservice";
    s.gameService = std::make_unique<LocalGameService>(dispatcher, std::move(gameService),
                                                       std::make_unique<LogGameServicePresenter>());
    FolderSavedGamesOptions cloud;
    cloud.folder = cloudFolder;
    cloud.createFolder = false; // the sign-in makes it
    s.savedGames = std::make_unique<FolderSavedGames>(
        dispatcher, std::move(cloud), std::make_unique<HeadlessSavedGamePresenter>());
    s.shareSheet = std::make_unique<DesktopShareSheet>(persistentFolder / "shared");
    s.review = std::make_unique<DesktopReviewPrompt>(dispatcher);
    s.haptics = std::make_unique<DesktopHaptics>();
    s.clock = std::make_unique<SystemCalendarClock>();
    s.language = std::make_unique<EnvironmentLanguage>();
    s.urlOpener = std::make_unique<DesktopUrlOpener>(!headless);
    system->SetServices(std::move(s));
    system->SetSettleEachFrame(headless);
    return *system;
}

} // namespace engine
