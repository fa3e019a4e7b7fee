// What a weapon shows besides its projectiles: the charge effect on its socket and the shaking it
// passes on, and the muzzle effect, cached or one per barrel shot, with the weapon's tweaks; both
// named in data as templates.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/DataStore.h"
#include "engine/data/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/EventPropagation.h"
#include "game/loadout/SocketContainer.h"
#include "game/movement/PositionNudge.h"
#include "game/weapons/WeaponBase.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/TestWorld.h"

namespace Vexa {

// The socket container the test guns carry. It adds no behaviour of its own; NewGun fills its
// sockets by hand, and barrels and effects then find them by name.
class WeaponEffectsTestSockets : public SocketContainer {
    ENGINE_OBJECT(WeaponEffectsTestSockets)
};
// The empty body registers no field, so a data file could not fill the sockets through this type.
ENGINE_REFLECT(WeaponEffectsTestSockets, engine::Component, r) {}

namespace {

using engine::GameObject;
using engine::ParticleSystem;

// Looks at the direct children only and keeps their order, so two results can be compared with ==
// to show that the very same objects are still there. The pointers stay owned by the host and
// dangle once a child is destroyed.
std::vector<GameObject*> TempFireEffects(const GameObject& host) {
    std::vector<GameObject*> found;
    // The suffix tells muzzle effects from other children: "Flash(Clone)_TempFireEffect" is taken,
    // while a charge effect named "Glow(Clone)" is not.
    for (const auto& child : host.children())
        if (child->name().ends_with("_TempFireEffect"))
            found.push_back(child.get());
    return found;
}

class WeaponEffectsTest : public ::testing::Test {
protected:
    // A gun with sockets "glow" at (0, 0.5) turned 90 degrees and "left"/"right" muzzles at
    // (-0.3, 0.2) and (0.3, 0.2); its fields are set before it goes live, as data sets them.
    WeaponBase* NewGun(const std::function<void(WeaponBase&)>& setUp) {
        GameObject* gun = tw->CreateGameObject("Gun");
        // Kept inactive while parts are added, because the weapon makes its cached muzzle effect
        // when it goes live and needs the sockets, barrels and effect fields by then.
        gun->SetActive(false);
        auto* sockets = gun->AddComponent<WeaponEffectsTestSockets>();
        sockets->sockets.Set("glow", Socket("glow", {0, 0.5f, 0}, 0, 90));
        sockets->sockets.Set("left", Socket("left", {-0.3f, 0.2f, 0}, 0, 0));
        sockets->sockets.Set("right", Socket("right", {0.3f, 0.2f, 0}, 0, 0));
        auto* weapon = gun->AddComponent<WeaponBase>();
        weapon->barrels.resize(2);
        // The left muzzle belongs to barrel 0, which is why the cached effect is later expected at
        // (-0.3, 0.2).
        weapon->barrels[0].socketName = "left";
        weapon->barrels[1].socketName = "right";
        // Runs after the sockets and barrels exist and before activation, so a test may override
        // them or add further components to the gun.
        setUp(*weapon);
        gun->SetActive(true);
        return weapon;
    }
    void Run(float seconds) {
        // Rounds to the nearest step because a float quotient can land just below a whole number,
        // and a plain cast would then lose a step. With a step of 0.02 s, 0.4 s gives 20 steps.
        tw.Steps(static_cast<int>(std::lround(seconds / tw->time().fixedDeltaTime)));
    }

    // Must stay above the templates: their initialisers call MakeEffect, which uses the world, and
    // members are destroyed in reverse order, so the templates go before the world does.
    engine::test::TestWorld tw;
    // Effect templates: short bursts that end by themselves.
    std::unique_ptr<GameObject> glow = MakeEffect("Glow");
    std::unique_ptr<GameObject> flash = MakeEffect("Flash");

private:
    // Builds the template outside the scene, so it never plays itself. Particles start within 0.1
    // s and live 0.1 s, so a copy is over after about 0.2 s, well inside the 0.5 s waits below.
    std::unique_ptr<GameObject> MakeEffect(const char* name) {
        auto effect = tw->CreateDetached(name);
        auto* particles = effect->AddComponent<ParticleSystem>();
        particles->looping = false;
        particles->duration = 0.1f;
        particles->startLifetime = engine::FloatRange{0.1f};
        return effect;
    }
};

TEST_F(WeaponEffectsTest, TheChargeEffectPlaysOnItsSocketAndPassesTheShakingOn) {
    // The hull is no relative of the gun, so its nudge can only learn of the shaking through the
    // EventPropagation list.
    GameObject* hull = tw->CreateGameObject("Hull");
    auto* hullNudge = hull->AddComponent<PositionNudge>();
    PositionNudge* gunNudge = nullptr;
    WeaponBase* weapon = NewGun([&](WeaponBase& w) {
        w.charingEffect = glow->GetComponent<ParticleSystem>();
        w.chargingEffectSocketName = "glow";
        w.chargingTime = 0.3f;
        w.shakeWhileCharing = true;
        gunNudge = w.gameObject().AddComponent<PositionNudge>();
        w.gameObject().AddComponent<EventPropagation>()->sendEventToObjects = {hull};
    });
    EXPECT_EQ(weapon->chargingEffectInstance(), nullptr) << "made on the first charge only";

    weapon->FireStart();
    // Read right after FireStart with no step between, so the effect has to be made within that
    // call.
    ParticleSystem* effect = weapon->chargingEffectInstance();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().parent(), &weapon->transform());
    EXPECT_EQ(effect->transform().localPosition(), glm::vec3(0, 0.5f, 0));
    EXPECT_NEAR(effect->transform().localEulerZ(), 90, 1e-3f);
    EXPECT_TRUE(effect->isEmitting());
    EXPECT_TRUE(gunNudge->shaking);
    EXPECT_TRUE(hullNudge->shaking) << "passed on by the propagation";

    // 0.4 s outlasts the 0.3 s charge, so the weapon has moved from charging to firing while the
    // trigger is still held.
    Run(0.4f);
    EXPECT_EQ(weapon->firingState(), WeaponBase::FiringState::firing);
    EXPECT_FALSE(effect->isEmitting());
    EXPECT_FALSE(gunNudge->shaking);
    EXPECT_FALSE(hullNudge->shaking);

    // The next charge plays the same effect again from its start.
    weapon->FireEnd();
    weapon->FireStart();
    // The same pointer shows that the second charge reuses the first instance instead of making
    // another copy.
    EXPECT_EQ(weapon->chargingEffectInstance(), effect);
    EXPECT_TRUE(effect->isEmitting());
    EXPECT_NEAR(effect->time(), 0, 1e-6f);
}

TEST_F(WeaponEffectsTest, TheMuzzleEffectIsCachedOrMadePerShotWithTheTweaksAppliedOnce) {
    ParticleSystem* flashTemplate = flash->GetComponent<ParticleSystem>();
    // The tweak multiplies the template's own size: 2 x 3 = 6. Applied twice, it would give 18.
    flashTemplate->startSizeMultiplier = 2;
    // Looping keeps the cached effect emitting until it is told to stop. A 0.1 s burst could end
    // by itself and hide a missing stop at FireEnd.
    flashTemplate->looping = true;

    // Cached: made at creation on the first barrel, stopped, played once a charge is over and
    // stopped again when the fire ends.
    WeaponBase* cached = NewGun([&](WeaponBase& w) {
        w.fireEffect = flashTemplate;
        w.particleTweaker.startSize = 3;
        w.particleTweaker.spawnRate = 0.5f;
        w.chargingTime = 0.1f;
    });
    ParticleSystem* effect = cached->cachedFireEffect.get();
    ASSERT_NE(effect, nullptr);
    // Exactly one effect although the gun has two barrels: the cached one is not made per barrel.
    EXPECT_EQ(TempFireEffects(cached->gameObject()),
              std::vector<GameObject*>{&effect->gameObject()});
    EXPECT_EQ(effect->transform().localPosition(), glm::vec3(-0.3f, 0.2f, 0));
    EXPECT_FLOAT_EQ(effect->startSizeMultiplier, 6);
    EXPECT_FLOAT_EQ(effect->rateOverTimeMultiplier, 0.5f);
    EXPECT_FALSE(effect->isEmitting());
    cached->FireStart();
    EXPECT_FALSE(effect->isEmitting()) << "not while charging";
    // 0.2 s covers the 0.1 s charge.
    Run(0.2f);
    EXPECT_TRUE(effect->isEmitting());
    cached->FireEnd();
    EXPECT_FALSE(effect->isEmitting());

    // Per shot: one effect per barrel shot at its muzzle; finished ones play again instead of
    // new copies; going back to a pool removes them.
    flashTemplate->looping = false;
    WeaponBase* perShot = NewGun([&](WeaponBase& w) {
        w.fireEffect = flashTemplate;
        w.spawnFireEffectPerShot = true;
        w.particleTweaker.startSize = 3;
    });
    EXPECT_EQ(perShot->cachedFireEffect.get(), nullptr);
    tw.Step();
    // Called directly, without FireStart, so neither a charge nor the firing state plays a part.
    // One call shoots both barrels, hence two effects in barrel order.
    perShot->ShootProjectiles();
    std::vector<GameObject*> made = TempFireEffects(perShot->gameObject());
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->transform().localPosition(), glm::vec3(-0.3f, 0.2f, 0));
    EXPECT_EQ(made[1]->transform().localPosition(), glm::vec3(0.3f, 0.2f, 0));
    for (GameObject* m : made) {
        EXPECT_TRUE(m->GetComponent<ParticleSystem>()->isPlaying());
        EXPECT_FLOAT_EQ(m->GetComponent<ParticleSystem>()->startSizeMultiplier, 6);
    }
    // Lets both bursts finish, since an effect still playing could not be taken for the next shot.
    Run(0.5f);
    for (int i = 0; i < 3; ++i) {
        perShot->ShootProjectiles();
        Run(0.5f);
    }
    // Same objects in the same order after three more shots, so nothing was added or replaced.
    EXPECT_EQ(TempFireEffects(perShot->gameObject()), made);
    perShot->OnPooled();
    // The children are listed after a step, so a removal that is deferred to the end of the step
    // counts too.
    tw.Step();
    EXPECT_TRUE(TempFireEffects(perShot->gameObject()).empty());
}

TEST(WeaponEffectsData, EffectTemplatesNamedInDataAreTheObjectsAGunPlays) {
    engine::test::TestWorld tw;
    engine::test::TempDataRoot root;
    // Layers and tags come from the game's real project folder; the scene list, templates and
    // scene are written below, so the test does not depend on the game's own effects.
    const std::filesystem::path project = engine::test::TestWorld::DataRoot() / "project";
    std::filesystem::create_directories(root.path() / "project");
    for (const char* file : {"layers.json", "tags.json"})
        std::filesystem::copy_file(project / file, root.path() / "project" / file);
    root.Write("project/scenes.json", R"({"scenes": {"Range": "scenes/range.json"}})");
    root.Write(
        "templates/effects/glow.json",
        R"({"name": "Glow", "components": [{"type": "ParticleSystem", "rateOverTime": 30}]})");
    root.Write("templates/effects/flash.json",
               R"({"name": "Flash", "components": [{"type": "ParticleSystem", "startSize": 1}]})");
    // The single barrel names no socket, and both effects are given as a template path plus the
    // component wanted on it.
    root.Write("scenes/range.json", R"({"objects": [{"name": "Gun", "components": [{
        "type": "WeaponBase", "barrels": [{}], "chargingTime": 0.2,
        "charingEffect": {"template": "effects/glow", "component": "ParticleSystem"},
        "fireEffect": {"template": "effects/flash", "component": "ParticleSystem"},
        "particleTweaker": {"startSize": 2.5}}]}]})");
    engine::DataStore store(tw.world(), root.path());
    store.LoadProject();
    // BuildScene hands over objects that are not in the world yet; attaching them moves ownership
    // to the world and lets Find see the gun.
    for (auto& object : store.BuildScene(tw.world(), "Range"))
        tw->Attach(std::move(object));
    auto* weapon = tw->Find("Gun")->GetComponent<WeaponBase>();
    ASSERT_NE(weapon, nullptr);

    ParticleSystem* flash = weapon->cachedFireEffect.get();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->gameObject().name(), "Flash(Clone)_TempFireEffect");
    // The template sets no multiplier, so the tweak of 2.5 stands alone. Its startSize of 1 is a
    // separate field.
    EXPECT_FLOAT_EQ(flash->startSizeMultiplier, 2.5f);
    weapon->FireStart();
    ParticleSystem* glow = weapon->chargingEffectInstance();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->gameObject().name(), "Glow(Clone)");
    // The rate of 30 comes from glow.json, which shows that the copy was made from the template's
    // loaded values.
    EXPECT_FLOAT_EQ(glow->rateOverTime, 30);
    EXPECT_NE(&glow->gameObject(), store.Template("effects/glow")) << "a copy, not the template";
    // Twenty steps must outlast the 0.2 s charge, which holds for any fixed step longer than 0.01
    // s.
    tw.Steps(20);
    EXPECT_TRUE(flash->isEmitting()) << "the muzzle effect plays once the charge is over";
}

} // namespace
} // namespace Vexa
