// The game manager's item look-ups: building an item (a design builds the fighter's variant),
// tiers, empty-slot icons, the spawn-level and equip-level texts and the upgrade definitions.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/buffs/PrincipleBuff.h"
#include "game/loadout/Loadout.h"
#include "game/persistence/Prices.h"
#include "tests/game/GameFlowFixture.h"

namespace Vexa::test {
namespace {

// Checks how the manager resolves item ids into built objects, icons and texts. The constructor
// fills the item database and the price tables with one design, its variants and a plain item.
// Manager() then hands the tables to the live manager, so tests go through it instead of gm().
// Building a design searches for the variant whose parent is the design and whose fighter matches,
// clones its template and relabels the clone with the design's id.
class GameManagerItems : public GameFlowFixture {
protected:
    GameManagerItems() {
        // A design with a variant for the taxi (a Loadout on the root and on a child), an
        // "empty" variant that must never be chosen, and a plain item.
        laserTaxi = LoadoutTemplate("LaserTaxi", "laser_taxi", "laser", true);
        laserEmpty = LoadoutTemplate("LaserEmpty", "laser_empty_taxi", "laser", false);
        pod = LoadoutTemplate("Pod", "pod", "kept", false);
        AddItem("laser", ELoadoutType::magnet, "all", "", nullptr, 3);
        // Listed ahead of the real variant and matching the same fighter and parent, so a search
        // that took the first match would build the wrong object.
        AddItem("laser_empty_taxi", ELoadoutType::magnet, "taxi", "laser", laserEmpty.get(), 3);
        AddItem("laser_taxi", ELoadoutType::magnet, "taxi", "laser", laserTaxi.get(), 3);
        AddItem("pod", ELoadoutType::cargo, "all", "", pod.get(), 2);
        // A variant that matches the jet but has no template, for the case where the look-up
        // succeeds and there is nothing to build.
        AddItem("laser_jet", ELoadoutType::magnet, "jet", "laser", nullptr, 3);
        AddItem("empty_cargo", ELoadoutType::cargo, "none", "", nullptr, 0).isIconForDefault = true;

        UpgradeDescription texts;
        texts.ID = "laser";
        // Index 0 holds the text of equip level 1. Index 1 is left empty on purpose, so a level
        // without a text is covered too.
        texts.levels[0] = "pulls coins";
        texts.levels[2] = "pulls diamonds";
        prices.LoadoutUpgrade = {texts};
        LoadoutPriceItem row;
        row.ID = "laser";
        row.level0 = "Lv 2-4";
        prices.LoadoutPrices = {row};
        bomb.id = "bomb";
    }

    // Use the returned reference at once: adding another item may move the entries of the list.
    PlayerItem& AddItem(std::string id, ELoadoutType type, std::string fighterID,
                        std::string parentID, engine::GameObject* prefab, int tier) {
        PlayerItem& item = items.playerItems.emplace_back();
        item.id = std::move(id);
        item.type = type;
        item.fighterID = std::move(fighterID);
        item.parentID = std::move(parentID);
        item.prefab = prefab;
        item.tier = tier;
        return item;
    }
    // The caller keeps ownership of the template and must hold it while an item's prefab points to
    // it.
    std::unique_ptr<engine::GameObject> LoadoutTemplate(const char* name, const char* itemID,
                                                        const char* parentID, bool withChild) {
        auto root = tw->CreateDetached(name);
        auto* loadout = root->AddComponent<Loadout>();
        loadout->itemID = itemID;
        loadout->parentID = parentID;
        if (withChild) {
            auto child = tw->CreateDetached("Wing");
            child->AddComponent<Loadout>()->itemID = itemID;
            // Inactive, so the relabelling is shown to reach loadouts that a search of active
            // objects would miss.
            child->SetActive(false);
            tw->Attach(std::move(child), nullptr, &root->transform());
        }
        return root;
    }
    // Sets the tables on the live manager, since the fixture's template carries none. They are
    // pointers to members of this fixture, and setting them again is harmless.
    GameManager& Manager() {
        GameManager& manager = gm();
        manager.prices = &prices;
        manager.principleBuffs = {&bomb};
        return manager;
    }

    Prices prices;
    PrincipleBuff bomb;
    std::unique_ptr<engine::GameObject> laserTaxi;
    std::unique_ptr<engine::GameObject> laserEmpty;
    std::unique_ptr<engine::GameObject> pod;
};

TEST_F(GameManagerItems, ADesignBuildsTheFightersVariantUnderItsOwnId) {
    GameManager& manager = Manager();
    // The design itself has no template, so the result can come just from its variant for the
    // taxi.
    engine::GameObject* built = manager.InstanstiateItem("taxi", items.GetItemByID("laser"));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->name(), "LaserTaxi(Clone)");
    std::vector<Loadout*> loadouts;
    // The second argument includes inactive children; without it the wing would not be found.
    built->GetComponentsInChildren(loadouts, true);
    ASSERT_EQ(loadouts.size(), 2u);
    for (const Loadout* loadout : loadouts) {
        // Both loadouts were authored as "laser_taxi" with parent "laser"; the build replaces the
        // id and clears the parent.
        EXPECT_EQ(loadout->itemID, "laser");
        EXPECT_EQ(loadout->parentID, "");
    }

    engine::GameObject* plain = manager.InstanstiateItem("taxi", items.GetItemByID("pod"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetComponent<Loadout>()->itemID, "pod");
    // A plain item is cloned as it stands, so even its parent id survives.
    EXPECT_EQ(plain->GetComponent<Loadout>()->parentID, "kept");

    // No variant for the fighter, a variant without a template, no item.
    EXPECT_EQ(manager.InstanstiateItem("ghost", items.GetItemByID("laser")), nullptr);
    EXPECT_EQ(manager.InstanstiateItem("jet", items.GetItemByID("laser")), nullptr);
    EXPECT_EQ(manager.InstanstiateItem("taxi", nullptr), nullptr);
}

TEST_F(GameManagerItems, TiersIconsAndTexts) {
    GameManager& manager = Manager();
    EXPECT_EQ(manager.GetItemTier("pod"), 2);
    EXPECT_EQ(manager.GetItemTier("ghost"), 0);
    EXPECT_EQ(manager.GetDefaultIconItem(ELoadoutType::cargo)->id, "empty_cargo");
    // The fixture does have a shield item, but it is not marked as a default icon.
    EXPECT_EQ(manager.GetDefaultIconItem(ELoadoutType::shield), nullptr);
    EXPECT_EQ(manager.GetLoadoutSpawnLevels("laser"), "Lv 2-4");
    EXPECT_EQ(manager.GetLoadoutSpawnLevels("pod"), "");
    EXPECT_EQ(manager.GetPrincipleBuff("bomb"), &bomb);
    EXPECT_EQ(manager.GetPrincipleBuff("heal"), nullptr);

    // Asks the manager anew at each call, so a changed equip level shows in the next result.
    const auto text = [&] {
        return manager.GetLoadoutUpgradeDescription("laser", "taxi", ELoadoutSlot::magnet);
    };
    EXPECT_EQ(text(), ""); // equip level 0
    const auto data = manager.gameData->GetItemPropertyData("laser");
    // Level N reads entry N - 1: level 1 gives entry 0, level 3 gives entry 2. Level 2 meets the
    // blank entry, and level 11 has no text to show.
    for (const auto& [level, expected] :
         {std::pair{1, "pulls coins"}, {2, ""}, {3, "pulls diamonds"}, {11, ""}}) {
        data->SetEquipLevel("taxi", level, ELoadoutSlot::magnet); // reaches the stored entry
        EXPECT_EQ(text(), expected) << level;
    }
    // The pod has no upgrade texts at all, which gives an empty string as well.
    EXPECT_EQ(manager.GetLoadoutUpgradeDescription("pod", "taxi", ELoadoutSlot::cargo), "");
}

} // namespace
} // namespace Vexa::test
