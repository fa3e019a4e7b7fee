// The interpreter host component and the globals the game keeps in step with the player.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/lua/LuaHost.h"
#include "game/loadout/Assembly.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/ItemDatabase.h"
#include "game/script/FzExprManager.h"
#include "game/script/FzExprValue.h"
#include "game/script/LuaMaster.h"
#include "game/script/LuaSync.h"
#include "game/script/VexaLuaClient.h"
#include "tests/support/TestWorld.h"

namespace Vexa {

namespace {

using engine::LogLevel;
using Lines = std::vector<std::string>;

// Starts each test with a working interpreter host, made by adding LuaMaster, and with an empty
// log, so start-up messages never count in the exact log comparisons.
class ExprLuaSync : public ::testing::Test {
protected:
    ExprLuaSync() {
        tw->CreateGameObject("Lua")->AddComponent<LuaMaster>();
        tw.log().Clear();
    }
    // Usable only while the host exists; tests that destroy the "Lua" object must not call this
    // afterwards, as Instance is then null.
    engine::LuaHost& host() { return *VexaLuaClient::Instance->host(); }
    // A missing entry reads as -1, which keeps it apart from a slot whose level is 0.
    double TableEntry(std::string_view key) {
        return host().GetTableNumber(LuaSync::kSlotLevelTable, key).value_or(-1);
    }
    // Empties the log as it reads, so each comparison covers only the lines written since the
    // previous one.
    Lines TakeLines() {
        Lines lines = tw.log().Lines();
        tw.log().Clear();
        return lines;
    }

    engine::test::TestWorld tw;
};

} // namespace

TEST_F(ExprLuaSync, TheStartupScriptPreparesEveryGlobalTheGameReads) {
    ASSERT_NE(VexaLuaClient::Instance, nullptr);
    EXPECT_EQ(VexaLuaClient::Instance->sourceFolder(), engine::test::TestWorld::DataRoot() / "lua");
    for (ELoadoutSlot slot : engine::EnumValues<ELoadoutSlot>())
        EXPECT_EQ(TableEntry(LuaSync::SlotKey(slot)), 0) << LuaSync::SlotKey(slot);
    EXPECT_EQ(host().GetGlobalString("context_loadoutSlot"), "context_slot_fighter");
    EXPECT_EQ(host().GetGlobalNumber("g_levelDifficultyFactor4"), 1.0);
    EXPECT_EQ(LuaSync::SlotKey(ELoadoutSlot::repairDrones), "context_slot_repairDrones");
    // The value 12 has no name in the enumeration, so the key falls back to the number.
    EXPECT_EQ(LuaSync::SlotKey(static_cast<ELoadoutSlot>(12)), "context_slot_12");
}

TEST_F(ExprLuaSync, SyncLuaVariablesWritesPropertiesDifficultyLoadoutsAndFactors) {
    const LuaPropertyLevel properties[] = {{"hp", 3}, {"atk", 5}};
    // The leading false means "not in level" and appears in that form in the log lines.
    const LuaLoadoutLevels assembly{false,
                                    {{ELoadoutSlot::fighter, 2}, {ELoadoutSlot::striker0, 4}}};
    // The five factors go to globals numbered from 0 in this order, so g_levelDifficultyFactor2
    // gets 0.25 and g_levelDifficultyFactor4 gets 3.
    const LuaDifficultyFactors factors{1.5f, 2, 0.25f, 1, 3};
    // The 2 is the difficulty, not the length of the property array; the later call passes the
    // same array with 0 and g_difficulty becomes 0. Property names get the prefix "g_", so "hp" is
    // written as g_hp.
    LuaSync::SyncLuaVariables(properties, 2, assembly, &factors);

    EXPECT_EQ(host().GetGlobalNumber("g_hp"), 3.0);
    EXPECT_EQ(host().GetGlobalNumber("g_atk"), 5.0);
    EXPECT_EQ(host().GetGlobalNumber("g_difficulty"), 2.0);
    EXPECT_EQ(TableEntry("context_slot_fighter"), 2);
    EXPECT_EQ(TableEntry("context_slot_striker0"), 4);
    EXPECT_EQ(host().GetGlobalNumber("g_levelDifficultyFactor0"), 1.5);
    EXPECT_EQ(host().GetGlobalNumber("g_levelDifficultyFactor2"), 0.25);
    EXPECT_EQ(host().GetGlobalNumber("g_levelDifficultyFactor4"), 3.0);
    // Only loadout entries are logged, one line each in list order; properties and factors are
    // written without a message.
    EXPECT_EQ(TakeLines(),
              (Lines{"[lua sync] loadout Level (not in level) context_slot_fighter -> 2",
                     "[lua sync] loadout Level (not in level) context_slot_striker0 -> 4"}));

    // A later sync without a level description keeps the factors.
    LuaSync::SyncLuaVariables(properties, 0, {}, nullptr);
    // The null pointer leaves the factors alone, while the difficulty is rewritten to 0. The empty
    // loadout list logs nothing.
    EXPECT_EQ(host().GetGlobalNumber("g_levelDifficultyFactor0"), 1.5);
    EXPECT_EQ(host().GetGlobalNumber("g_difficulty"), 0.0);
    EXPECT_TRUE(TakeLines().empty());
}

// Two values read the same table entry, and only the one marked useContext follows a level change,
// since only its cache is dropped.
TEST_F(ExprLuaSync, LevellingUpInPlayRewritesTheSlotAndReevaluatesContextAwareValues) {
    LuaSync::SyncLoadoutDataToLua({true, {{ELoadoutSlot::striker0, 1}}});
    FzFloatExprValue damage;
    damage.SetExpr("return 10 * globalLoadoutSlotLevel[context_loadoutSlot]");
    damage.useSimpleValue = false;
    damage.useContext = true;
    FzFloatExprValue plain;
    plain.SetExpr("return globalLoadoutSlotLevel.context_slot_striker0");
    plain.useSimpleValue = false;
    host().SetGlobalString("context_loadoutSlot", "context_slot_striker0");
    // Level 1 gives 10 * 1 = 10. Both evaluations also fill the caches, which the second half of
    // the test depends on.
    EXPECT_EQ(damage.Eval(), 10);
    EXPECT_EQ(plain.Eval(), 1);
    // Evaluating a context-aware value without a context object logs an error, which would spoil
    // the exact comparison below.
    tw.log().Clear();

    LuaSync::InvalidatSlotLevels({true, {{ELoadoutSlot::striker0, 1.5f}}});
    EXPECT_EQ(TakeLines(),
              (Lines{"[lua sync] loadout Level (in level) context_slot_striker0 -> 1.5"}));
    EXPECT_EQ(TableEntry("context_slot_striker0"), 1.5);
    // Names the slot again, so the next evaluation does not depend on what the previous call left
    // in this global.
    host().SetGlobalString("context_loadoutSlot", "context_slot_striker0");
    // The cached 10 is gone and the chunk ran again: 10 * 1.5 = 15.
    EXPECT_EQ(damage.Eval(), 15);
    EXPECT_EQ(plain.Eval(), 1) << "a value without useContext keeps its cache";
}

TEST_F(ExprLuaSync, AMissingTableIsReportedAndCreated) {
    // Removes the table that the start-up script made, so the sync must report the error first and
    // then still write the level into a new table.
    host().SetGlobalNil(LuaSync::kSlotLevelTable);
    LuaSync::SyncLoadoutDataToLua({false, {{ELoadoutSlot::magnet, 2}}});
    const auto entries = tw.log().Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, LogLevel::Error);
    EXPECT_EQ(entries[0].text, "[lua sync] globalLoadoutSlotLevel is not a table; creating it");
    EXPECT_EQ(entries[1].text, "[lua sync] loadout Level (not in level) context_slot_magnet -> 2");
    EXPECT_EQ(TableEntry("context_slot_magnet"), 2);
}

TEST_F(ExprLuaSync, WithoutAHostNothingIsWrittenAndNothingStops) {
    tw->DestroyImmediate(tw->Find("Lua"));
    ASSERT_EQ(VexaLuaClient::Instance, nullptr);
    const LuaPropertyLevel properties[] = {{"hp", 3}};
    const LuaDifficultyFactors factors{};
    LuaSync::SyncLuaVariables(properties, 1, {false, {{ELoadoutSlot::shield, 1}}}, &factors);
    // One message stands for the whole call, although properties, difficulty, a loadout and
    // factors were all due to be written.
    EXPECT_EQ(TakeLines(),
              (Lines{"[lua sync] no Lua interpreter host: the Lua globals are not written"}));
    LuaSync::SyncLoadoutDataToLua({true, {{ELoadoutSlot::shield, 1}}});
    LuaSync::InvalidatSlotLevels({true, {{ELoadoutSlot::shield, 1}}});
    LuaSync::SetPlayerHP(10);
    EXPECT_TRUE(TakeLines().empty()) << "the loadout table sync does nothing, silently";
}

TEST_F(ExprLuaSync, TheLiveSaveRecordWritesOnlyFighterPropertyNames) {
    MemoryItemDatabase database;
    // Only "hp" is defined as a property; "print" is left out of the database, and that is what
    // keeps it from being written.
    database.AddPropertyDef("hp", 5);
    GameDataModel live;
    live.SetItemDatabase(&database);
    live.fighterPropertyDatas->push_back(std::make_shared<FighterPropertyData>());
    live.fighterPropertyDatas->push_back(std::make_shared<FighterPropertyData>());
    FighterPropertyData& hp = *live.fighterPropertyDatas->at(0);
    FighterPropertyData& stray = *live.fighterPropertyDatas->at(1);
    hp.propertyName = "hp";
    stray.propertyName = "print"; // from a save file: must not overwrite an interpreter global
    // Has to come before the two SetPropertyValue calls: only a live record passes its values on
    // to Lua.
    live.SetLive(true);
    hp.SetPropertyValue(4);
    stray.SetPropertyValue(1);
    // This route uses the bare property name, without the "g_" prefix that SyncLuaVariables adds.
    EXPECT_EQ(host().GetGlobalNumber("hp"), 4.0);
    // Had print been replaced by the number 1, calling it would fail and the chunk would not
    // return its 1.
    EXPECT_DOUBLE_EQ(host().RunNumber("print('still here') return 1"), 1);

    GameDataModel merged; // a record made for a cloud merge is never live
    merged.SetItemDatabase(&database);
    merged.fighterPropertyDatas->push_back(std::make_shared<FighterPropertyData>());
    merged.fighterPropertyDatas->at(0)->propertyName = "hp";
    merged.fighterPropertyDatas->at(0)->SetPropertyValue(2);
    // The second record set its hp to 2, but the global still shows the 4 of the live one.
    EXPECT_EQ(host().GetGlobalNumber("hp"), 4.0);
    live.SetLive(false);

    tw->DestroyImmediate(tw->Find("Lua"));
    EXPECT_FALSE(LuaSync::WritePropertyGlobal("hp", 3)) << "no host, nothing written";
}

TEST_F(ExprLuaSync, OutsideALevelTheSelectedAssemblyGivesTheLevels) {
    Assembly assembly;
    // The level sits in the shared equipment object, and SetSlot is given the slot separately, so
    // each call below names the slot twice.
    auto entry = [](ELoadoutSlot slot, int level) {
        auto equipment = std::make_shared<Assembly::ItemEquipment>();
        equipment->slot = slot;
        equipment->equipLevel = level;
        return equipment;
    };
    assembly.SetSlot(ELoadoutSlot::fighter, entry(ELoadoutSlot::fighter, 1));
    assembly.SetSlot(ELoadoutSlot::striker1, entry(ELoadoutSlot::striker1, 3));
    assembly.SetSlot(ELoadoutSlot::shield, entry(ELoadoutSlot::shield, 2));
    LuaSync::SyncLoadoutDataToLua(LuaSync::FromAssembly(&assembly));
    EXPECT_EQ(TakeLines(),
              (Lines{"[lua sync] loadout Level (not in level) context_slot_fighter -> 1",
                     "[lua sync] loadout Level (not in level) context_slot_striker1 -> 3",
                     "[lua sync] loadout Level (not in level) context_slot_shield -> 2"}));
    EXPECT_EQ(TableEntry("context_slot_striker1"), 3);
    // No assembly gives an empty list, so a sync with it writes no levels.
    EXPECT_TRUE(LuaSync::FromAssembly(nullptr).slots.empty());
}

TEST_F(ExprLuaSync, PlayerHitPointsFollowTheFighter) {
    LuaSync::SetPlayerHP(37.5f);
    EXPECT_EQ(host().GetGlobalNumber("g_player_hp"), 37.5);
}

// Adding a second LuaMaster also adds a client, but that client gets no interpreter and does not
// replace Instance.
TEST_F(ExprLuaSync, OneHostAtATime) {
    engine::GameObject* second = tw->CreateGameObject("Lua2");
    second->AddComponent<LuaMaster>();
    auto* idle = second->GetComponent<VexaLuaClient>();
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->host(), nullptr);
    EXPECT_NE(VexaLuaClient::Instance, idle);
    EXPECT_EQ(TakeLines(), (Lines{"[lua] a second interpreter host on Lua2 stays idle"}));
    tw->DestroyImmediate(second);
    // Destroying the idle client must not clear Instance, because it never owned it.
    EXPECT_NE(VexaLuaClient::Instance, nullptr) << "removing the idle one leaves the host";
}

TEST_F(ExprLuaSync, AFailingStartupScriptIsLoggedAndTheHostStillWorks) {
    // The fixture's host has to go first, or the new one would count as the second and stay idle.
    tw->DestroyImmediate(tw->Find("Lua"));
    // Built detached so that startupScript can be changed before the component starts; it runs
    // when the object is attached. The released pointer is taken over by owned on the next line
    // and then moved into the world.
    engine::GameObject* object = tw->CreateDetached("Lua").release();
    auto owned = std::unique_ptr<engine::GameObject>(object);
    auto* master = owned->AddComponent<LuaMaster>();
    master->startupScript = "no_such_script.lua";
    tw->Attach(std::move(owned));
    EXPECT_EQ(TakeLines(), (Lines{"[lua] start-up script failed: cannot read 'no_such_script.lua': "
                                  "no such file in " +
                                  (engine::test::TestWorld::DataRoot() / "lua").string()}));
    // The start-up script that prepares the level table did not run, so this sync also has to
    // create the table before it can write the level.
    LuaSync::SyncLoadoutDataToLua({false, {{ELoadoutSlot::cargo, 1}}});
    EXPECT_EQ(TableEntry("context_slot_cargo"), 1);
}

} // namespace Vexa
