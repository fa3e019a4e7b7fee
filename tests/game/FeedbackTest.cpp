// What the player sees of hits and deaths: the hit flash and its sparks, the hurt tint that
// gives a buff's tint back, the blink while invulnerable, pooled one-shot effects, the chain of
// explosions, the screen flash and the comfort settings; and that every enemy's data carries them.

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/DataStore.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/EnemyBase.h"
#include "game/combat/GamePlayObjectBase.h"
#include "game/core/GameManager.h"
#include "game/effects/EffectOnDead.h"
#include "game/effects/EffectOnStart.h"
#include "game/effects/ExplosionChain.h"
#include "game/effects/FeedbackSettings.h"
#include "game/effects/GamePlayCamera.h"
#include "game/effects/HitFlash.h"
#include "game/effects/InvulnerableBlink.h"
#include "game/effects/PooledEffect.h"
#include "game/effects/RealShake.h"
#include "game/effects/ScreenFlash.h"
#include "game/effects/ShakeDef.h"
#include "game/enemies/Centipede.h"
#include "game/pool/ObjectPoolManager.h"
#include "game/rewards/KillRewards.h"
#include "tests/support/NullAudio.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

using engine::GameObject;

// A material that was never flashed may lack the property altogether, and that counts as no flash.
float Flash(const engine::Renderer& r) {
    return r.material().HasProperty("Flashing") ? r.material().GetFloat("Flashing") : 0.0f;
}

class FeedbackTest : public ::testing::Test {
protected:
    // The manager is a member of this fixture, so a global pointer to it would dangle after the
    // test. It is cleared only if it still points here.
    ~FeedbackTest() override {
        if (GameManager::Instance == &manager)
            GameManager::Instance = nullptr;
    }

    // A gameplay object of 10 hit points with a sprite and a child sprite; `setUp` adds the
    // component under test before it goes live.
    GamePlayObjectBase* Target(const std::function<void(GameObject&)>& setUp) {
        // The object is built detached so that setUp can configure components before they start.
        // The body is added before setUp runs, which lets a test adjust it there, and the final
        // step lets everything start before the test acts. The world owns the result.
        auto object = tw->CreateDetached("Target");
        object->AddComponent<engine::SpriteRenderer>();
        GameObject* part = tw->CreateGameObject("Part");
        part->AddComponent<engine::SpriteRenderer>();
        auto* body = object->AddComponent<GamePlayObjectBase>();
        body->maxHP = 10;
        body->initialHP = 10;
        setUp(*object);
        GameObject* live = tw->Attach(std::move(object));
        part->transform().SetParent(&live->transform(), false);
        tw.Step();
        return body;
    }
    // A one-shot effect template: a PooledEffect over one short burst.
    std::unique_ptr<GameObject> EffectTemplate(const char* name, float duration = 0) {
        // Emission ends after 0.05 s and particles live 0.1 s, so the effect is spent after about
        // 0.15 s unless a longer duration holds it. The caller owns the template and has to keep
        // it while components point to it.
        auto effect = tw->CreateDetached(name);
        auto* pooled = effect->AddComponent<PooledEffect>();
        pooled->duration = duration;
        auto* particles = effect->AddComponent<engine::ParticleSystem>();
        particles->looping = false;
        particles->playOnAwake = false;
        particles->duration = 0.05f;
        particles->rateOverTime = 0;
        particles->bursts = {{0.0f, 3, 1, 0.01f, 1.0f}};
        particles->startLifetime = engine::FloatRange{0.1f};
        return effect;
    }
    // Effects are pooled only in tests that call this; the others exercise the path without a
    // pool.
    void UsePools() {
        GameObject* holder = tw->CreateGameObject("Pools");
        manager.poolManager = holder->AddComponent<ObjectPoolManager>();
        GameManager::Instance = &manager;
    }
    // The one-shot effects now playing.
    std::vector<GameObject*> LiveEffects() {
        std::vector<PooledEffect*> effects;
        // Without the second argument the search skips inactive objects, so copies waiting in a
        // pool are not counted.
        tw->FindObjectsOfType(effects);
        std::vector<GameObject*> live;
        for (PooledEffect* effect : effects)
            live.push_back(&effect->gameObject());
        return live;
    }
    void Run(float seconds) {
        // Rounds because the quotient can land just below a whole number, and truncating would
        // then lose a step.
        tw.Steps(static_cast<int>(std::lround(seconds / tw->time().fixedDeltaTime)));
    }

    // The comfort settings as the player's settings file would hold them.
    void UseSettings(bool reducedFlashing, float shakeStrength) {
        // Builds a new config each time, so nothing set by an earlier call carries over.
        manager.gameConfig.emplace();
        manager.gameConfig->reducedFlashing = reducedFlashing;
        manager.gameConfig->shakeStrength = shakeStrength;
        GameManager::Instance = &manager;
    }

    engine::test::TestWorld tw;
    engine::NullAudioBackend& sounds = engine::test::InstallNullAudio(tw.world());
    GameManager manager;
};

TEST_F(FeedbackTest, AHitFlashesEveryRendererWhiteBrieflyAndOnlyOnADrop) {
    HitFlash* flash = nullptr;
    GamePlayObjectBase* body = Target([&](GameObject& o) { flash = o.AddComponent<HitFlash>(); });
    std::vector<engine::Renderer*> renderers;
    body->gameObject().GetComponentsInChildren(renderers);
    ASSERT_EQ(renderers.size(), 2u);

    // The object starts at 10 hit points, so 12 is a rise. The drop to 7 then lights both the
    // body's sprite and the child's at once, before another step has run.
    body->SetHP(12);
    tw.Step();
    EXPECT_FALSE(flash->flashing()) << "a heal does not flash";
    body->SetHP(7);
    for (const engine::Renderer* r : renderers)
        EXPECT_FLOAT_EQ(Flash(*r), 1.0f);
    Run(0.1f);
    EXPECT_FALSE(flash->flashing());
    for (const engine::Renderer* r : renderers)
        EXPECT_FLOAT_EQ(Flash(*r), 0.0f);
}

// The flash borrows the same material property that buffs use, so it must remember the colour it
// replaced. At its end it restores that colour only if its own tint is still there; when blue was
// set meanwhile, blue stays and the older green is not brought back.
TEST_F(FeedbackTest, AHurtTintGivesTheBuffTintBackUnlessABuffChangedItMeanwhile) {
    const engine::Color red{1, 0.3f, 0.3f, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    struct Case {
        const char* name;
        bool changedDuringFlash;
        engine::Color expected;
    };
    const Case cases[] = {{"buff tint restored", false, green},
                          {"a newer buff tint stays", true, blue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GamePlayObjectBase* body = Target([&](GameObject& o) {
            auto* flash = o.AddComponent<HitFlash>();
            flash->tint = red;
            flash->duration = 0.1f;
        });
        auto* sprite = body->GetComponent<engine::SpriteRenderer>();
        // The buff's tint is set before the hit, so that the flash has something to give back.
        sprite->material().SetColor("BuffOverrideColor", green);
        sprite->material().SetFloat("EnableBuffOverrideColor", 1);
        body->SetHP(5);
        EXPECT_EQ(sprite->material().GetColor("BuffOverrideColor"), red);
        if (c.changedDuringFlash)
            sprite->material().SetColor("BuffOverrideColor", blue);
        Run(0.2f);
        EXPECT_EQ(sprite->material().GetColor("BuffOverrideColor"), c.expected);
        EXPECT_FLOAT_EQ(sprite->material().GetFloat("EnableBuffOverrideColor"), 1);
    }
}

TEST_F(FeedbackTest, HitSparksComeFromThePoolAndGoBackWhenSpent) {
    UsePools();
    auto sparks = EffectTemplate("Sparks");
    GamePlayObjectBase* body =
        Target([&](GameObject& o) { o.AddComponent<HitFlash>()->sparks = sparks.get(); });
    body->SetHP(9);
    tw.Step();
    ASSERT_EQ(LiveEffects().size(), 1u);
    GameObject* first = LiveEffects()[0];
    std::vector<PooledEffect*> copies;
    // Passing true counts inactive copies too, so the total covers the whole pool and not only the
    // effect that is playing.
    tw->FindObjectsOfType(copies, true);
    const std::size_t made = copies.size();
    Run(0.3f);
    EXPECT_FALSE(first->activeSelf()) << "back in its pool once its particles are gone";
    EXPECT_TRUE(LiveEffects().empty());

    // Moves the last damage far into the past, so that the time since the first hit cannot hold
    // back the second.
    body->timeLastTakenDamage = -100;
    body->SetHP(8);
    EXPECT_EQ(LiveEffects().size(), 1u);
    copies.clear();
    tw->FindObjectsOfType(copies, true);
    EXPECT_EQ(copies.size(), made) << "a hit makes no new copy";
}

// Both conditions must be met before removal. At 0.3 s the particles are spent but the duration of
// 0.5 s is not; at 0.7 s both are over and the object goes.
TEST_F(FeedbackTest, AnEffectWithoutPoolIsRemovedAfterItsDurationAndParticles) {
    auto effect = EffectTemplate("Boom", 0.5f);
    GameObject* copy = PooledEffect::Spawn(tw.world(), effect.get(), {1, 2, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().position(), glm::vec3(1, 2, 0));
    // A Ref turns false when its object is destroyed, which a raw pointer could not show.
    const engine::Ref<GameObject> ref(copy);
    Run(0.3f);
    EXPECT_TRUE(ref) << "lives its duration although its particles are gone";
    Run(0.4f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(PooledEffect::Spawn(tw.world(), nullptr, {}), nullptr);
}

TEST_F(FeedbackTest, AKillPlaysTheDeathEffectWhereTheObjectDiedAnExpiryDoesNot) {
    auto effect = EffectTemplate("Explosion");
    for (const DeadCause cause : {DeadCause::killed, DeadCause::endOfLife}) {
        SCOPED_TRACE(engine::EnumName(cause));
        GamePlayObjectBase* body = Target([&](GameObject& o) {
            // Placed away from the origin, so an effect that ignored the object's position would
            // be noticed.
            o.transform().SetPosition({3, 4, 0});
            o.AddComponent<EffectOnDead>()->effect = effect.get();
        });
        body->Dead(cause);
        tw.Step();
        const std::vector<GameObject*> live = LiveEffects();
        ASSERT_EQ(live.size(), cause == DeadCause::killed ? 1u : 0u);
        if (!live.empty()) {
            EXPECT_EQ(live[0]->transform().position(), glm::vec3(3, 4, 0));
        }
        // Lets the explosion run out before the next cause, so the count for endOfLife really
        // starts from none.
        Run(0.5f);
    }
}

TEST_F(FeedbackTest, AChainSetsOffItsExplosionsOverItsDurationThenTheFinale) {
    // The durations keep things alive for the checks at 1.1 s: 2 s for the small explosions, so
    // that all four can still be counted, and 1.2 s for the chain, so that the pointer to it
    // remains valid.
    auto small = EffectTemplate("Small", 2.0f);
    auto big = EffectTemplate("Big");
    auto chainTemplate = EffectTemplate("Chain", 1.2f);
    auto* chain = chainTemplate->AddComponent<ExplosionChain>();
    chain->explosion = small.get();
    chain->finale = big.get();
    chain->count = 4;
    chain->duration = 1.0f;
    chain->radius = 2.0f;
    GameObject* copy = PooledEffect::Spawn(tw.world(), chainTemplate.get(), {0, 0, 0});
    auto* running = copy->GetComponent<ExplosionChain>();
    Run(0.6f);
    EXPECT_EQ(running->fired(), 3) << "at 0, 0.25 and 0.5 s";
    EXPECT_FALSE(running->finished());
    // Brings the time to 1.1 s. The fourth explosion was due at 0.75 s and the finale at the end
    // of the 1 s duration, so the chain is finished.
    Run(0.5f);
    EXPECT_EQ(running->fired(), 4);
    EXPECT_TRUE(running->finished());
    int explosions = 0;
    for (GameObject* effect : LiveEffects()) {
        // Picks out the small explosions by the start of their name, which leaves the finale and
        // the chain itself out of the count.
        if (!effect->name().starts_with("Small"))
            continue;
        ++explosions;
        EXPECT_LE(glm::length(effect->transform().position()), 2.0f + 1e-4f);
    }
    EXPECT_EQ(explosions, 4);
}

TEST_F(FeedbackTest, InvulnerabilityBlinksAndEndsAtFullOpacity) {
    struct Case {
        bool reduced;
        float elapsed;
        float opacity;
    };
    // At the normal rate the opacity is low at 0, full at 0.07 s and low again at 0.13 s. With
    // reduced flashing the blink is slower, so 0.07 s still falls into the first dim phase.
    const Case cases[] = {{false, 0.0f, 0.35f},
                          {false, 0.07f, 1.0f},
                          {false, 0.13f, 0.35f},
                          {true, 0.0f, 0.35f},
                          {true, 0.07f, 0.35f}};
    InvulnerableBlink blink;
    for (const Case& c : cases) {
        UseSettings(c.reduced, 1.0f);
        EXPECT_FLOAT_EQ(blink.OpacityAt(c.elapsed), c.opacity)
            << "reduced " << c.reduced << " at " << c.elapsed;
    }
    // The last row left reduced flashing on, so it is switched off again for the part that plays
    // in the world.
    UseSettings(false, 1.0f);

    GamePlayObjectBase* body = Target([](GameObject& o) {
        o.GetComponent<GamePlayObjectBase>()->invulnerableTimeAfterTakeDamage = 0.3f;
        o.AddComponent<InvulnerableBlink>();
    });
    auto* sprite = body->GetComponent<engine::SpriteRenderer>();
    body->SetHP(5);
    tw.Step();
    EXPECT_FLOAT_EQ(sprite->material().GetFloat("opacity"), 0.35f);
    // Runs past the 0.3 s of invulnerability. Wherever in its cycle the blink stops, the sprite
    // has to be left fully opaque.
    Run(0.5f);
    EXPECT_FLOAT_EQ(sprite->material().GetFloat("opacity"), 1.0f);
}

TEST_F(FeedbackTest, TheScreenFlashFadesAndIsSkippedWithReducedFlashing) {
    ScreenFlash flash;
    flash.peak = 0.8f;
    flash.duration = 0.4f;
    EXPECT_FLOAT_EQ(flash.OpacityAt(0), 0.8f);
    // The fade is linear: halfway through 0.4 s, 0.8 has fallen to 0.4. Past the end it stays at 0
    // and does not go negative.
    EXPECT_FLOAT_EQ(flash.OpacityAt(0.2f), 0.4f);
    EXPECT_FLOAT_EQ(flash.OpacityAt(1), 0);
    UseSettings(true, 1.0f);
    EXPECT_FLOAT_EQ(flash.OpacityAt(0), 0);
}

TEST_F(FeedbackTest, ShakesScaleWithTheShakeStrengthSetting) {
    GameObject* rig = tw->CreateGameObject("Rig");
    GameObject* cameraObject = tw->CreateGameObject("Camera");
    cameraObject->transform().SetParent(&rig->transform(), false);
    auto* spring = cameraObject->AddComponent<RealShake>();
    auto* camera = cameraObject->AddComponent<GamePlayCamera>();
    ShakeDef shakes;
    shakes.shakeDescs.push_back({"boom", 10, 0, 0, TapticStength::none});
    camera->shakeDef = &shakes;
    // The manager knows the rig, while the camera component sits on its child, so ShakeCamera has
    // to find it below the current camera.
    manager.currentCamera = rig;
    GameManager::Instance = &manager;
    struct Case {
        float setting;
        float velocity;
    };
    // The shake's velocity of 10 is multiplied by the setting, limited to 0 to 1: 0.5 gives 5, 5
    // counts as 1 and -1 as 0. NaN needs its own rule, since it compares false with both limits,
    // and it counts as full strength.
    const Case cases[] = {{1, 10}, {0.5f, 5}, {0, 0}, {5, 10}, {-1, 0}, {std::nanf(""), 10}};
    for (const Case& c : cases) {
        UseSettings(false, c.setting);
        // Resets the spring so that the velocity read below comes from this shake alone.
        spring->velocity = 0;
        GamePlayCamera::ShakeCamera("boom");
        EXPECT_FLOAT_EQ(spring->velocity, c.velocity) << "setting " << c.setting;
    }
}

// Every enemy and boss part of the game's data flashes when hit and explodes when killed, with a
// pooled effect; the bosses arrive and go with an event.
TEST(FeedbackDataTest, EveryEnemyTemplateFlashesAndExplodes) {
    engine::test::TestWorld tw;
    engine::DataStore store(tw.world(), engine::test::TestWorld::DataRoot());
    store.LoadProject();
    const std::filesystem::path templates = engine::test::TestWorld::DataRoot() / "templates";
    int enemies = 0;
    // Walks the folders themselves instead of a fixed list, so a newly added template is checked
    // without touching the test.
    for (const char* folder : {"levels/common", "levels/boss"})
        for (const auto& entry : std::filesystem::directory_iterator(templates / folder)) {
            const std::string name = std::string(folder) + "/" + entry.path().stem().string();
            GameObject* root = store.Template(name);
            ASSERT_NE(root, nullptr) << name;
            std::vector<GamePlayObjectBase*> bodies;
            // Passing true includes inactive children, so parts that are switched on only later
            // are checked as well.
            root->GetComponentsInChildren(bodies, true);
            for (GamePlayObjectBase* body : bodies) {
                // Enemies and whatever else gives a reward when shot down (a mine); a
                // centipede's root only steers the chain, its segments are hit and die.
                const bool enemy =
                    (dynamic_cast<EnemyBase*>(body) && !dynamic_cast<Centipede*>(body)) ||
                    body->GetComponent<KillRewards>();
                if (!enemy)
                    continue;
                SCOPED_TRACE(name + " " + body->gameObject().name());
                ++enemies;
                EXPECT_NE(body->GetComponent<HitFlash>(), nullptr);
                const auto* onDead = body->GetComponent<EffectOnDead>();
                // Asserts instead of expecting, because the lines below dereference the component
                // and its effect.
                ASSERT_NE(onDead, nullptr);
                ASSERT_NE(onDead->effect.get(), nullptr);
                EXPECT_NE(onDead->effect->GetComponent<PooledEffect>(), nullptr);
            }
        }
    // Guards against an empty pass: if the folders or the filter yielded no bodies, the checks in
    // the loop would never run and nothing would fail.
    EXPECT_GT(enemies, 25);
    for (const char* boss :
         {"levels/boss/ring_overseer", "levels/boss/tide_warden", "levels/common/fortress_core"}) {
        SCOPED_TRACE(boss);
        GameObject* root = store.Template(boss);
        ASSERT_NE(root, nullptr);
        EXPECT_NE(root->GetComponent<EffectOnStart>(), nullptr);
        // The chain must be on the effect spawned at death, not on the boss itself.
        EXPECT_NE(root->GetComponent<EffectOnDead>()->effect->GetComponent<ExplosionChain>(),
                  nullptr);
    }
}

} // namespace
} // namespace Vexa
