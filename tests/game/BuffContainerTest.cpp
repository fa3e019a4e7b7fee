// The buff container: adding, stacking, evaluation order, expiry, look-ups through the
// hierarchy and the mapper, the tint on gameplay objects and the attached effects.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/buffs/BuffContainer.h"
#include "game/buffs/BuffContainerMapper.h"
#include "game/buffs/BuffObj.h"
#include "game/buffs/BuffValue.h"
#include "game/combat/GamePlayObjectBase.h"
#include "game/weapons/WeaponControl.h"
#include "tests/support/TestWorld.h"

namespace Vexa::test {

namespace {

using Lines = std::vector<std::string>;

// Notes every call as "<name> <call>" and adds `delta`'s bias and multipler when evaluated.
class BuffTestProbe : public BuffObj {
    ENGINE_OBJECT(BuffTestProbe)
public:
    // Not owned: it points at the fixture's list, and clones write to the same one. While it is
    // null, calls go unrecorded.
    Lines* journal = nullptr;
    float addBias = 0;
    float addMultipler = 0;

    void OnApplied(engine::GameObject*) override { Note("applied"); }
    void OnRemoved(engine::GameObject*) override { Note("removed"); }
    void OnStacked(BuffObj& newObj) override { Note("stacked " + newObj.name()); }
    // Besides its two additions it sets an override of 99. The tests that expect a different
    // number thereby prove that the override is ignored.
    void Eval(BuffValue& value) override {
        Note("eval");
        value.baseValueBias += addBias;
        value.multipler += addMultipler;
        value.overrideValue = 99;
        value.useOverrideValue = true;
    }
    // The probe's own fields are copied by hand here, so a field added to the class needs a line
    // here as well.
    std::unique_ptr<BuffObj> Clone() const override {
        auto clone = MakeClone<BuffTestProbe>();
        clone->journal = journal;
        clone->addBias = addBias;
        clone->addMultipler = addMultipler;
        return clone;
    }

private:
    void Note(const std::string& call) {
        if (journal)
            journal->push_back(name() + " " + call);
    }
};
ENGINE_REFLECT(BuffTestProbe, BuffObj, r) {}

// Weapon scripts as far as the "idlerate" rule looks for them.
class BuffTestWeaponControl : public WeaponControl {
    ENGINE_OBJECT(BuffTestWeaponControl)
};
ENGINE_REFLECT(BuffTestWeaponControl, WeaponControl, r) {}

class BuffContainerTest : public ::testing::Test {
protected:
    // Builds a buff that belongs to the caller until it is moved into AddBuff. The name labels the
    // journal lines, while id and slot decide whether two buffs count as the same. The lifetime of
    // 100 s is far longer than the tests run, so a probe expires just where a test shortens it.
    std::unique_ptr<BuffTestProbe> Probe(const std::string& name, const std::string& id,
                                         std::string slot = "firerate", int priority = 0) {
        auto buff = std::make_unique<BuffTestProbe>();
        buff->SetName(name);
        buff->id = id;
        buff->slot = std::move(slot);
        buff->priority = priority;
        buff->lifeSpan = 100;
        buff->journal = &journal;
        return buff;
    }
    engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = tw->CreateGameObject(name);
        if (parent)
            o->transform().SetParent(&parent->transform());
        return o;
    }
    // Returns the lines noted so far and leaves the journal empty, so each check covers the calls
    // since the last Take.
    Lines Take() { return std::exchange(journal, {}); }

    engine::test::TestWorld tw;
    Lines journal;
    engine::GameObject* fighter = Object("Fighter");
    // Depends on `fighter`, which in turn needs `tw`, so these members have to keep their order.
    BuffContainer* container = fighter->AddComponent<BuffContainer>();
};

// AddBuff answers with the entry that is in the container afterwards. For the second probe that is
// the first one, which gets OnStacked with the newcomer as its argument.
TEST_F(BuffContainerTest, SameIdStacksOntoTheFirstAndKeepsOneEntry) {
    BuffObj* first = container->AddBuff(Probe("first", "boost"));
    BuffObj* again = container->AddBuff(Probe("second", "boost"));
    EXPECT_EQ(again, first);
    EXPECT_EQ(container->Buffs("firerate").size(), 1u);
    EXPECT_EQ(first->container.get(), container);
    // The second is neither applied nor kept; the same id in another slot is a buff of its own.
    container->AddBuff(Probe("elsewhere", "boost", "movespeed"));
    EXPECT_EQ(Take(), (Lines{"first applied", "first stacked second", "elsewhere applied"}));
    EXPECT_EQ(container->FindBuff("boost", "firerate"), first);
    // Id and slot must both match: "boost" exists, but not in the "magnet" slot.
    EXPECT_EQ(container->FindBuff("boost", "magnet"), nullptr);
    EXPECT_EQ(container->FindBuff("other", "firerate"), nullptr);
}

TEST_F(BuffContainerTest, EvaluatesLowestPriorityFirstAndEqualOnesInArrivalOrder) {
    struct Case {
        std::vector<std::pair<std::string, int>> added; // name, priority
        Lines evaluated;
    };
    const std::vector<Case> cases = {
        {{{"p5", 5}, {"p1", 1}}, {"p1 eval", "p5 eval"}},
        {{{"p1", 1}, {"p5", 5}}, {"p1 eval", "p5 eval"}},
        {{{"a3", 3}, {"b1", 1}, {"c3", 3}, {"d2", 2}, {"e3", 3}},
         {"b1 eval", "d2 eval", "a3 eval", "c3 eval", "e3 eval"}},
        {{{"x", 0}, {"y", 0}, {"z", -4}}, {"z eval", "x eval", "y eval"}},
    };
    for (const Case& c : cases) {
        // A holder of its own for each case, so buffs from the case before are not evaluated along
        // with these.
        BuffContainer* own = Object("Holder")->AddComponent<BuffContainer>();
        for (const auto& [name, priority] : c.added)
            own->AddBuff(Probe(name, name, "firerate", priority));
        // Throws away the "applied" lines, so that the comparison sees nothing but the evaluation.
        Take();
        BuffValue value;
        own->Eval(value, "firerate");
        // In the long case the priorities arrive as 3, 1, 3, 2, 3. Sorted they run b1, d2 and then
        // a3, c3, e3, which keep their arrival order. A priority may be negative: -4 goes ahead of
        // the two zeros.
        EXPECT_EQ(Take(), c.evaluated) << c.evaluated.front();
    }
}

TEST_F(BuffContainerTest, ExpiresInTheFirstStepAtOrBelowZeroAndPermanentStays) {
    // The steps a lifetime of 3 needs to reach 0 when 0.02 s is taken off per step.
    int steps = 0;
    // 0.02 has no exact float value, so 3 / 0.02 = 150 may be off by a step. Repeating the
    // subtraction finds the number of steps with the same rounding the lifetime goes through.
    for (float left = 3; left > 0; left -= 0.02f)
        ++steps;
    ASSERT_GE(steps, 150);

    auto timed = Probe("timed", "timed");
    timed->lifeSpan = 3;
    auto permanent = Probe("permanent", "permanent", "movespeed");
    // A lifetime of 0 would end an ordinary buff at once, so its survival shows that `permanent`
    // is what counts.
    permanent->lifeSpan = 0;
    permanent->permanent = true;
    container->AddBuff(std::move(timed));
    container->AddBuff(std::move(permanent));
    Take();

    // One step fewer than needed: the buff must still be there after each of these, and the single
    // step after the loop has to remove it.
    for (int i = 1; i < steps; ++i) {
        tw.Step();
        ASSERT_NE(container->FindBuff("timed", "firerate"), nullptr) << "step " << i;
    }
    tw.Step();
    EXPECT_EQ(container->FindBuff("timed", "firerate"), nullptr);
    // The whole journal is compared, so this also rules out a second removal and a removal of the
    // permanent buff.
    EXPECT_EQ(Take(), Lines{"timed removed"});
    tw.Steps(10);
    BuffObj* kept = container->FindBuff("permanent", "movespeed");
    ASSERT_NE(kept, nullptr);
    // Still exactly 0, so the lifetime of a permanent buff is not counted down either.
    EXPECT_EQ(kept->lifeSpan, 0);
}

TEST_F(BuffContainerTest, ValueIsBasePlusBiasTimesBaseMultiplierOnly) {
    struct Case {
        BuffValue value;
        float expected;
    };
    // Has a different `multipler` and an active override, neither of which may show: (10 + 0) * 1
    // = 10.
    BuffValue noisy;
    noisy.baseValue = 10;
    noisy.multipler = 5;
    noisy.overrideValue = 3;
    noisy.useOverrideValue = true;
    // With bias and base multiplier set the result is (10 + 2) * 1.5 = 18. Multiplying before
    // adding would give 17.
    BuffValue full = noisy;
    full.baseValueBias = 2;
    full.baseValueMultipler = 1.5f;
    const std::vector<Case> cases = {{BuffValue{}, 0}, {noisy, 10}, {full, 18}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.value.Value(), c.expected);

    // Both multipliers go back to 1 rather than 0; with a base multiplier of 0 each later value
    // would be 0.
    full.Reset();
    EXPECT_EQ(full.baseValue, 0);
    EXPECT_EQ(full.baseValueMultipler, 1);
    EXPECT_EQ(full.baseValueBias, 0);
    EXPECT_EQ(full.multipler, 1);
    EXPECT_EQ(full.overrideValue, 0);
    EXPECT_FALSE(full.useOverrideValue);

    // A buff that only raises `multipler` (and sets the override) leaves the number alone.
    auto onlyMultiplier = Probe("wide", "wide");
    // The slot's `multipler` rises by 4 and the probe sets its override to 99, yet the 7 passed in
    // must come back unchanged.
    onlyMultiplier->addMultipler = 4;
    container->AddBuff(std::move(onlyMultiplier));
    EXPECT_FLOAT_EQ(BuffContainer::Evaluate(container, "firerate", 7), 7);
    // No container, or a slot never used: the base value.
    EXPECT_FLOAT_EQ(BuffContainer::Evaluate(nullptr, "firerate", 7), 7);
    EXPECT_FLOAT_EQ(BuffContainer::Evaluate(container, "magnet", 7), 7);
}

TEST_F(BuffContainerTest, FindsTheContainerUpTheHierarchyOrThroughTheMapper) {
    // What one scene yields: the object and component to ask about, and the answers expected from
    // the two look-ups, null where nothing should be found.
    struct Found {
        engine::GameObject* asked;
        const engine::Component* component;
        BuffContainer* plain;      // GetBuffContainer
        BuffContainer* withMapper; // GetBuffContainerWithMapper
    };
    struct Case {
        const char* name;
        // A function rather than finished data, so a scene is built when its turn comes. None of
        // them hangs below the fixture's fighter, whose own container would otherwise be found.
        std::function<Found()> build;
    };
    const auto containerOn = [this](const char* name, bool enabled) {
        auto* c = Object(name)->AddComponent<BuffContainer>();
        c->SetEnabled(enabled);
        return c;
    };
    // Puts the pairs into the mapper in the order given, which matters when a component is listed
    // twice.
    const auto mapperOn = [](engine::GameObject* o,
                             std::vector<std::pair<const engine::Component*, BuffContainer*>> map) {
        auto* mapper = o->AddComponent<BuffContainerMapper>();
        for (const auto& [cmp, mapped] : map) {
            ComponentSelecter entry;
            // The map's field is not const while the cases carry const pointers. The cast just
            // lets the address be stored.
            entry.component = const_cast<engine::Component*>(cmp);
            entry.buffContainer = mapped;
            mapper->theMap.push_back(entry);
        }
    };
    // A disabled container on the way up ends the search with null, even where a mapper has an
    // enabled entry for the component. In "mapper entry" the mapper sits on the parent, so it too
    // is found up the hierarchy. The gun is listed there twice: its disabled container is passed
    // over and the next entry is used. An entry for another component does not help.
    const std::vector<Case> cases = {
        {"own",
         [&] {
             engine::GameObject* o = Object("Own");
             auto* c = o->AddComponent<BuffContainer>();
             return Found{o, &o->transform(), c, c};
         }},
        {"ancestor",
         [&] {
             engine::GameObject* root = Object("Root");
             auto* c = root->AddComponent<BuffContainer>();
             engine::GameObject* gun = Object("Gun", Object("Wing", root));
             return Found{gun, &gun->transform(), c, c};
         }},
        {"disabled own",
         [&] {
             engine::GameObject* o = Object("Off");
             o->AddComponent<BuffContainer>()->SetEnabled(false);
             return Found{o, &o->transform(), nullptr, nullptr};
         }},
        {"disabled ancestor, mapper below it",
         [&] {
             engine::GameObject* root = Object("Root");
             root->AddComponent<BuffContainer>()->SetEnabled(false);
             engine::GameObject* gun = Object("Gun", root);
             mapperOn(gun, {{&gun->transform(), containerOn("Mapped", true)}});
             return Found{gun, &gun->transform(), nullptr, nullptr};
         }},
        {"mapper entry",
         [&] {
             engine::GameObject* root = Object("Root");
             engine::GameObject* gun = Object("Gun", root);
             engine::GameObject* other = Object("Other");
             BuffContainer* wanted = containerOn("Wanted", true);
             mapperOn(root, {{&other->transform(), containerOn("ForOther", true)},
                             {&gun->transform(), containerOn("Disabled", false)},
                             {&gun->transform(), wanted}});
             return Found{gun, &gun->transform(), nullptr, wanted};
         }},
        {"mapper without an entry for the component",
         [&] {
             engine::GameObject* gun = Object("Gun");
             engine::GameObject* other = Object("Other");
             mapperOn(gun, {{&other->transform(), containerOn("ForOther", true)}});
             return Found{gun, &gun->transform(), nullptr, nullptr};
         }},
        {"nothing",
         [&] {
             engine::GameObject* o = Object("Bare");
             return Found{o, &o->transform(), nullptr, nullptr};
         }},
    };
    for (const Case& c : cases) {
        const Found f = c.build();
        EXPECT_EQ(BuffContainer::GetBuffContainer(f.asked), f.plain) << c.name;
        // The component chooses the mapper entry, while the object is where the search starts.
        EXPECT_EQ(BuffContainer::GetBuffContainerWithMapper(f.asked, f.component), f.withMapper)
            << c.name;
    }
    EXPECT_EQ(BuffContainer::GetBuffContainer(nullptr), nullptr);
}

TEST_F(BuffContainerTest, RefusesAbsentAndNamelessBuffsAndIdleRateWithoutWeaponScripts) {
    EXPECT_EQ(container->AddBuff(nullptr), nullptr);
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Error, "[buff] Fighter: no buff to add"));

    EXPECT_EQ(container->AddBuff(Probe("nameless", "")), nullptr);
    EXPECT_TRUE(
        tw.log().Contains(engine::LogLevel::Error, "[buff] buff \"nameless\" has no \"id\""));
    EXPECT_TRUE(container->Buffs("firerate").empty());

    // Taken before the refused "idlerate" buff, so that the equal count afterwards shows this
    // refusal logs no error, unlike the two above.
    const std::size_t errors = tw.log().Count(engine::LogLevel::Error);
    EXPECT_EQ(container->AddBuff(Probe("rest", "rest", "idlerate")), nullptr);
    EXPECT_TRUE(container->Buffs("idlerate").empty());
    EXPECT_EQ(tw.log().Count(engine::LogLevel::Error), errors); // dropped silently
    // None of the three refused buffs may have been told that it was applied.
    EXPECT_EQ(Take(), Lines{});

    // The weapon script sits two levels below the fighter, so the search has to go down through
    // the children's children. With it in place the same kind of buff is accepted.
    Object("Scripts", Object("Wing", fighter))->AddComponent<BuffTestWeaponControl>();
    EXPECT_NE(container->AddBuff(Probe("rest", "rest", "idlerate")), nullptr);
    EXPECT_EQ(container->Buffs("idlerate").size(), 1u);
}

TEST_F(BuffContainerTest, ListsBuffsSlotBySlotInFirstUseOrder) {
    container->AddBuff(Probe("a", "alpha", "movespeed"));
    container->AddBuff(Probe("b", "beta", "firerate"));
    container->AddBuff(Probe("c", "gamma", "movespeed", -1));
    // The "movespeed" slot comes first because it was used first. Within it, priority -1 puts
    // gamma ahead of alpha although it was added last. The list shows ids, not names.
    EXPECT_EQ(container->ListBuffs(), "buffs:\n    gamma\n    alpha\n    beta\n");
    ASSERT_TRUE(container->RemoveBuff(container->FindBuff("alpha", "movespeed")));
    // Removing null is allowed and reports that nothing was removed.
    EXPECT_FALSE(container->RemoveBuff(nullptr));
    EXPECT_EQ(container->ListBuffs(), "buffs:\n    gamma\n    beta\n");
}

TEST_F(BuffContainerTest, TintsEveryGameplayObjectOnAndBelowWhileTheBuffIsActive) {
    engine::GameObject* wing = Object("Wing", fighter);
    std::vector<engine::SpriteRenderer*> renderers;
    for (engine::GameObject* o : {fighter, wing}) {
        o->AddComponent<GamePlayObjectBase>();
        renderers.push_back(o->AddComponent<engine::SpriteRenderer>());
    }
    // Stands outside the fighter's hierarchy, so its material must stay as it is.
    engine::SpriteRenderer* bystander = Object("Bystander")->AddComponent<engine::SpriteRenderer>();
    const engine::Color red(1, 0, 0, 1);
    auto tinted = Probe("tinted", "tinted");
    tinted->enableColorOverride = true;
    tinted->colorOverride = red;
    // A buff without a tint goes in next to the tinted one, so that its removal further down can
    // show that the colour stays.
    container->AddBuff(Probe("plain", "plain"));
    BuffObj* added = container->AddBuff(std::move(tinted));

    const auto enabledOf = [](const engine::SpriteRenderer* r) {
        return r->material().GetFloat("EnableBuffOverrideColor");
    };
    // The fighter and its wing must both show the tint: the switch reads 1 and the colour is the
    // buff's own.
    for (const engine::SpriteRenderer* r : renderers) {
        EXPECT_EQ(enabledOf(r), 1);
        EXPECT_EQ(r->material().GetColor("BuffOverrideColor").vec4(), red.vec4());
    }
    EXPECT_EQ(enabledOf(bystander), 0);
    EXPECT_TRUE(tw.log().Contains("[buff color] Wing set override color to"));

    container->RemoveBuff(container->FindBuff("plain", "firerate"));
    EXPECT_EQ(enabledOf(renderers[0]), 1); // an untinted buff leaves the tint alone
    container->RemoveBuff(added);
    for (const engine::SpriteRenderer* r : renderers)
        EXPECT_EQ(enabledOf(r), 0);
    EXPECT_TRUE(tw.log().Contains("[buff color] Fighter removed override color"));
}

// When a buff ends, its effect either stays to play "effectFadeOut", if its animator has that
// state, or is destroyed. The three cases run through the same steps and differ in the animator
// alone.
TEST_F(BuffContainerTest, EffectFollowsTheBuffAndFadesOrGoesWhenItEnds) {
    auto fading = std::make_unique<engine::AnimatorController>();
    {
        engine::AnimatorLayer layer;
        layer.name = "Base";
        for (const char* state : {"Idle", "effectFadeOut"}) {
            engine::AnimatorState s;
            s.name = state;
            // Looping keeps the fade state running, so it is still the current one when the test
            // looks after a step.
            s.loop = true;
            layer.states.push_back(s);
        }
        fading->layers.push_back(layer);
        // Called once the layers are complete and before an animator is given the controller.
        fading->Prepare();
    }
    auto silent = std::make_unique<engine::AnimatorController>();
    {
        engine::AnimatorLayer layer;
        layer.name = "Base";
        // The one state here is "Idle", so the animator exists but has nothing to fade with.
        engine::AnimatorState s;
        s.name = "Idle";
        layer.states.push_back(s);
        silent->layers.push_back(layer);
        silent->Prepare();
    }
    struct Case {
        const char* name;
        engine::AnimatorController* controller; // null: no animator at all
        bool fades;
    };
    const std::vector<Case> cases = {
        {"with the fade state", fading.get(), true},
        {"animator without the fade state", silent.get(), false},
        {"no animator", nullptr, false},
    };
    // The fighter is turned by 30 degrees so that the rotation check means something. An effect
    // that turned with it would have w = cos 15°, about 0.966, instead of the expected 1: it takes
    // the position but stays upright.
    fighter->transform().SetPositionAndRotation(
        {3, 4, 0}, glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
    for (const Case& c : cases) {
        // Owned by this round of the loop, and used as the prefab of which the container shows a
        // copy.
        auto effect = tw->CreateDetached("Spark");
        if (c.controller)
            effect->AddComponent<engine::Animator>()->SetController(c.controller);
        auto buff = Probe("sparkly", "sparkly");
        buff->displayParticle = effect.get();
        BuffObj* added = container->AddBuff(std::move(buff));

        // Held as a Ref, because in two of the cases the object is destroyed and the test then
        // asks whether it is still there.
        const engine::Ref<engine::GameObject> shown = container->BuffParticle("sparkly");
        ASSERT_TRUE(shown) << c.name;
        EXPECT_EQ(shown->transform().parent(), &fighter->transform()) << c.name;
        const glm::vec3 at = shown->transform().position();
        EXPECT_NEAR(at.x, 3, 1e-5f) << c.name;
        EXPECT_NEAR(at.y, 4, 1e-5f) << c.name;
        EXPECT_NEAR(shown->transform().rotation().w, 1.0f, 1e-6f) << c.name;

        container->RemoveBuff(added);
        // The container lets go of the effect at once, also in the case where the object stays in
        // the world to fade.
        EXPECT_EQ(container->BuffParticle("sparkly"), nullptr) << c.name;
        // The removal takes effect with the step, so the check has to wait for it.
        tw.Step();
        EXPECT_EQ(static_cast<bool>(shown), c.fades) << c.name;
        if (c.fades) {
            EXPECT_TRUE(shown->GetComponent<engine::Animator>()->GetCurrentStateInfo(0).IsName(
                "effectFadeOut"));
            // The fading copy would otherwise stay below the fighter while the next case runs.
            tw->Destroy(shown.get());
        }
    }
}

// The same id in two slots makes two buffs, but the effects are kept by id alone. The second
// buff's effect therefore takes the place of the first one's, and the first must be destroyed or
// it would stay on the fighter with nothing left to remove it.
TEST_F(BuffContainerTest, EffectReplacedUnderTheSameIdIsNotLeftBehind) {
    auto effect = tw->CreateDetached("Spark");
    auto first = Probe("first", "shared", "firerate");
    first->displayParticle = effect.get();
    auto second = Probe("second", "shared", "movespeed");
    second->displayParticle = effect.get();
    container->AddBuff(std::move(first));
    // Has to be fetched before the second buff is added, as afterwards the id leads to the new
    // effect.
    const engine::Ref<engine::GameObject> replaced = container->BuffParticle("shared");
    container->AddBuff(std::move(second));
    const engine::Ref<engine::GameObject> current = container->BuffParticle("shared");
    ASSERT_TRUE(current);
    EXPECT_NE(current.get(), replaced.get());
    // Gives the destruction of the old effect time to happen; the new one must survive the same
    // step.
    tw.Step();
    EXPECT_FALSE(replaced);
    EXPECT_TRUE(current);
}

} // namespace

} // namespace Vexa::test
