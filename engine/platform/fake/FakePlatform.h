#pragma once

#include "engine/platform/Platform.h"
#include "engine/platform/fake/FakeAdverts.h"
#include "engine/platform/fake/FakeCalendarClock.h"
#include "engine/platform/fake/FakeGameService.h"
#include "engine/platform/fake/FakeHaptics.h"
#include "engine/platform/fake/FakeReviewPrompt.h"
#include "engine/platform/fake/FakeSavedGames.h"
#include "engine/platform/fake/FakeShareSheet.h"
#include "engine/platform/fake/FakeSystemLanguage.h"
#include "engine/platform/fake/FakeUrlOpener.h"

namespace engine {

// The fakes installed in a world, for the test to drive and inspect. Valid while the world is.
struct FakePlatform {
    PlatformSystem& system;
    FakeAdverts& adverts;
    FakeGameService& gameService;
    FakeSavedGames& savedGames;
    FakeShareSheet& shareSheet;
    FakeReviewPrompt& review;
    FakeHaptics& haptics;
    FakeCalendarClock& clock;
    FakeSystemLanguage& language;
    FakeUrlOpener& urlOpener;
};

// Gives `world` a platform system holding a fake of every service (or replaces the services
// of the one it has).
FakePlatform InstallFakePlatform(World& world);

} // namespace engine
