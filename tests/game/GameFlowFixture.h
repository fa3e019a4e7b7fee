#pragma once

// A game manager built in code on a test world: one fighter ("taxi"), one loadout item, one
// level with two next levels, and the windows the flow opens. The manager is made from a
// template, as the game's loader makes it, so its creation steps run on a copy.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FileSystem.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"
#include "game/level/Combo.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelSectionInfo.h"
#include "game/level/LevelStatistics.h"
#include "game/loadout/Assembly.h"
#include "game/persistence/FighterDescription.h"
#include "game/persistence/FighterPropertyDef.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/PlayerItemsDB.h"
#include "game/persistence/SaveLocation.h"
#include "game/script/LuaMaster.h"
#include "game/ui/GameOverUI.h"
#include "game/ui/WindowManager.h"
#include "tests/support/SaveFolderScope.h"
#include "tests/support/TestWorld.h"

namespace Vexa::test {

class GameFlowFixture : public ::testing::Test {
protected:
    GameFlowFixture() {
        saveFolder_.Use(tw.persistentFolder());
        LevelStatistics::Clear();
        LevelStatistics::SetTotalEnemyCount(0);
        Combo::Reset();

        fighterTemplate = tw->CreateDetached("Taxi");
        PlayerItem taxi;
        taxi.prefab = fighterTemplate.get();
        taxi.type = ELoadoutType::fighter;
        taxi.fighterID = "taxi";
        taxi.id = "taxi";
        items.playerItems.push_back(taxi);
        PlayerItem shield;
        shield.type = ELoadoutType::shield;
        shield.fighterID = "taxi";
        shield.id = "shield_a";
        items.playerItems.push_back(shield);

        auto entry = std::make_shared<Assembly::ItemEquipment>();
        entry->itemID = "taxi";
        entry->slot = ELoadoutSlot::fighter;
        taxiAssembly.SetSlot(ELoadoutSlot::fighter, entry);
        taxiDesc.id = "taxi";
        taxiDesc.published = true;
        taxiDesc.assembly = &taxiAssembly;
        for (const char* id : {"hp", "atk", "satk", "ldp"}) {
            auto& def = properties.emplace_back(std::make_unique<FighterPropertyDef>());
            def->id = id;
            def->maxLevel = 10;
        }

        level.id = "level1";
        level.levelName = "Level1";
        levelB.id = "level2";
        levelC.id = "level3";
        level.nextLevel = {nullptr, &levelB, &levelC};

        managerTemplate = tw->CreateDetached("GameManager");
        managerTemplate->AddComponent<LuaMaster>();
        auto* windows = managerTemplate->AddComponent<WindowManager>();
        for (const char* name : {"PlayerWinWindow", "PlayerDeadWindow"})
            windows->Windows.push_back({WindowTemplate(name, true), name});
        for (const char* name : {"InLevelUI", "ContinuePage", "ResurrectionCountDown"})
            windows->Windows.push_back({WindowTemplate(name, false), name});
        auto* manager = managerTemplate->AddComponent<GameManager>();
        manager->playerItems = &items;
        manager->fighters = {&taxiDesc};
        for (const auto& def : properties)
            manager->playerPropertySets.emplace_back(def.get());
        manager->inLevelUIName = "InLevelUI";
    }

    // The live manager, made from the template on first use.
    GameManager& gm() {
        if (!GameManager::Instance)
            tw->Instantiate(*managerTemplate);
        return *GameManager::Instance;
    }
    WindowManager& windows() { return *gm().windowManager; }

    // A level as PlayLevel leaves it: the level chosen, a fresh result and statistics.
    void StartLevel(int difficulty = 0) {
        gm().currentLevelDesc = &level;
        gm().currentLevelDifficulty = difficulty;
        gm().OnLevelStart();
    }
    // A section of `height` joins the level, so the level is not flown through at once.
    void AddSection(float height) {
        engine::GameObject* section = tw->CreateGameObject("Section");
        section->SetActive(false);
        section->AddComponent<LevelSectionInfo>()->height = height;
        section->SetActive(true);
    }

    // The save file as written.
    nlohmann::json SavedData() const {
        const auto text = engine::ReadFileText(SaveLocation::DataFilePath());
        return text ? nlohmann::json::parse(*text) : nlohmann::json();
    }

    // Assets first: they outlive the world and the templates that refer to them.
    PlayerItemsDB items;
    Assembly taxiAssembly;
    FighterDescription taxiDesc;
    std::vector<std::unique_ptr<FighterPropertyDef>> properties;
    LevelDesc level;
    LevelDesc levelB;
    LevelDesc levelC;
    // Before the world: its objects may save as they go away.
    test::SaveFolderScope saveFolder_;
    engine::test::TestWorld tw;
    std::unique_ptr<engine::GameObject> fighterTemplate;
    std::unique_ptr<engine::GameObject> managerTemplate;
    std::vector<std::unique_ptr<engine::GameObject>> windowTemplates;

private:
    engine::GameObject* WindowTemplate(const char* name, bool endScreen) {
        auto& window = windowTemplates.emplace_back(tw->CreateDetached(name));
        if (endScreen)
            window->AddComponent<GameOverUI>();
        return window.get();
    }
};

} // namespace Vexa::test
