/*
 * Builds one fake per service, gives them to the world's platform system and returns references
 * for driving them. The fakes are held by unique_ptr, so moving ownership into the system leaves
 * the objects where they are and the references good.
 */
#include "engine/platform/fake/FakePlatform.h"

#include <memory>
#include <utility>

#include "engine/core/World.h"

namespace engine {

namespace {
// Fills `out` and returns the new object, so creation fits inside the braces that initialise the
// struct of references.
template <class T, class... Args> T& Make(std::unique_ptr<T>& out, Args&&... args) {
    out = std::make_unique<T>(std::forward<Args>(args)...);
    return *out;
}
} // namespace

FakePlatform InstallFakePlatform(World& world) {
    PlatformSystem* system = PlatformSystem::For(&world);
    if (!system)
        system =
            static_cast<PlatformSystem*>(world.AddSystem(std::make_unique<PlatformSystem>(world)));
    // Fetched before the fakes are made, because those that answer later keep a reference to it.
    MainThreadDispatcher& dispatcher = system->dispatcher();

    std::unique_ptr<FakeAdverts> adverts;
    std::unique_ptr<FakeGameService> gameService;
    std::unique_ptr<FakeSavedGames> savedGames;
    std::unique_ptr<FakeShareSheet> shareSheet;
    std::unique_ptr<FakeReviewPrompt> review;
    std::unique_ptr<FakeHaptics> haptics;
    std::unique_ptr<FakeCalendarClock> clock;
    std::unique_ptr<FakeSystemLanguage> language;
    std::unique_ptr<FakeUrlOpener> urlOpener;
    FakePlatform fakes{*system,
                       Make(adverts),
                       Make(gameService, dispatcher),
                       Make(savedGames, dispatcher),
                       Make(shareSheet),
                       Make(review, dispatcher),
                       Make(haptics),
                       Make(clock),
                       Make(language),
                       Make(urlOpener)};
    // The references must be taken before this call: the moves leave the local pointers null.
    system->SetServices({std::move(adverts), std::move(gameService), std::move(savedGames),
                         std::move(shareSheet), std::move(review), std::move(haptics),
                         std::move(clock), std::move(language), std::move(urlOpener)});
    return fakes;
}

} // namespace engine
