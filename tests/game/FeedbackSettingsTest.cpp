// The readability and comfort settings: what the camera and the hit flashes make of them, and
// when the fighter's hit box shows. (How they are stored: SettingsWindowTest.)

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "engine/data/DataStore.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/control/HitboxMarker.h"
#include "game/effects/FeedbackSettings.h"
#include "game/persistence/GameConfig.h"
#include "game/persistence/SaveLocation.h"
#include "tests/game/GameFlowFixture.h"

namespace Vexa::test {
namespace {

TEST(FeedbackScales, ShakeFollowsTheStrengthAndReducedFlashingHalvesItAtMost) {
    const struct {
        bool reduced;
        float strength, scale;
    } cases[] = {{false, 1.0f, 1.0f},  {false, 0.25f, 0.25f}, {true, 1.0f, 0.5f},
                 {true, 0.25f, 0.25f}, {false, 0.0f, 0.0f},   {false, 7.0f, 1.0f}};
    for (const auto& c : cases) {
        GameConfig config;
        config.reducedFlashing = c.reduced;
        config.shakeStrength = c.strength;
        EXPECT_FLOAT_EQ(FeedbackSettings::ShakeScale(config), c.scale)
            << c.reduced << " " << c.strength;
    }
}

class FeedbackInGame : public GameFlowFixture {
protected:
    // Loads the game's real data, because the hit box test looks up the shipped fighters by name.
    // The store needs the world of the base fixture, which is constructed before it.
    FeedbackInGame() : store_(tw.world(), engine::test::TestWorld::DataRoot()) {
        store_.LoadProject();
    }
    engine::DataStore store_;
};

TEST_F(FeedbackInGame, TheSettingsAreReadLiveAndReducedFlashingSlowsTheBlinks) {
    gm().SetShakeStrength(0.5f);
    EXPECT_FLOAT_EQ(FeedbackSettings::shakeScale(), 0.5f);
    EXPECT_FLOAT_EQ(FeedbackSettings::BlinkFrequency(10.0f), 10.0f);
    gm().SetReducedFlashing(true);
    gm().SetShakeStrength(1.0f);
    EXPECT_FLOAT_EQ(FeedbackSettings::shakeScale(), 0.5f);
    // The reduced rate is also a ceiling: a blink of 10 per second is slowed to it, while one of 1
    // per second, already slower, stays as it is.
    EXPECT_FLOAT_EQ(FeedbackSettings::BlinkFrequency(10.0f),
                    FeedbackSettings::kReducedBlinksPerSecond);
    EXPECT_FLOAT_EQ(FeedbackSettings::BlinkFrequency(1.0f), 1.0f);
    // Reads the settings file into a separate config, which shows that the setter has written the
    // change to disk and not just to memory.
    GameConfig stored;
    stored.Load(SaveLocation::ConfigFilePath());
    EXPECT_TRUE(stored.reducedFlashing);
}

// Every fighter's hit box ring sits on its damage circle and shows by the rule: in a level,
// while slow or always with the setting.
TEST_F(FeedbackInGame, TheHitBoxShowsWhileSlowOrAlwaysAndOnlyInALevel) {
    for (const char* name : {"hornet", "bulwark", "phantom", "taxi"}) {
        SCOPED_TRACE(name);
        engine::GameObject* source = store_.Template(std::string("fighters/") + name);
        ASSERT_NE(source, nullptr);
        engine::GameObject* fighter = tw->Instantiate(*source);
        auto* marker = fighter->GetComponent<HitboxMarker>();
        ASSERT_NE(marker, nullptr);
        ASSERT_NE(marker->marker.get(), nullptr);
        ASSERT_EQ(marker->collider.get(), fighter->GetComponent<engine::CircleCollider2D>());
        gm().isInLevel = true;
        gm().SetAlwaysShowHitbox(false);
        tw.Frame();
        // The width as seen, sprite size times scale, has to equal the diameter of the damage
        // circle. It is measured after a frame in which the ring is due to show.
        const float ringWidth =
            marker->marker->drawnSize().x * marker->marker->transform().localScale().x;
        EXPECT_NEAR(ringWidth, 2.0f * marker->collider->radius(), 1e-4f);

        const struct {
            bool inLevel, always;
            float stepPerFrame; // world units moved each 1/60 s frame
            bool shown;
        } cases[] = {{true, false, 0.0f, true},  {true, false, 0.5f, false},
                     {true, false, 0.02f, true}, {true, true, 0.5f, true},
                     {false, true, 0.0f, false}, {false, false, 0.0f, false}};
        // The rows move one fighter in turn, so each starts where the last one ended. At 60 frames
        // per second a step of 0.5 is 30 units per second, too fast for the ring, while 0.02 is
        // 1.2 and still counts as slow. Outside a level even the always setting shows nothing.
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.inLevel << c.always << c.stepPerFrame);
            gm().isInLevel = c.inLevel;
            gm().SetAlwaysShowHitbox(c.always);
            fighter->transform().SetPosition(fighter->transform().position() +
                                             glm::vec3(c.stepPerFrame, 0.0f, 0.0f));
            tw.Frame();
            EXPECT_EQ(marker->shown(), c.shown);
            EXPECT_EQ(marker->marker->enabled(), c.shown);
        }
        tw->Destroy(fighter);
        tw.Frame();
    }
}

} // namespace
} // namespace Vexa::test
