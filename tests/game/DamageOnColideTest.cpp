// Contact damage: the hit on entry, the damage on every step of a lasting contact (halved for a
// super hit on a boss), the floating damage number, and a damage record without damage.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/WorldText.h"
#include "game/combat/DamageOnColide.h"
#include "game/combat/EnemyBase.h"
#include "game/combat/GamePlayObjectBase.h"
#include "tests/support/NullAudio.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

using engine::GameObject;

// Records who dealt each hit.
class OwnerProbe : public GamePlayObjectBase {
    ENGINE_OBJECT(OwnerProbe)
public:
    // Kept only to be compared. Null stands for a hit whose source has no gameplay object.
    std::vector<const GamePlayObjectBase*> owners;
    void TakeDamage(const DamageInfoBase& info, GamePlayObjectBase* owner) override {
        owners.push_back(owner);
        // Passed on after recording, so the probe still loses hit points like an ordinary target.
        GamePlayObjectBase::TakeDamage(info, owner);
    }
};
ENGINE_REFLECT(OwnerProbe, GamePlayObjectBase, r) {}

// Sources and targets are trigger circles whose overlaps come from the installed physics, so a
// test places objects, steps the world and reads hit points, sounds or popups. No damage method is
// called directly. Targets have far more hit points than any test takes away, so none dies by
// accident.
class DamageOnColideTest : public ::testing::Test {
protected:
    // A trigger circle at `at`; `configure` adds components before it goes live.
    GameObject* Trigger(const std::string& name, glm::vec2 at,
                        const std::function<void(GameObject&)>& configure) {
        // Built outside the world and attached last. Position, collider and damage values are then
        // complete when the object goes live, and no contact can see a half-configured one.
        auto detached = tw->CreateDetached(name);
        detached->transform().SetPosition({at, 0});
        detached->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
        configure(*detached);
        // The world takes over ownership; the returned pointer is only for looking at the object.
        return tw->Attach(std::move(detached));
    }
    DamageOnColide* Source(const std::string& name, glm::vec2 at, float damage,
                           bool isSuper = false) {
        GameObject* o = Trigger(name, at, [&](GameObject& g) {
            auto* d = g.AddComponent<DamageOnColide>();
            // Set before the object is attached, as a record that goes live without damage gets
            // its own log line.
            d->damageInfo.baseDamage = damage;
            d->damageInfo.isSuper = isSuper;
        });
        return o->GetComponent<DamageOnColide>();
    }
    template <class T> T* Target(glm::vec2 at, const std::function<void(T&)>& configure = {}) {
        GameObject* o = Trigger("Target", at, [&](GameObject& g) {
            auto* t = g.AddComponent<T>();
            t->maxHP = 1000;
            t->initialHP = 1000;
            // Gives each hit a sound that Posted can count, which shows hits that are noticed
            // without costing hit points.
            t->onHitAudioEvent = "hit";
            // Keeps its collider while invulnerable, so the contact lasts.
            t->invulnerableAlsoDisableCollider = false;
            // Runs after the defaults above, so a test can override them. The check is needed
            // because calling an empty std::function throws.
            if (configure)
                configure(*t);
        });
        return o->GetComponent<T>();
    }
    int Posted(std::string_view event) const { return engine::test::PostedCount(sounds, event); }

    engine::test::TestWorld tw;
    // Declared after the world because the initialisers here and below use it; members are built
    // in the order of declaration.
    engine::Physics2D& physics = engine::Physics2D::Install(tw.world());
    engine::NullAudioBackend& sounds = engine::test::InstallNullAudio(tw.world());
};

// The entry hit through TakeDamage, then the stay damage every step through the hit points.
TEST_F(DamageOnColideTest, LastingContact) {
    // Entry and stay damage both fall in the first step, so a plain source of 10 costs 10 + 10 =
    // 20 there and 10 in each later step. A super hit on a boss gives 5 + 5 and then 5. Where
    // firstStep is not twice perStep, one of the two paths treats the target differently from the
    // other.
    struct Case {
        const char* name;
        bool isSuper;
        bool boss;  // an EnemyBase with isBoss; false with `enemy` a normal enemy
        bool enemy; // else a plain gameplay object
        bool invulnerable2;
        // For a dead target the entry hit is refused but the stay damage still counts: 10 in the
        // first step and 10 in each one after.
        bool dead;
        // At 100 s it outlasts the test. The entry hit of 10 starts it, and the stay damage of the
        // same step is already blocked, so the first step costs 10 and not 20.
        float window;
        float firstStep; // hit points lost in the step the contact begins
        float perStep;   // lost in every later step
        int soundsPerStep;
    };
    const Case cases[] = {
        {"plain hit", false, false, false, false, false, 0, 20, 10, 1},
        {"super on a boss: halved, entry and stay", true, true, true, false, false, 0, 10, 5, 1},
        {"super on a normal enemy: full", true, false, true, false, false, 0, 20, 10, 1},
        {"super on a plain object: full", true, false, false, false, false, 0, 20, 10, 1},
        {"plain on a boss: full", false, true, true, false, false, 0, 20, 10, 1},
        {"forced invulnerability stops it, silently", false, false, false, true, false, 0, 0, 0, 0},
        {"the window after a drop stops it, not the sound", false, false, false, false, false, 100,
         10, 0, 1},
        {"death does not stop it", false, false, false, false, true, 0, 10, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sounds.Clear();
        GamePlayObjectBase* target = nullptr;
        // Takes the base type, so the same settings serve the enemy as well as the plain object.
        auto configure = [&](GamePlayObjectBase& t) {
            t.invulnerable2 = c.invulnerable2;
            t.invulnerableTimeAfterTakeDamage = c.window;
        };
        if (c.enemy)
            target = Target<EnemyBase>({0, 0}, [&](EnemyBase& e) {
                configure(e);
                e.isBoss = c.boss;
            });
        else
            target = Target<GamePlayObjectBase>({0, 0}, configure);
        tw.Step(); // the target starts
        // Set after the target has started, so the flag is changed on a running object, as it
        // would be in play.
        target->isDead = c.dead;
        // Moved far away and stepped there, so that the source appears with nothing in reach and
        // the contact begins in the one step that is measured.
        target->transform().SetPosition({50, 0, 0});
        tw.Step();
        DamageOnColide* source = Source("Spike", {0, 0}, 10, c.isSuper);
        target->transform().SetPosition({0.2f, 0, 0});

        tw.Step();
        EXPECT_EQ(target->Hp(), 1000 - c.firstStep);
        // Taken after the entry step, so the three later steps are measured alone. For the plain
        // hit this is 980, and 950 must remain.
        const float before = target->Hp();
        const int soundsBefore = Posted("hit");
        tw.Steps(3);
        EXPECT_EQ(target->Hp(), before - 3 * c.perStep);
        EXPECT_EQ(Posted("hit") - soundsBefore, 3 * c.soundsPerStep);
        tw->DestroyImmediate(&target->gameObject());
        tw->DestroyImmediate(&source->gameObject());
        // A step with both gone, so the old contact is over before the next case builds at the
        // same place.
        tw.Step();
    }
}

// The ram carries a gameplay object beside its damage component and is named as the owner; the
// shot has none and gives null. Exactly two entries are expected although stay damage is dealt in
// the same step, because that damage does not pass through TakeDamage.
TEST_F(DamageOnColideTest, EntryHitNamesTheSourcesOwnGameplayObject) {
    OwnerProbe* target = Target<OwnerProbe>({0, 0});
    tw.Step();
    GameObject* ram = Trigger("Ram", {0.3f, 0}, [](GameObject& g) {
        g.AddComponent<DamageOnColide>()->damageInfo.baseDamage = 30;
        g.AddComponent<GamePlayObjectBase>()->maxHP = 1;
    });
    Trigger("Shot", {-0.3f, 0},
            [](GameObject& g) { g.AddComponent<DamageOnColide>()->damageInfo.baseDamage = 5; });
    tw.Step();
    EXPECT_EQ(target->owners, (std::vector<const GamePlayObjectBase*>{
                                  ram->GetComponent<GamePlayObjectBase>(), nullptr}));
}

TEST_F(DamageOnColideTest, PopupShowsTheScaledDamageEvenWithNothingToHurt) {
    GameObject* live = tw->CreateGameObject("DamagePopup");
    tw->CreateGameObject("Text")->transform().SetParent(&live->transform());
    live->transform().Find("Text")->gameObject().AddComponent<engine::WorldText>();
    // The copy is kept outside the world and serves as the template. The live original is
    // destroyed next, or its own text would be found and counted as a popup.
    std::unique_ptr<GameObject> popup = tw->CloneDetached(*live);
    tw->DestroyImmediate(live);

    DamageOnColide* source = Source("Shard", {3, 4}, 1.5f);
    source->damagePopup = popup.get();
    // Turned on purpose: without it, the check that popups are unrotated would pass even if they
    // copied the source's angle.
    source->transform().SetEulerZ(30);
    // Each rock makes its own entry, and so its own popup. They have no gameplay object, so the
    // number cannot depend on damage being taken.
    for (int i = 0; i < 40; ++i)
        Trigger("Rock", {3.2f, 4}, [](GameObject&) {}); // nothing to hurt
    tw.Step();

    std::vector<engine::WorldText*> texts;
    tw->FindObjectsOfType(texts);
    ASSERT_EQ(texts.size(), 40u) << "one popup per entry";
    std::vector<int> allowed;
    // The number shown is the damage times a whole k from 120 to 139, rounded down. With 1.5 that
    // runs from 180 to 208; k = 121 gives 181.5 and shows 181.
    for (int k = 120; k <= 139; ++k)
        allowed.push_back(static_cast<int>(std::floor(1.5f * static_cast<float>(k))));
    std::vector<int> shown;
    for (engine::WorldText* t : texts) {
        // The text sits on a child, so the place and angle to check are those of its parent, the
        // popup's root.
        const engine::Transform& copy = *t->transform().parent();
        // The source's position, not the rock's at x = 3.2.
        EXPECT_EQ(copy.position(), glm::vec3(3, 4, 0));
        EXPECT_EQ(copy.eulerZ(), 0.0f) << "unrotated";
        shown.push_back(std::stoi(t->text));
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), shown.back()), allowed.end())
            << t->text;
    }
    // With one k shared by all popups the largest and smallest number would be equal.
    EXPECT_GT(*std::max_element(shown.begin(), shown.end()),
              *std::min_element(shown.begin(), shown.end()))
        << "k is drawn for every popup";
}

// Two spikes with the same name touch the target for several steps, yet only one line may appear:
// neither a second object nor a lasting contact repeats it.
TEST_F(DamageOnColideTest, ARecordWithoutDamageIsReportedOncePerTemplateAndDealsNothing) {
    GamePlayObjectBase* target = Target<GamePlayObjectBase>({0, 0});
    tw.Step();
    for (int i = 0; i < 2; ++i)
        Trigger("HarmlessSpike", {0.1f, 0},
                [](GameObject& g) { g.AddComponent<DamageOnColide>(); });
    tw.Steps(3);
    const std::string line = "[damage] HarmlessSpike has no baseDamage: its contacts deal 0";
    const auto lines = tw.log().Lines();
    // Looks for the text inside each line, so anything the log puts around it does not matter, and
    // counts the matches, because finding one would not rule out a second.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [&](const std::string& l) { return l.find(line) != std::string::npos; }),
        1);
    EXPECT_EQ(target->Hp(), 1000);
}

} // namespace
} // namespace Vexa
