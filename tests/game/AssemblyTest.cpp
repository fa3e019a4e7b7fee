// Fighters assembled from their records on the game's real data: the tree, the main weapon by
// attack level, the loadouts within the LDP budget flying to their sockets, the slot context of
// expression values, the Lua loadout table in a level, and bad records in the save file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/FileSystem.h"
#include "engine/core/ForEachComponentBelow.h"
#include "engine/core/Transform.h"
#include "engine/data/DataStore.h"
#include "engine/data/Reflect.h"
#include "engine/lua/LuaHost.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/buffs/BuffContainer.h"
#include "game/combat/ControllerBase.h"
#include "game/combat/DamageOnColide.h"
#include "game/combat/EnemyBase.h"
#include "game/combat/FighterBase.h"
#include "game/combat/IDeadAware.h"
#include "game/combat/Player.h"
#include "game/core/GameManager.h"
#include "game/core/RunSummary.h"
#include "game/loadout/Assemblers.h"
#include "game/loadout/Assembly.h"
#include "game/loadout/Loadout.h"
#include "game/loadout/LoadoutContext.h"
#include "game/loadout/LoadoutSizeController.h"
#include "game/loadout/ObjectDependencies.h"
#include "game/loadout/SocketContainer.h"
#include "game/movement/CommonPositionModifier.h"
#include "game/movement/FollowingMovement.h"
#include "game/persistence/FighterDescription.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/ItemDatabase.h"
#include "game/persistence/SaveLocation.h"
#include "game/script/FzExprValue.h"
#include "game/script/LuaSync.h"
#include "game/script/VexaLuaClient.h"
#include "game/weapons/ProjectileBase.h"
#include "game/weapons/WeaponBase.h"
#include "tests/support/SaveFolderScope.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

using engine::LogLevel;

// Counts the deaths by a killing blow of the object it sits on.
class DeathCount : public engine::Behaviour, public IDeadAware {
    ENGINE_OBJECT(DeathCount)
public:
    // Points at a counter owned by the test, which must outlive the component. While it is null, a
    // death is not counted.
    int* killed = nullptr;
    void OnDead(DeadCause cause) override {
        if (killed && cause == DeadCause::killed)
            ++*killed;
    }
};
ENGINE_REFLECT(DeathCount, engine::Behaviour, r) {}

// One line of a test's loadout table. Record turns it into a level in the item's property data and
// an equipment in the assembly, so the two agree.
struct Entry {
    std::string item;
    ELoadoutSlot slot;
    // Stored as both the equip level and the effective (funded) level.
    int level;
};

class AssemblyTest : public ::testing::Test {
protected:
    // The save folder is redirected here and not in Boot, so a test can write its save file
    // through SaveLocation first and then have Boot load it.
    AssemblyTest() {
        saveFolder_.Use(tw.persistentFolder());
        // Contact damage needs the physics, as in the program.
        engine::Physics2D::Install(tw.world());
    }

    // Boots the game on its data; a save file written before is what it loads.
    void Boot() {
        auto store = std::make_unique<engine::DataStore>(tw.world(), tw.DataRoot());
        store->LoadProject();
        // Read before the store is handed over: after the move `store` is null and can no longer
        // name its boot scene.
        const std::string boot = store->bootScene();
        tw->SetSceneSource(std::move(store));
        tw->LoadScene(boot);
        // The manager need not exist as soon as the scene is loaded, so up to ten frames may pass.
        // The loop ends at the first one that finds it.
        for (int i = 0; i < 10 && !GameManager::Instance; ++i)
            tw.Frame();
        ASSERT_NE(GameManager::Instance, nullptr);
    }
    GameManager& gm() { return *GameManager::Instance; }
    GameDataModel& data() { return *gm().gameData; }

    // The player owns `fighter` with `ldp` loadout points of its own property, and each entry's
    // item at its level (item level 5).
    std::shared_ptr<Assembly> Record(const std::string& fighter, const std::vector<Entry>& entries,
                                     int ldp = 10) {
        data().UnlockItem(fighter);
        data().selectedFighter = fighter;
        data().SetPropertyValue("ldp", ldp);
        auto assembly = std::make_shared<Assembly>();
        // The fighter takes a slot of its own in the record, at level 0, beside the loadouts. It
        // is entered first, ahead of the entries whose order the budget follows.
        assembly->SetSlot(ELoadoutSlot::fighter, Equipment(fighter, ELoadoutSlot::fighter, 0));
        for (const Entry& entry : entries) {
            data().UnlockItem(entry.item);
            // The item's data is fetched, changed and stored again rather than built new, because
            // one item may be listed twice. With striker_laser in striker0 at 1 and in striker1 at
            // 3, the second pass must add its level to what the first one stored.
            std::shared_ptr<ItemPropertyData> levels = data().GetItemPropertyData(entry.item);
            levels->level = ItemPropertyData::kMaxLevel;
            levels->SetEquipLevel(fighter, entry.level, entry.slot);
            levels->SetEffectiveEquipLevel(fighter, entry.level, entry.slot);
            data().SetItemPropertyData(entry.item, levels);
            assembly->SetSlot(entry.slot, Equipment(entry.item, entry.slot, entry.level));
        }
        return assembly;
    }
    static std::shared_ptr<Assembly::ItemEquipment> Equipment(const std::string& item,
                                                              ELoadoutSlot slot, int level) {
        auto equipment = std::make_shared<Assembly::ItemEquipment>();
        equipment->itemID = item;
        equipment->slot = slot;
        equipment->equipLevel = level;
        return equipment;
    }
    // Goes through player 0, so Fighter() and the player's fighterRoot refer to this fighter
    // afterwards. Tests that call the assemblers directly must use the context's root instead.
    engine::GameObject* Spawn(const std::string& fighter, std::shared_ptr<Assembly> assembly) {
        return gm().GetPlayer(0)->SpawnGameObject(true, fighter, std::move(assembly));
    }
    // Dereferences without a check, so it may be called only once a spawn has succeeded.
    FighterBase& Fighter() { return *gm().GetPlayer(0)->GetFighter(); }
    static std::vector<Loadout*> Loadouts(const engine::GameObject& root) {
        std::vector<Loadout*> found;
        engine::ForEachComponentBelow<Loadout>(root, [&](Loadout& l) { found.push_back(&l); });
        return found;
    }
    // Gives the first match in the order of the walk, or null when nothing was installed in that
    // slot. A slot skipped by the budget therefore shows up as null.
    static Loadout* InSlot(const engine::GameObject& root, ELoadoutSlot slot) {
        for (Loadout* loadout : Loadouts(root))
            if (loadout->installedInSlot == slot)
                return loadout;
        return nullptr;
    }
    // Live player projectiles, and the damage each carries.
    std::vector<float> PlayerShotDamages() {
        std::vector<ProjectileBase*> shots;
        tw->FindObjectsOfType(shots);
        std::vector<float> damages;
        // The search returns the projectiles of the whole world, so the layer is what tells the
        // player's shots from others. The damage is evaluated with no context object, as a
        // finished shot has to carry a value that needs none.
        const int layer = tw->settings().NameToLayer("PlayerProjectile");
        for (ProjectileBase* shot : shots)
            if (shot->gameObject().layer() == layer)
                damages.push_back(
                    shot->GetComponent<DamageOnColide>()->damageInfo.baseDamage.Eval(nullptr));
        return damages;
    }
    // Starts every weapon under `root` as a held fire button would, with the player's
    // controller (which would stop them without input) taken away.
    void FireAll(const engine::GameObject& root) {
        // Controllers are collected first and destroyed in a second loop, so that the walk does
        // not run over component lists that are changing under it.
        std::vector<ControllerBase*> controllers;
        // The search starts at the player's root, whatever `root` is. The kill test passes just
        // the weapon node, and the controller, which may sit elsewhere in the tree, still has to
        // go.
        if (const engine::GameObject* player = gm().GetPlayer(0)->fighterRoot.get())
            engine::ForEachComponentBelow<ControllerBase>(
                *player, [&](ControllerBase& c) { controllers.push_back(&c); });
        // Removed at once and not at the end of a frame, so that no controller is left to stop the
        // weapons started below.
        for (ControllerBase* controller : controllers)
            tw->DestroyImmediate(controller);
        engine::ForEachComponentBelow<WeaponBase>(root, [](WeaponBase& w) { w.FireStart(); });
    }

    // Before the world: its objects may save as they go away.
    test::SaveFolderScope saveFolder_;
    engine::test::TestWorld tw;
};

TEST_F(AssemblyTest, EveryFighterAssemblesWithItsMainWeaponAndLoadoutsThatFlyToTheirSockets) {
    Boot();
    for (const std::string fighter : {"taxi", "hornet", "bulwark", "phantom"}) {
        SCOPED_TRACE(fighter);
        // An entry costs its level, so these two cost 1 + 2 = 3 points. That is within the 10
        // Record grants by default, even before the fighter's own points are added.
        engine::GameObject* root =
            Spawn(fighter, Record(fighter, {{"shield_basic", ELoadoutSlot::shield, 1},
                                            {"striker_laser", ELoadoutSlot::striker1, 2}}));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name(), "Player Root");
        FighterBase& base = Fighter();
        engine::GameObject& body = base.gameObject();
        engine::GameObject* anchor = body.parent();
        ASSERT_NE(anchor, nullptr);
        EXPECT_EQ(anchor->name(), "FighterBodyAnchor");
        EXPECT_EQ(anchor->parent(), root);
        EXPECT_EQ(body.tag(), "Player");
        EXPECT_EQ(base.fighterID, fighter);
        EXPECT_NE(body.GetComponent<BuffContainer>(), nullptr);
        const auto* scrolling = anchor->GetComponent<CommonPositionModifier>();
        ASSERT_NE(scrolling, nullptr);
        EXPECT_TRUE(scrolling->moveWithLevelScrolling);
        EXPECT_TRUE(scrolling->stayInPlayableRect);

        ASSERT_NE(base.weaponNode.get(), nullptr);
        // The weapon node hangs directly below the body, so it moves with the fighter and is found
        // by a walk from it.
        EXPECT_EQ(base.weaponNode->parent(), &body);
        auto* gun = base.weaponNode->GetComponent<WeaponBase>();
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(gun->barrelSocketOwner.get(), &body) << "the barrels use the fighter's sockets";

        // The fighter's own variants of the two designs, at their funded levels.
        const Loadout* shield = InSlot(*root, ELoadoutSlot::shield);
        const Loadout* striker = InSlot(*root, ELoadoutSlot::striker1);
        ASSERT_NE(shield, nullptr);
        ASSERT_NE(striker, nullptr);
        // The record holds the design's id, while the installed loadout carries the variant's: the
        // design, an underscore and the fighter. For the hornet, shield_basic becomes
        // shield_basic_hornet.
        EXPECT_EQ(shield->itemID, "shield_basic_" + fighter);
        EXPECT_EQ(striker->itemID, "striker_laser_" + fighter);
        EXPECT_EQ(shield->Level(), 1);
        EXPECT_EQ(striker->Level(), 2);
        // The fighter and its main weapon are not loadouts, so the count is that of the two
        // entries.
        EXPECT_EQ(Loadouts(*root).size(), 2u);
        // The run's summary names what flew, by the ids of the save record.
        EXPECT_EQ(RunSummary::flown().fighter, fighter);
        EXPECT_EQ(RunSummary::flown().loadout,
                  (std::vector<std::pair<std::string, std::string>>{
                      {"shield", "shield_basic"}, {"striker1", "striker_laser"}}));

        // They start below and fly in; the main weapon and the striker fire player shots.
        tw.Frames(180);
        for (const Loadout* loadout : {shield, striker}) {
            // A loadout's socket has the same name as its slot's enum value, so the slot is enough
            // to look up where the loadout should have arrived.
            const glm::vec2 socket = SocketContainer::GetSocketWorldPosition(
                &body, engine::EnumName(loadout->installedInSlot));
            EXPECT_LT(glm::distance(glm::vec2(loadout->transform().position()), socket), 0.5f)
                << engine::EnumName(loadout->installedInSlot);
        }
        FireAll(*root);
        tw.Frames(30);
        EXPECT_GT(PlayerShotDamages().size(), 2u);
        // The four fighters share one booted game. The old one is destroyed and a frame passes, so
        // that the next spawn does not meet its parts.
        gm().GetPlayer(0)->DestroyGameObject();
        tw.Frame();
    }
}

TEST_F(AssemblyTest, TheLdpBudgetFundsEntriesInTheRecordsOrder) {
    struct Case {
        const char* name;
        int ldp; // taxi brings 3 of its own
        std::vector<Entry> entries;
        bool ignoreLimit;
        // Slot → level of the loadouts assembled.
        std::vector<std::pair<ELoadoutSlot, float>> assembled;
        std::vector<std::string> logged;
    };
    // The budget is `ldp` plus the taxi's 3, and an entry costs its level. With ldp 2 that makes
    // 5: 3 + 1 and 3 + 2 fit, 3 + 3 does not. The magnet at 2 would fit in the 2 points left after
    // the shield, yet is refused too, since it comes after the entry that failed. In the last case
    // the budget is 3: the misplaced shield must not be charged its 2, or the striker at 3 could
    // not be paid.
    const Case cases[] = {
        {"under the budget",
         2,
         {{"shield_basic", ELoadoutSlot::shield, 3}, {"striker_laser", ELoadoutSlot::striker1, 1}},
         false,
         {{ELoadoutSlot::shield, 3}, {ELoadoutSlot::striker1, 1}},
         {}},
        {"at the budget",
         2,
         {{"shield_basic", ELoadoutSlot::shield, 3}, {"striker_laser", ELoadoutSlot::striker1, 2}},
         false,
         {{ELoadoutSlot::shield, 3}, {ELoadoutSlot::striker1, 2}},
         {}},
        {"over: every later entry with a cost is skipped",
         2,
         {{"shield_basic", ELoadoutSlot::shield, 3},
          {"striker_laser", ELoadoutSlot::striker1, 3},
          {"magnet_basic", ELoadoutSlot::magnet, 2}},
         false,
         {{ELoadoutSlot::shield, 3}},
         {"not enough ldp for item striker_laser", "not enough ldp for item magnet_basic"}},
        {"ignoring the budget, a level-0 entry gets level 1",
         0,
         {{"shield_basic", ELoadoutSlot::shield, 3},
          {"striker_laser", ELoadoutSlot::striker1, 3},
          {"magnet_basic", ELoadoutSlot::magnet, 0}},
         true,
         {{ELoadoutSlot::shield, 3}, {ELoadoutSlot::striker1, 3}, {ELoadoutSlot::magnet, 1}},
         {}},
        {"an unowned entry is skipped silently",
         2,
         {{"magnet_basic", ELoadoutSlot::magnet, 0}},
         false,
         {},
         {}},
        {"an item of the wrong type is skipped and costs nothing",
         0,
         {{"shield_basic", ELoadoutSlot::striker0, 2},
          {"striker_laser", ELoadoutSlot::striker1, 3}},
         false,
         {{ELoadoutSlot::striker1, 3}},
         {"item 'shield_basic' (shield) does not go into slot striker0: skipped"}},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Assembly> record = Record("taxi", c.entries, c.ldp);
        // Cleared after the record is built, so the lines checked below come from assembling this
        // case and not from setting it up or from an earlier case.
        tw.log().Clear();
        AssembleContext ctx;
        ctx.config.ignoreLDPLimit = c.ignoreLimit;
        // Assembled without going through the player, so the result is reached through the context
        // alone and the test has to destroy its root itself.
        ASSERT_TRUE(Assemblers(tw.world()).AssembleUsingAssembly(ctx, *record));
        ASSERT_NE(ctx.root.get(), nullptr);
        EXPECT_EQ(ctx.fighterID, "taxi");
        ASSERT_NE(ctx.fighter.get(), nullptr) << "the fighter costs nothing";
        // A vector and not a map, so the comparison also checks that the loadouts are found below
        // the root in the record's order, and that none appears twice.
        std::vector<std::pair<ELoadoutSlot, float>> assembled;
        for (const Loadout* loadout : Loadouts(*ctx.root))
            assembled.emplace_back(loadout->installedInSlot, loadout->Level());
        EXPECT_EQ(assembled, c.assembled);
        for (const std::string& line : c.logged)
            EXPECT_TRUE(tw.log().Contains(line)) << line;
        // An entry left out because its level is 0 must not be reported as one the player could
        // not afford.
        if (c.logged.empty()) {
            EXPECT_FALSE(tw.log().Contains("not enough ldp"));
        }
        tw->Destroy(ctx.root.get());
        tw.Frame();
        // The game's data outlives the case. Without this reset, a level stored here, such as the
        // magnet's 2, would still be there when a later case starts.
        data().SetAssembly("taxi", std::make_shared<Assembly>());
        for (const Entry& entry : c.entries)
            data().SetItemPropertyData(entry.item, std::make_shared<ItemPropertyData>());
    }
}

TEST_F(AssemblyTest, ALoadoutWhoseSocketTheFighterLacksKeepsToTheFighter) {
    Boot();
    const PlayerItem* taxi = gm().itemDatabase().GetItemByID("taxi");
    // Taken from the prefab before the spawn and not from the live fighter afterwards, because the
    // socket must already be missing while the loadouts are being assembled.
    taxi->prefab->GetComponent<SocketContainer>()->sockets.erase("magnet");
    engine::GameObject* root =
        Spawn("taxi", Record("taxi", {{"magnet_basic", ELoadoutSlot::magnet, 1}}));
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "fighter taxi has no socket magnet"));
    // A missing socket is a warning and not a reason to skip: the loadout is still installed in
    // its slot.
    const Loadout* magnet = InSlot(*root, ELoadoutSlot::magnet);
    ASSERT_NE(magnet, nullptr);
    tw.Frames(180);
    // With no socket to fly to, the loadout settles at the fighter's own position, to within half
    // a unit.
    EXPECT_LT(glm::distance(glm::vec2(magnet->transform().position()),
                            glm::vec2(Fighter().transform().position())),
              0.5f);
}

TEST_F(AssemblyTest, TheMainWeaponFollowsTheAttackLevel) {
    struct Case {
        int atk;
        int stepLevel;
        const char* weapon;
    };
    // The weapon's place in the list, from zero, is the attack level divided by the step, rounded
    // down. With step 5, level 4 gives 0, level 5 gives 1 and level 10 gives 2. Level 7 with step
    // 1 gives 7, which is held to the last weapon, and step 0 takes the first weapon instead of
    // dividing.
    const Case cases[] = {
        {0, 5, "HornetMainGun1"},  {4, 5, "HornetMainGun1"}, {5, 5, "HornetMainGun2"},
        {10, 5, "HornetMainGun3"}, {7, 1, "HornetMainGun3"}, // past the list: the last one
        {9, 0, "HornetMainGun1"},                            // no step: the first one
    };
    Boot();
    FighterDescription* hornet = nullptr;
    for (const auto& desc : gm().fighters)
        if (desc->id == "hornet")
            hornet = desc.get();
    ASSERT_NE(hornet, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atk);
        // The step is changed on the loaded description itself, and both values are set before the
        // spawn because the weapon is chosen while the fighter is assembled. Record writes `ldp`
        // but not `atk`, so the attack level is kept.
        hornet->weaponStepLevel = c.stepLevel;
        data().SetPropertyValue("atk", c.atk);
        Spawn("hornet", Record("hornet", {}));
        const engine::GameObject* node = Fighter().weaponNode.get();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->name(), std::string(c.weapon) + "(Clone)");
        int weapons = 0;
        // The record has no entries, so a second weapon found here could not belong to a loadout.
        // It would mean that another weapon of the list had been created as well.
        engine::ForEachComponentBelow<WeaponBase>(Fighter().gameObject(),
                                                  [&](WeaponBase&) { ++weapons; });
        EXPECT_EQ(weapons, 1) << "one main weapon";
        gm().GetPlayer(0)->DestroyGameObject();
        tw.Frame();
    }
}

TEST_F(AssemblyTest, TheMainWeaponKillsAnEnemyInFrontOfTheFighter) {
    Boot();
    Spawn("taxi", Record("taxi", {}));
    tw.Frame();
    engine::GameObject* enemy = tw->CreateGameObject("Target");
    enemy->SetLayer(tw->settings().NameToLayer("Enemy"));
    // Three units straight up from the fighter, in the line of fire. The record is empty, so the
    // main weapon is the one thing there to make the kill.
    enemy->transform().SetPosition(Fighter().transform().position() + glm::vec3(0, 3, 0));
    enemy->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
    auto* target = enemy->AddComponent<EnemyBase>();
    target->initialHP = FzFloatExprValue(3.0f);
    int killed = 0;
    enemy->AddComponent<DeathCount>()->killed = &killed;
    // Starts the weapon node alone. FireAll still takes the controller away from the whole player.
    FireAll(*Fighter().weaponNode);
    tw.Frames(60);
    // Exactly one: the death is reported once even if more shots arrive, and the count moves only
    // for a killing blow, not for a removal of another kind.
    EXPECT_EQ(killed, 1);
}

TEST_F(AssemblyTest, ContextAwareValuesReadTheLevelOfTheSlotTheyAreEvaluatedFor) {
    Boot();
    // Two strikers of one design at different levels: each shot's damage follows its slot.
    Spawn("bulwark", Record("bulwark", {{"striker_laser", ELoadoutSlot::striker0, 1},
                                        {"striker_laser", ELoadoutSlot::striker1, 3}}));
    const engine::GameObject& root = *gm().GetPlayer(0)->fighterRoot;
    Loadout* left = InSlot(root, ELoadoutSlot::striker0);
    Loadout* right = InSlot(root, ELoadoutSlot::striker1);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    tw.Frame();
    // The loadout's own object is passed as the context, since the value finds out from it which
    // slot it is being evaluated for.
    const auto damageOf = [](Loadout& striker) {
        return striker.GetComponent<WeaponBase>()->weaponProjectileInitialSetting.Damage.Eval(
            &striker.gameObject());
    };
    // The damage is 0.6 plus 0.2 a level: 0.8 at level 1 and 1.2 at level 3. As both strikers
    // share one design, equal results would mean that a value had been shared across slots.
    EXPECT_FLOAT_EQ(damageOf(*left), 0.6f + 0.2f * 1);
    EXPECT_FLOAT_EQ(damageOf(*right), 0.6f + 0.2f * 3);

    // An object marked with a slot reads that slot; an unmarked one reads the fighter's.
    FzFloatExprValue value;
    // The -1 stands in when the table has no level for the slot, so a missing entry cannot be
    // mistaken for level 0.
    value.SetExpr("return globalLoadoutSlotLevel[context_loadoutSlot] or -1");
    value.useSimpleValue = false;
    value.staticValue = false;
    value.useContext = true;
    engine::GameObject* marked = tw->CreateGameObject("Marked");
    // The mark alone is enough. This object has no Loadout and is not below the fighter, yet it
    // reads striker1's level, 3.
    marked->AddComponent<LoadoutContext>()->slot = ELoadoutSlot::striker1;
    EXPECT_FLOAT_EQ(value.Eval(marked), 3);
    // The marked object was evaluated before this, so the error looked for below can come only
    // from the unmarked one.
    tw.log().Clear();
    EXPECT_FLOAT_EQ(value.Eval(tw->CreateGameObject("Plain")), 0);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error, "not found context"));
}

TEST_F(AssemblyTest, LuaLoadoutLevelsFollowTheInstalledLoadoutsInALevel) {
    Boot();
    Spawn("taxi", Record("taxi", {{"striker_laser", ELoadoutSlot::striker1, 2},
                                  {"shield_basic", ELoadoutSlot::shield, 1}}));
    tw.Frame();
    engine::LuaHost& lua = *VexaLuaClient::Instance->host();
    // A key that is absent from the Lua table reads as -1, which is not a level expected here, so
    // a slot that was never synced fails the check.
    const auto slotLevel = [&](ELoadoutSlot slot) {
        return lua.GetTableNumber(LuaSync::kSlotLevelTable, LuaSync::SlotKey(slot)).value_or(-1);
    };
    EXPECT_EQ(slotLevel(ELoadoutSlot::striker1), 2);
    EXPECT_EQ(slotLevel(ELoadoutSlot::shield), 1);

    Loadout* striker = InSlot(*gm().GetPlayer(0)->fighterRoot, ELoadoutSlot::striker1);
    WeaponBase* gun = striker->GetComponent<WeaponBase>();
    // Evaluated once before the level changes, so that an old result exists which could wrongly be
    // returned again afterwards.
    const float before = gun->weaponProjectileInitialSetting.Damage.Eval(&striker->gameObject());
    tw.log().Clear();
    striker->LevelUp(0.2f);
    // Lua's number is a double, so it is narrowed before being compared with the float 2.2.
    EXPECT_FLOAT_EQ(static_cast<float>(slotLevel(ELoadoutSlot::striker1)), 2.2f);
    EXPECT_TRUE(
        tw.log().Contains("[lua sync] loadout Level (in level) context_slot_striker1 -> 2.2"));
    // The cached damage of the context-aware value is run again with the new level.
    const float after = gun->weaponProjectileInitialSetting.Damage.Eval(&striker->gameObject());
    // From 0.6 + 0.4 = 1.0 at level 2 to 0.6 + 0.44 = 1.04 at level 2.2: a fractional level counts
    // in proportion and is not rounded.
    EXPECT_FLOAT_EQ(before, 0.6f + 0.2f * 2);
    EXPECT_FLOAT_EQ(after, 0.6f + 0.2f * 2.2f);
}

TEST_F(AssemblyTest, TheHangarsDisplayShowsEveryEntryAtItsStartWithWeaponsOff) {
    Boot();
    // Over the budget and unowned alike: the display shows what the record names.
    std::shared_ptr<Assembly> record = Record(
        "phantom",
        {{"striker_laser", ELoadoutSlot::striker0, 0}, {"shield_basic", ELoadoutSlot::shield, 9}},
        0);
    AssembleContext ctx;
    // This switches assembling from flight to display. In flight the level-0 striker would be
    // skipped and the level-9 shield would need more points than the 0 granted here.
    ctx.equipPanel = true;
    ctx.config.startLocation = {3, 4, 0};
    ASSERT_TRUE(Assemblers(tw.world()).AssembleUsingAssembly(ctx, *record));
    const Loadout* striker = InSlot(*ctx.root, ELoadoutSlot::striker0);
    ASSERT_NE(striker, nullptr);
    ASSERT_NE(InSlot(*ctx.root, ELoadoutSlot::shield), nullptr);
    // An exact comparison is possible because no frame has run since assembling, so the loadout
    // has not yet begun to move from its start.
    EXPECT_EQ(striker->transform().position(), glm::vec3(3, 4, 0));
    EXPECT_FALSE(striker->GetComponent<WeaponBase>()->enabled());
    EXPECT_EQ(striker->GetComponent<FollowingMovement>()->maxSpeed, 20);
    EXPECT_NE(striker->GetComponent<engine::BoxCollider2D>(), nullptr);
}

// ---- Installed loadouts and sockets, on a bare world ------------------------------------------

class LoadoutLife : public ::testing::Test {
protected:
    // Builds by hand the tree the assemblers would make, without game data: the root, the anchor
    // with the body below it, and the striker beside the anchor. The striker starts 2 to the right
    // of the fighter, which gives the drift after death its direction.
    LoadoutLife() {
        root = tw->CreateGameObject("Player Root");
        fighter = MakeFighter(*root);
        striker = tw->CreateGameObject("Striker");
        striker->transform().SetParent(&root->transform());
        striker->transform().SetPosition({2, 0, 0});
        loadout = striker->AddComponent<Loadout>();
        loadout->installedInSlot = ELoadoutSlot::striker1;
        follow = striker->AddComponent<FollowingMovement>();
        follow->followingObject = &fighter->gameObject();
        follow->maxSpeed = 10;
        follow->acceleration = 100;
        gun = striker->AddComponent<WeaponBase>();
        // The follower may already have moved the striker in this step, so the tests read its
        // position instead of counting on x = 2.
        tw.Step();
    }
    // Makes the same chain as in the game, an anchor below `under` and the body below the anchor.
    // The revival test calls it again to get a second fighter under a root of its own.
    FighterBase* MakeFighter(engine::GameObject& under) {
        engine::GameObject* anchor = tw->CreateGameObject("FighterBodyAnchor");
        anchor->transform().SetParent(&under.transform());
        engine::GameObject* body = tw->CreateGameObject("Fighter");
        body->transform().SetParent(&anchor->transform());
        auto* base = body->AddComponent<FighterBase>();
        base->maxHP = base->initialHP = 100;
        return base;
    }
    // Adding 0.5 before the cut to an int rounds to the nearest step. With a step of 0.02, one
    // second could come out as 49.99 steps, which would otherwise run 49 and not 50. The return
    // value is the time asked for, not the time stepped.
    float StepSeconds(float seconds) {
        const int steps = static_cast<int>(seconds / tw->time().fixedDeltaTime + 0.5);
        tw.Steps(steps);
        return seconds;
    }

    engine::test::TestWorld tw;
    engine::GameObject* root = nullptr;
    FighterBase* fighter = nullptr;
    engine::GameObject* striker = nullptr;
    Loadout* loadout = nullptr;
    FollowingMovement* follow = nullptr;
    WeaponBase* gun = nullptr;
};

TEST_F(LoadoutLife, TheFollowedSocketIsTheInstalledSlotsName) {
    EXPECT_EQ(follow->followingSocketName, "");
    loadout->UpdateFollowingSocket();
    EXPECT_EQ(follow->followingSocketName, "striker1");
    // The fixture never gives the loadout its fighter directly. It has to be found through the
    // tree or the followed object.
    EXPECT_EQ(loadout->GetFighter(), fighter);
}

TEST_F(LoadoutLife, AtTheFightersDeathItDriftsAwaySlowingDownUntilANewFighterTakesItBack) {
    const float x0 = striker->transform().position().x;
    loadout->OnPlayerDead(*fighter);
    EXPECT_TRUE(loadout->losted());
    EXPECT_EQ(follow->followingObject.get(), nullptr);
    EXPECT_FALSE(gun->enabled());
    // The direction leads from the fighter to the loadout. With both on the x axis it is exactly
    // (1, 0), so no tolerance is needed.
    EXPECT_EQ(loadout->exploDir(), glm::vec2(1, 0));
    EXPECT_EQ(loadout->exploSpeed(), 1);
    // Speed 1 falling by 0.5 a second: 0.75 in the first second, 1 in all.
    StepSeconds(1);
    EXPECT_NEAR(striker->transform().position().x, x0 + 0.75f, 0.02f);
    EXPECT_NEAR(loadout->exploSpeed(), 0.5f, 1e-4f);
    // At 0.5 a second, speed 1 is used up after 2 seconds, having covered 2 - 0.25 * 4 = 1 unit.
    // The third second must add nothing: the speed stops at 0 and does not turn negative, which
    // would pull the loadout back.
    StepSeconds(2);
    EXPECT_NEAR(striker->transform().position().x, x0 + 1.0f, 0.02f);
    EXPECT_EQ(loadout->exploSpeed(), 0);

    // The new fighter has a root of its own, so the loadout must change its parent as well as its
    // target.
    engine::GameObject* newRoot = tw->CreateGameObject("Player Root");
    FighterBase* revived = MakeFighter(*newRoot);
    loadout->OnPlayerReclaimed(*revived);
    EXPECT_FALSE(loadout->losted());
    EXPECT_EQ(follow->followingObject.get(), &revived->gameObject());
    EXPECT_EQ(striker->parent(), newRoot);
    EXPECT_TRUE(gun->enabled());
    // The drift has already come to a stop, so a change of position in the next step can come only
    // from following the new fighter.
    const float x = striker->transform().position().x;
    tw.Step();
    EXPECT_NE(striker->transform().position().x, x) << "it flies back instead of drifting";
}

TEST_F(LoadoutLife, WhenTheFighterLeavesTheLoadoutMayLeaveThePlayableRectangle) {
    // Added after the fixture's step, so the loadout cannot have picked it up at its start and has
    // to find it when the fighter leaves.
    auto* modifier = striker->AddComponent<CommonPositionModifier>();
    modifier->stayInPlayableRect = true;
    loadout->OnFighterLeave(*fighter);
    EXPECT_FALSE(modifier->stayInPlayableRect);
}

TEST_F(LoadoutLife, ADismissedLoadoutSpinsOffAlongItsUpAxisAndGoesThreeSecondsLater) {
    // A Ref reads as null once its object is destroyed, while the plain `striker` pointer would
    // dangle and could not be tested.
    const engine::Ref<engine::GameObject> dismissed(striker);
    loadout->EquipUIDismiss();
    EXPECT_TRUE(loadout->dismissed);
    // Detached from the root, so that it flies off on its own and no longer moves with the
    // fighter's tree.
    EXPECT_EQ(striker->parent(), nullptr);
    EXPECT_FALSE(follow->enabled());
    // The spin may go either way, so the tests here and below accept both directions.
    EXPECT_EQ(std::abs(loadout->rotatDir()), 1);
    const glm::vec3 start = striker->transform().position();
    StepSeconds(0.5f);
    const float turned = striker->transform().eulerZ(); // in [0, 360)
    // Half a second at 60 degrees is 30 one way, or 330 the other way, for which 360 - 330 gives
    // 30 again.
    EXPECT_NEAR(std::min(turned, 360 - turned), 30, 1) << "60 degrees a second";
    // Constant speed 4 would cover 2 units in half a second, so going further shows that it speeds
    // up. The full distance on a straight line would be 2 + 15 * 0.25 = 5.75, but the spin bends
    // the path, so just the lower bound is checked.
    EXPECT_GT(glm::distance(striker->transform().position(), start), 2.0f)
        << "4 a second, speeding up by 30";
    // This brings the time to 2.9 seconds, just short of the end, and the next 0.2 to 3.1, just
    // past it.
    StepSeconds(2.4f);
    EXPECT_NE(dismissed.get(), nullptr);
    StepSeconds(0.2f);
    EXPECT_EQ(dismissed.get(), nullptr);
}

TEST_F(LoadoutLife, ALevelUpPlaysTheUpgradeEffectOnTheLoadoutsObject) {
    auto effect = tw->CreateDetached("Upgrade");
    // The effect is a switched-off template. The copy must be switched on to be seen, which the
    // last check looks at.
    effect->SetActive(false);
    loadout->ingameUpgradeEffect = effect.get();
    engine::GameObject* holder = tw->CreateGameObject("Body");
    holder->transform().SetParent(&striker->transform());
    loadout->loadoutObj = holder;
    // Sets the level without playing the effect. From 2, the default step leads to 3 and the next
    // call to 3.2, and the two children counted below come from those two calls.
    loadout->SetLevel(2);
    loadout->LevelUp();
    loadout->LevelUp(0.2f);
    EXPECT_FLOAT_EQ(loadout->Level(), 3.2f);
    ASSERT_EQ(holder->children().size(), 2u);
    EXPECT_TRUE(holder->children().front()->activeSelf());
}

TEST_F(LoadoutLife, PartsListedAsDependenciesGoWithTheLoadout) {
    engine::GameObject* trail = tw->CreateGameObject("Trail");
    engine::GameObject* kept = tw->CreateGameObject("Kept");
    const engine::Ref<engine::GameObject> trailRef(trail);
    const engine::Ref<engine::GameObject> keptRef(kept);
    // The trail is not a child of the striker, so its end can come only through this list and not
    // through the tree.
    striker->AddComponent<ObjectDependencies>()->children = {trail};
    auto* lenient = kept->AddComponent<ObjectDependencies>();
    // With the flag off, the object on the list outlives its owner: `kept` is destroyed below, but
    // "Spared" can still be found by name.
    lenient->killChildrenWhenDestroy = false;
    lenient->children = {tw->CreateGameObject("Spared")};
    tw->Destroy(striker);
    tw->Destroy(kept);
    tw.Frame();
    EXPECT_EQ(trailRef.get(), nullptr);
    EXPECT_NE(tw->Find("Spared"), nullptr);
}

TEST_F(LoadoutLife, TheSizeControllerScalesFromTheStartingScale) {
    // Set before the controller is added, because the controller multiplies the scale it finds at
    // its start.
    striker->transform().SetLocalScale({2, 3, 1});
    auto* size = striker->AddComponent<LoadoutSizeController>();
    size->sizeScale = FzFloatExprValue(1.5f);
    tw.Frame();
    // x and y become 2 * 1.5 = 3 and 3 * 1.5 = 4.5. The z scale ends as 0 and not 1.5, as it is
    // not part of the scaling.
    EXPECT_EQ(striker->transform().localScale(), glm::vec3(3, 4.5f, 0));
    EXPECT_EQ(size->currentSizeScale(), 1.5f);
}

TEST(SocketLookups, FindSocketsByNameInContainerOrderAndPlaceThemInTheWorld) {
    engine::test::TestWorld tw;
    engine::GameObject* host = tw->CreateGameObject("Host");
    host->transform().SetPosition({10, 5, 0});
    host->transform().SetEulerZ(90);
    auto* first = host->AddComponent<SocketContainer>();
    first->sockets.Set("a", Socket("a", {1, 0, 0}, 0.5f, 30));
    auto* second = host->AddComponent<SocketContainer>();
    // The name "a" is used a second time on purpose. A lookup by name must give the first
    // container's socket, while the list of all sockets keeps both.
    second->sockets.Set("a", Socket("a", {5, 5, 0}, 0, 0));
    second->sockets.Set("b", Socket("b", {0, 2, 0}, 0, 0));

    EXPECT_EQ(SocketContainer::GetSocket(host, "a"), first->sockets.Find("a"));
    EXPECT_EQ(SocketContainer::GetSocket(host, "missing"), nullptr);
    EXPECT_EQ(SocketContainer::GetAllSockets(host),
              (std::vector<const Socket*>{first->sockets.Find("a"), second->sockets.Find("a"),
                                          second->sockets.Find("b")}));
    const auto near = [](glm::vec2 a, glm::vec2 b) { return glm::distance(a, b) < 1e-4f; };
    struct Case {
        const char* name;
        glm::vec2 world;
        glm::vec2 withOffset; // offset (0, 1, 0)
    };
    // The host's quarter turn sends a local (x, y) to (10 - y, 5 + x), so "a" at (1, 0) lands on
    // (10, 6) and "b" at (0, 2) on (8, 5). The offset (0, 1) turns with the host and becomes (-1,
    // 0), even for "a", whose own 30 degrees do not affect it. "_object" names the host itself,
    // and an unknown socket gives the origin, with the offset ignored.
    const Case cases[] = {
        {"_object", {10, 5}, {9, 5}},
        {"a", {10, 6}, {9, 6}},
        {"b", {8, 5}, {7, 5}},
        {"missing", {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(near(SocketContainer::GetSocketWorldPosition(host, c.name), c.world));
        EXPECT_TRUE(near(SocketContainer::GetSocketWorldPositionWithOffset(host, c.name, {0, 1, 0}),
                         c.withOffset));
    }
    const glm::mat4 identity(1.0f);
    // An unknown name gives the identity and not a failure, so a caller that must tell the two
    // apart has to ask GetSocket for null.
    EXPECT_EQ(SocketContainer::GetSocketLocalMatrix(host, "missing"), identity);
    EXPECT_EQ(SocketContainer::GetSocketLocalMatrix(host, "_object"), identity);
    EXPECT_EQ(SocketContainer::GetSocketLocalToWorldMatrix(host, "missing"), identity);
    EXPECT_EQ(SocketContainer::GetSocketLocalToWorldMatrix(host, "_object"),
              host->transform().localToWorldMatrix());
    // Socket "a": turned 30 degrees on the host's 90, at (10, 6).
    const glm::mat4 a = SocketContainer::GetSocketLocalToWorldMatrix(host, "a");
    EXPECT_TRUE(near(glm::vec2(a * glm::vec4(0, 0, 0, 1)), {10, 6}));
    // The fourth component is 0, so this is a direction and the position drops out. The socket's
    // up axis, turned 90 + 30 = 120 degrees, is about (-0.87, -0.5).
    EXPECT_TRUE(near(glm::vec2(a * glm::vec4(0, 1, 0, 0)),
                     {-std::sin(glm::radians(120.0f)), std::cos(glm::radians(120.0f))}));
}

struct BadRecord {
    const char* name;
    nlohmann::json assembly;
    // Empty when the file cannot be read at all.
    const char* warning;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadRecord.
void PrintTo(const BadRecord& record, std::ostream* out) {
    *out << record.name;
}

class BadSavedAssembly : public AssemblyTest, public ::testing::WithParamInterface<BadRecord> {};

TEST_P(BadSavedAssembly, WarnsFliesTheDefaultsAndKeepsWhatThePlayerHad) {
    const BadRecord& c = GetParam();
    // In nlohmann's brace syntax a list made up of pairs that start with a string becomes an
    // object. The unlocked items are plain strings and so become an array.
    const nlohmann::json save = {{"selectedFighter", "taxi"},
                                 {"unlockedItems", {"taxi", "shield_basic"}},
                                 {"fighterAssemblies", {{"taxi", c.assembly}}}};
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete before Boot reads it.
    std::ofstream(SaveLocation::DataFilePath()) << save.dump();
    Boot();
    // Neither a fighter nor an assembly is passed, so the spawn has to take both from the loaded
    // game data.
    engine::GameObject* root = gm().GetPlayer(0)->SpawnGameObject(true);
    ASSERT_NE(root, nullptr) << "the fighter flies whatever its record says";
    EXPECT_NE(gm().GetPlayer(0)->GetFighter(), nullptr);
    EXPECT_TRUE(Loadouts(*root).empty());
    const bool unreadable = *c.warning == 0;
    if (!unreadable) {
        EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, c.warning));
    }
    // An unreadable file is set aside before the defaults apply; a readable one stays as it was.
    const std::filesystem::path aside = SaveLocation::DataFilePath().string() + ".corrupt";
    EXPECT_EQ(std::filesystem::exists(aside), unreadable);
    // Reads whichever file should now hold the player's record. Comparing parsed JSON and not text
    // leaves layout and key order out of it.
    const nlohmann::json kept = nlohmann::json::parse(
        engine::ReadFileText(unreadable ? aside : SaveLocation::DataFilePath()).value_or("null"));
    EXPECT_EQ(kept["fighterAssemblies"]["taxi"], c.assembly);
}

// The first two records are well formed but name an entry that cannot be used: an item that does
// not exist, and a shield in a striker's slot. They cost the player just that entry, with a
// warning. The third names a slot that does not exist, which makes the whole file unreadable.
const BadRecord kBadRecords[] = {
    {"UnknownItem",
     {{"itemEquipments",
       {{"fighter", {{"itemID", "taxi"}, {"slot", 8}, {"equipLevel", 0}, {"isEmpty", false}}},
        {"shield",
         {{"itemID", "ghost_item"}, {"slot", 3}, {"equipLevel", 2}, {"isEmpty", false}}}}},
      {"name", ""},
      {"hideFlags", 0}},
     "no item 'ghost_item' for slot shield"},
    {"WrongType",
     {{"itemEquipments",
       {{"fighter", {{"itemID", "taxi"}, {"slot", 8}, {"equipLevel", 0}, {"isEmpty", false}}},
        {"striker0",
         {{"itemID", "shield_basic"}, {"slot", 5}, {"equipLevel", 1}, {"isEmpty", false}}}}},
      {"name", ""},
      {"hideFlags", 0}},
     "does not go into slot striker0"},
    {"NoSuchSlot",
     {{"itemEquipments", {{"wings", {{"itemID", "shield_basic"}, {"slot", 42}}}}}},
     ""},
};

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique, so
// a new record's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Records, BadSavedAssembly, ::testing::ValuesIn(kBadRecords),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Vexa
