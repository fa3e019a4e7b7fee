// Hit-point bars over gameplay objects, their fill bars and floating damage numbers.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "game/combat/GamePlayObjectBase.h"
#include "game/hud/DamagePopup.h"
#include "game/hud/HealthBar.h"
#include "game/hud/StatusBar.h"
#include "tests/support/TestWorld.h"

namespace Vexa::test {
namespace {

using Visibility = HealthBar::VisibilityType;

// Puts a hit-point bar and the object it watches into a test world, changes the hit points and
// reads back what the bar shows. Build wires both up, and the tests then drive them with SetHp and
// frames of chosen length, so fade times are exact sums. What is on show is read from the fill's
// sprite and the text, not from the bar's own node. The damage popup is tested apart from this, in
// a world of its own.
class HealthBarTest : public ::testing::Test {
protected:
    // An object of 100 hit points at (1, 2) with a bar half a unit above it; the bar's fill and
    // its backing on a child, the text on another.
    HealthBar& Build(Visibility type, bool lock = false) {
        // The node stays detached until its fields are set, so the object enters the world with
        // its hit points already configured.
        auto enemy = tw->CreateDetached("Enemy");
        enemy->transform().SetPosition({1, 2, 0});
        auto* hp = enemy->AddComponent<GamePlayObjectBase>();
        hp->initialHPAsMaxHP = true;
        hp->initialHP = 100;
        objectNode = tw->Attach(std::move(enemy));
        object = objectNode->GetComponent<GamePlayObjectBase>();
        // The object gets a frame in the world before the bar is built, so the bar meets one that
        // is already running.
        tw.Frame();
        auto barNode = tw->CreateDetached("HealthBar");
        barNode->transform().SetPosition({1, 2.5f, 0});
        auto* healthBar = barNode->AddComponent<HealthBar>();
        healthBar->gamePlayObject = object;
        healthBar->visibilityType = type;
        healthBar->lockRelativeLocation = lock;
        // Opacity left after t seconds is (1 - t / 2) squared, from the two seconds and the
        // exponent of 2.
        healthBar->fadeoutDuration = 2;
        healthBar->fadeoutCurve = 2;
        engine::GameObject* fill =
            tw->Attach(tw->CreateDetached("Bar"), nullptr, &barNode->transform());
        healthBar->bar = fill->AddComponent<engine::SpriteRenderer>();
        fill->AddComponent<StatusBar>();
        tw->Attach(tw->CreateDetached("Back"), nullptr, &fill->transform())
            ->AddComponent<engine::SpriteRenderer>();
        engine::GameObject* label =
            tw->Attach(tw->CreateDetached("Label"), nullptr, &barNode->transform());
        healthBar->text = label->AddComponent<engine::WorldText>();
        // The bar goes in last, once its object, sprite and text are all assigned and its children
        // hang below it.
        return *tw->Attach(std::move(barNode))->GetComponent<HealthBar>();
    }
    // The bar hides by switching off the fill's node, so that flag is the one to read.
    bool Shown(const HealthBar& bar) const { return bar.bar->gameObject().activeSelf(); }
    float Opacity(const HealthBar& bar) const { return bar.bar->material().GetFloat("opacity"); }

    engine::test::TestWorld tw;
    engine::GameObject* objectNode = nullptr;
    GamePlayObjectBase* object = nullptr;
};

TEST_F(HealthBarTest, VisibilityByTypeAndHitPoints) {
    struct Case {
        Visibility type;
        float hp;
        bool visible;
    };
    // 30 and 31 bracket the low limit, which includes 30. IsVisible is asked with no frame in
    // between, so a ShowChanged bar at 99 answers by its hit points alone, not by the change just
    // made.
    const Case cases[] = {
        {Visibility::ShowAlways, 100, true},  {Visibility::ShowNotFull, 100, false},
        {Visibility::ShowNotFull, 99, true},  {Visibility::ShowChanged, 99, false},
        {Visibility::ShowChanged, 30, true},  {Visibility::ShowNotFull, 30, true},
        {Visibility::ShowChanged, 31, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << engine::EnumName(c.type) << " at " << c.hp);
        HealthBar& bar = Build(c.type);
        object->SetHp(c.hp);
        EXPECT_EQ(bar.IsVisible(), c.visible);
        tw->Destroy(objectNode);
        tw.Frame();
        EXPECT_EQ(bar.IsVisible(), c.type == Visibility::ShowAlways) << "without its object";
        // Both nodes are gone before the next case builds its own pair in the same world.
        tw->Destroy(&bar.gameObject());
        tw.Frame();
    }
}

TEST_F(HealthBarTest, AChangeShowsTheBarThatThenFadesOut) {
    HealthBar& bar = Build(Visibility::ShowChanged);
    tw.Frame();
    EXPECT_FALSE(Shown(bar)) << "hidden from the start";
    object->SetHp(60);
    // A frame of zero length lets the bar notice the change without using up any fade time, so the
    // opacity is still exactly 1.
    tw.Frame(0.0);
    EXPECT_TRUE(Shown(bar));
    EXPECT_FLOAT_EQ(Opacity(bar), 1);
    EXPECT_FLOAT_EQ(bar.bar->material().GetFloat("percentage"), 0.6f);
    EXPECT_EQ(bar.text->text, "60%");
    // Half the fade gone: (1 - 0.5)^2 of the opacity is left, backing and text alike.
    tw.Frames(10, 0.1);
    EXPECT_NEAR(Opacity(bar), 0.25f, 1e-4);
    // The backing is the fill's only child and has a material of its own to fade.
    EXPECT_NEAR(bar.bar->gameObject()
                    .transform()
                    .GetChild(0)
                    ->gameObject()
                    .GetComponent<engine::SpriteRenderer>()
                    ->material()
                    .GetFloat("opacity"),
                0.25f, 1e-4);
    EXPECT_NEAR(bar.text->color.a, 0.25f, 1e-4);
    // This brings the total to 2.1 seconds; the extra tenth keeps rounding in the summed steps
    // from leaving the two second fade unfinished.
    tw.Frames(11, 0.1);
    EXPECT_FALSE(Shown(bar));
    EXPECT_FALSE(bar.text->gameObject().activeSelf());

    // Low hit points keep it up; the colour turns at the threshold.
    object->SetHp(12.5f);
    // Three seconds outlast the whole fade, so a bar still showing is held up by its low hit
    // points.
    tw.Frames(30, 0.1);
    EXPECT_TRUE(Shown(bar));
    EXPECT_EQ(bar.text->text, "12%") << "truncated";
    const auto* status = bar.bar->gameObject().GetComponent<StatusBar>();
    EXPECT_EQ(bar.bar->color, status->lowColor);
    object->SetHp(-5);
    tw.Frame();
    EXPECT_FLOAT_EQ(bar.bar->material().GetFloat("percentage"), 0) << "clamped";
}

TEST_F(HealthBarTest, ALockedBarFollowsAtItsOffsetAndNeverTurns) {
    HealthBar& bar = Build(Visibility::ShowAlways, /*lock=*/true);
    // Build put the bar at (1, 2.5) over an object at (1, 2), an offset of (0, 0.5). Moving the
    // object to (4, -1) must therefore carry the bar to (4, -0.5).
    objectNode->transform().SetPosition({4, -1, 0});
    bar.transform().SetRotation(glm::angleAxis(1.0f, glm::vec3(0, 0, 1)));
    tw.Frame();
    const glm::vec3 at = bar.transform().position();
    EXPECT_FLOAT_EQ(at.x, 4);
    EXPECT_FLOAT_EQ(at.y, -0.5f);
    // glm takes w first, so this is the identity: the turn of one radian given above is undone
    // within the frame.
    EXPECT_EQ(bar.transform().rotation(), glm::quat(1, 0, 0, 0));
}

TEST(DamagePopupTest, ShowsTwoDecimalsAndGoesAfterItsDuration) {
    engine::test::TestWorld tw;
    engine::GameObject* node = tw->CreateGameObject("Popup");
    auto* popup = node->AddComponent<DamagePopup>();
    popup->text = node->AddComponent<engine::WorldText>();
    popup->duration = 0.5f;
    popup->SetValue(12.345f);
    EXPECT_EQ(popup->text->text, "12.35");
    // The reference turns false once the node is destroyed, so it can be tested after the popup
    // has gone, when the raw pointer could not be used.
    engine::Ref<engine::GameObject> alive(node);
    // 0.4 seconds, short of the duration of 0.5; the ten frames after it reach 0.6.
    tw.Frames(20, 0.02);
    EXPECT_TRUE(alive);
    tw.Frames(10, 0.02);
    EXPECT_FALSE(alive);
}

} // namespace
} // namespace Vexa::test
