// Game code reaches the platform of the current world; tests put fakes there.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/platform/Platform.h"
#include "engine/platform/fake/FakePlatform.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

// Signs in when it starts and notes, in Update, what it has heard by then.
class SignInProbe : public Behaviour {
    ENGINE_OBJECT(SignInProbe)
public:
    std::vector<std::string> seen;
    bool heard = false;

    void Start() override {
        Platform::gameService()->SignIn([this](bool ok) { heard = ok; });
    }
    void Update() override { seen.push_back(heard ? "signed in" : "waiting"); }
};
ENGINE_REFLECT(SignInProbe, Behaviour, r) {}

TEST(PlatformRegistry, WithoutAPlatformEveryServiceIsAbsentAndTheClockFallsBack) {
    TestWorld tw;
    EXPECT_EQ(Platform::system(), nullptr);
    EXPECT_EQ(Platform::adverts(), nullptr);
    EXPECT_EQ(Platform::savedGames(), nullptr);
    EXPECT_EQ(Platform::dispatcher(), nullptr);
    EXPECT_EQ(Platform::Now().kind(), DateTimeKind::Local);
}

TEST(PlatformRegistry, FakesAreWhatGameCodeReachesAndCompletionsComeBeforeUpdates) {
    TestWorld tw;
    FakePlatform fakes = InstallFakePlatform(tw.world());
    EXPECT_EQ(Platform::adverts(), &fakes.adverts);
    EXPECT_EQ(Platform::gameService(), &fakes.gameService);
    EXPECT_EQ(Platform::haptics(), &fakes.haptics);
    EXPECT_EQ(Platform::urlOpener(), &fakes.urlOpener);

    fakes.clock.Advance(TimeSpan::FromDays(1));
    EXPECT_EQ(Platform::Now().ToString(), "2024-03-06T21:07:12+01:00");
    fakes.language.value = SystemLanguage::Korean;
    EXPECT_EQ(Platform::systemLanguage(), SystemLanguage::Korean);

    // Start signs in during frame 1; the answer runs at the start of frame 2, before Update.
    auto* probe = tw->CreateGameObject("probe")->AddComponent<SignInProbe>();
    tw.Frame();
    tw.Frame();
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"waiting", "signed in"}));
    EXPECT_EQ(fakes.gameService.signInRequests(), 1);
    EXPECT_TRUE(Platform::gameService()->isSignedIn());

    // A second world has its own platform.
    {
        World other;
        EXPECT_EQ(Platform::system(), nullptr);
        CreatePlatformSystem(other, true, tw.persistentFolder());
        EXPECT_NE(Platform::savedGames(), nullptr);
        EXPECT_NE(Platform::savedGames(), static_cast<ISavedGames*>(&fakes.savedGames));
    }
    EXPECT_EQ(Platform::adverts(), &fakes.adverts);
}

} // namespace

} // namespace engine::test
