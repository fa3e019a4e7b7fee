#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/DateTime.h"
#include "engine/core/OrderedMap.h"
#include "engine/log/EnumNames.h"
#include "game/loadout/Assembly.h"
#include "game/loadout/LoadoutSlot.h"
#include "game/persistence/GameDataRecords.h"
#include "game/persistence/SuperCardType.h"

// The player's progress record ("Game.dat"); the records nested in it are in GameDataRecords.h.
//
// Fields that the stored form may leave absent (null) are optionals or shared pointers; lists
// and maps never hold an absent item. Records shared between collections (assembly entries,
// item property data, fighter property entries) are held through shared pointers, because the
// rules below hand them on rather than copying them.

namespace engine {
class GameObject;
}

namespace Vexa {

class DailyMissionContext;
class FighterDescription;
class ItemDatabase;
class PrincipleBuff;
struct PlayerItem;

// What a purchase came to. The rules change nothing unless the result is `bought`; the hangar
// shows the not-enough-coins tip for `notEnoughCurrency` and the maximum tip for `atMaximum`.
enum class PurchaseResult {
    bought,
    notEnoughCurrency,
    // The last level is reached.
    atMaximum,
    // Already owned (a fighter that is unlocked).
    notForSale,
};
ENGINE_ENUM_NAMES(PurchaseResult, bought, notEnoughCurrency, atMaximum, notForSale);

// The rules are defined by topic: GameDataModel.cpp (set-up, the live record and its Lua
// globals), GameDataModelFiles.cpp (loading and saving), GameDataModelCurrencies.cpp (gold,
// diamonds, buyable upgrades, buying fighters), GameDataModelLoadout.cpp (assemblies, the
// selected fighter, socket positions), GameDataModelLevels.cpp (levels, their tasks, daily
// mission counters), GameDataModelFlags.cpp (one-time flags, the super-card timer),
// GameDataModelItems.cpp (unlocks, new marks, item lists, slots), GameDataModelItemLevels.cpp
// (item and equip levels, the LDP budget), GameDataModelProperties.cpp (fighter properties).
class GameDataModel {
public:
    using StringList = std::vector<std::string>;
    // "Now" in local time; the device's calendar clock unless a test sets another.
    using Clock = std::function<engine::DateTime()>;
    // Writes one Lua global; set by the Lua bridge, which writes only while its state exists.
    using PropertyGlobalSink = std::function<void(const std::string& name, int value)>;

    GameDataModel();
    ~GameDataModel();
    GameDataModel(const GameDataModel&) = delete;
    GameDataModel& operator=(const GameDataModel&) = delete;

    // ---- Stored fields, in stored order -------------------------------------------------------
    engine::DateTime dailyMissionRefreshedDate;
    std::optional<StringList> currentMissions{std::in_place};
    std::optional<StringList> completedMissions{std::in_place};
    std::optional<OrderedMap<std::string, bool>> boolDailyMissionProgress{std::in_place};
    std::optional<OrderedMap<std::string, int>> intDailyMissionProgress{std::in_place};
    std::optional<std::string> lastSelectedLevel;
    bool doubleCoins = false;
    bool adFree = false;
    // Not written by the game; kept as read.
    engine::DateTime timeStamp;
    bool introFinished = false;
    std::optional<std::string> selectedFighter{std::in_place};
    std::uint32_t gold = 0;
    std::uint32_t diamond = 0;
    std::optional<StringList> unlockedItems{std::in_place};
    std::optional<StringList> newItems{std::in_place};
    std::optional<OrderedMap<std::string, int>> lastSelectedDifficulty{std::in_place};
    std::optional<std::vector<std::shared_ptr<FighterPropertyData>>> fighterPropertyDatas{
        std::in_place};
    std::optional<OrderedMap<std::string, std::shared_ptr<Assembly>>> fighterAssemblies{
        std::in_place};
    std::optional<OrderedMap<std::string, std::shared_ptr<ItemPropertyData>>> itemPropertyDatas{
        std::in_place};
    std::optional<OrderedMap<std::string, PrincipleBuffData>> principleBuffData{std::in_place};
    // By fighter item id.
    std::optional<OrderedMap<std::string, LoadoutSocketPositions>> loadoutSocketPositionsMap{
        std::in_place};
    std::optional<OrderedMap<std::string, LevelData>> levelDatas{std::in_place};
    std::optional<StringList> tutorialShown{std::in_place};
    bool superCardInitialized = false;
    bool hasUnpackagedSuperCard = false;
    SuperCardType currentSuperCardType = SuperCardType::SC_Empty;
    engine::DateTime currentSuperCardUnpackageTime;
    engine::TimeSpan currentSuperCardTimeSpan;
    engine::DateTime currentFreeCoinsTime;
    bool firstUnpackeSuperCard = true;
    bool firstGetFreeCoins = true;
    // Not used by the game: absent unless a file supplies it, then kept as read.
    std::optional<StringList> finihsedOneTimeMissions;

    template <class Self, class Visitor> static void VisitStored(Self& self, Visitor& v);

    // ---- Collaborators -----------------------------------------------------------------------
    // The item and fighter data; null stands for "no game manager". Not owned; it must outlive
    // the record or be reset.
    void SetItemDatabase(const ItemDatabase* database) { itemDatabase_ = database; }
    const ItemDatabase* itemDatabase() const { return itemDatabase_; }
    // What counting daily-mission progress consults; without it no event counts. Not owned.
    void SetMissionContext(const DailyMissionContext* context) { missionContext_ = context; }
    void SetClock(Clock clock) { clock_ = std::move(clock); }
    engine::DateTime Now() const { return clock_(); }

    // The live record is the game manager's own save record: only its fighter property values
    // reach Lua. At most one record is live; records made for cloud merges never are.
    void SetLive(bool live);
    bool isLive() const;
    static void SetPropertyGlobalSink(PropertyGlobalSink sink);

    // ---- Files -------------------------------------------------------------------------------
    // Fills the record from the file. When that fails (no file, unreadable, not JSON, a value of
    // the wrong form) the error is logged, an existing file is first kept aside as
    // "<path>.corrupt" (".corrupt.1", ... when that is taken; see KeepUnloadableFile), and the
    // first-run defaults are applied on top of what was read. Then
    // the super-card timer is set up when it never was and absent collections become empty
    // ones (not `finihsedOneTimeMissions`). Always true.
    bool Load(const std::filesystem::path& path);
    // Writes the stored text atomically, reads it back and compares. No path means
    // SaveLocation::DataFilePath(). False without writing while saving is not allowed; false
    // with an error logged when writing fails or the file reads back differently.
    bool Save(const std::optional<std::filesystem::path>& path = std::nullopt);
    // The same with a given text instead of the record's own; the record does not change.
    bool Save(const std::optional<std::filesystem::path>& path, std::string_view jsonString);
    // The stored text; nullopt (logged) when it cannot be made.
    std::optional<std::string> SerializeForCloudStorage() const;
    // Fills the record from stored text (throws StoredJsonError, keeping what was read up to
    // there). The fighter property entries then write their Lua globals.
    void FillFromStoredText(std::string_view text);
    void CanSave(bool canSave) { allowSave_ = canSave; }
    bool allowSave() const { return allowSave_; }
    bool Validate() const { return true; }

    // ---- Cloud merge (GameDataModelMerge.cpp) --------------------------------------------------
    // The buyable-upgrade definition whose asset name is the key, or null.
    using UpgradeLookup = std::function<const PrincipleBuff*(std::string_view key)>;
    // Takes `from`'s progress into this record and saves it: unlocks, new marks and tutorial
    // flags by union, fighter properties, upgrade levels and high scores by maximum, the
    // ad-free and double-coin flags and level tasks by logical or, levels unlocked on either
    // side. Consumable upgrades, upgrades without a definition, currencies, the loadout and
    // every other field keep this record's values. Nothing for no `from`.
    void Merge(const GameDataModel* from, const UpgradeLookup& findUpgrade);

    // ---- Currencies --------------------------------------------------------------------------
    // Without saving; saturates at the largest value.
    void AddGold(std::uint32_t value);
    void AddDiamond(std::uint32_t value);
    // False, changing nothing, when there is not enough; otherwise takes it, saves and is true
    // whatever the save gave.
    bool ComsumeGold(std::uint32_t ammount);
    bool ComsumeDiamond(std::uint32_t ammount);
    bool ComsumeCurrency(std::uint32_t goldToComsume, std::uint32_t diamondToComsume);

    // ---- Buyable upgrades --------------------------------------------------------------------
    int GetPrincipleBuffLevel(std::string_view buffID) const;
    // Does not save.
    void SetPrincipleBuffLevel(std::string_view buffID, int i);
    // One count of "superpower" / "bomb": false when there is none or the save fails (the count
    // is then put back).
    bool ConsumeUltWeapon();
    bool ConsumeEmpBoomb();
    // One more count of the upgrade for `LevelPrice`[count] gold, while the count is below the
    // list's length. The count is raised before the one save, so a bought level is never lost.
    PurchaseResult BuyPrincipleBuffLevel(const PrincipleBuff& upgrade);

    // ---- Fighter assemblies ------------------------------------------------------------------
    // A copy of the stored record (sharing its entries); without one, a new record holding the
    // fighter's own entry, stored without saving and returned itself.
    std::shared_ptr<Assembly> GetFighterAssembly(std::string_view fgtid);
    // Drops the given record's empty entries, refuses (false, nothing stored) a record naming
    // an item that is not unlocked, else stores it under `fighter` and saves.
    bool SetAssembly(std::string_view fighter, std::shared_ptr<Assembly> assembly);
    bool SelectFighter(std::string_view fighterID);

    // ---- Socket positions --------------------------------------------------------------------
    void SetLoadoutSocketPosition(std::string_view fighterID, std::string_view socketID,
                                  glm::vec2 pos);
    // The stored position, else the default one.
    glm::vec2 GetLoadoutSocketPosition(std::string_view fighterID, std::string_view socketID) const;
    // The socket's position on the fighter item's template; (0, 0) without one.
    glm::vec2 GetLoadoutSocketDefaultPosition(std::string_view fighterID,
                                              std::string_view socketID) const;

    // ---- Levels ------------------------------------------------------------------------------
    // Locked when there is no description or it is not published; otherwise the stored
    // `locked` when the level has an entry, else its `lockedByDefault`. Takes any level
    // description with `published`, `id` and `lockedByDefault`.
    template <class LevelDescription> bool IsLevelLocked(const LevelDescription* levelDesc) const {
        if (levelDesc == nullptr || !levelDesc->published)
            return true;
        return IsLevelLocked(levelDesc->id, levelDesc->lockedByDefault);
    }
    bool IsLevelLocked(std::string_view levelID, bool lockedByDefault) const;
    // Does not save.
    void UnlockLevel(std::string_view levelID);
    void SetLevelHighestScore(std::string_view levelID, int score);
    int GetLevelHighestScore(std::string_view levelID) const;
    // Records the task, saves, then counts "missionTaskComplete" + missionID.
    void SetMissionTaskComplete(std::string_view levelID, int difficulty,
                                std::string_view missionID);
    bool IsMissionTaskComplete(std::string_view levelID, int difficulty,
                               std::string_view missionID) const;
    // All four tasks of the difficulty are complete.
    bool IsDifficultyCompleted(std::string_view levelID, int difficulty) const;

    // ---- Flags -------------------------------------------------------------------------------
    void SetTutorialShown(std::string_view name);
    bool IsTutorialShown(std::string_view name) const;
    bool IsIntroFinished() const { return introFinished; }
    void SetIntroFinished();
    bool IsAdFree() const { return adFree; }
    void SetAdFree();
    bool isDoubleCoins() const { return doubleCoins; }
    void SetDoubleCoins();

    // ---- Super card and daily missions -------------------------------------------------------
    void InitSuperCardTimer();
    // Adds to the counter `name` when a daily mission in play lets the event count (the first
    // mission with a definition that decides); no save of its own.
    void AddMissionProgress(std::string_view name, int ammount);
    int GetIntMissionProgress(std::string_view name) const;
    // Sets the flag `name`; no save of its own.
    void SetBoolMissionProgress(std::string_view name);
    // The ids of the daily missions in play, in draw order.
    const StringList& GetCurrentMissions() const;
    // Appends and saves.
    void AddCurrentMission(std::string_view missionId);
    // Empties the missions in play, both progress maps and the completed missions.
    void ClearCurrentMissions();
    // Appends; no save of its own.
    void SetDailyMissionCompleted(std::string_view missionId);
    bool IsDailyMissionCompleted(std::string_view missionId) const;
    engine::DateTime GetDailyMissionRefreshedDate() const { return dailyMissionRefreshedDate; }
    // Stores and saves.
    void SetDailyMissionRefreshedDate(const engine::DateTime& date);
    // Empties both progress maps.
    void ClearDailyMissionProgress();

    // ---- Items and fighter properties --------------------------------------------------------
    // Unlocks and marks new, counts "unlockItem" + id, force-equips an auto-equip item on the
    // fighters without one of its kind, saves. False (after unlocking and counting, without
    // saving) when there is no item database. An id the database lacks is unlocked and saved
    // but neither marked new nor equipped.
    bool UnlockItem(std::string_view itemID);
    bool IsItemLocked(std::string_view itemID) const;
    // Whether the item (or, for a variant, its shared design) is marked new; false for an item
    // the database lacks.
    bool IsItemNew(std::string_view id) const;
    // Marks an item of the database new (once).
    void SetItemAsNew(std::string_view id);
    void RemoveItemFromNew(std::string_view id);
    // Some mark names an item of the database (stale ids from an old save do not count).
    bool HasAnyNewItems() const;
    bool HasAnyNewLoadouts() const;
    bool IsNewLoadoutInType(ELoadoutType type) const;
    std::vector<const PlayerItem*> GetAllItems(std::string_view fighter, ELoadoutType type) const;
    std::vector<const PlayerItem*> GetAvailableItems(std::string_view fighter,
                                                     ELoadoutType type) const;
    // The slot's items; the second striker slot offers none until there are two to choose from.
    std::vector<const PlayerItem*> GetAllItems(std::string_view fighter, ELoadoutSlot slot) const;
    std::vector<const PlayerItem*> GetAvailableItems(std::string_view fighter,
                                                     ELoadoutSlot slot) const;
    // The unlocked items of the type in database order, then those picked up in the level being
    // played that are not among them, in pick order. `includeUnsettled` has no effect.
    std::vector<const PlayerItem*> GetUnlockedItems(ELoadoutType type, bool includeUnsettled) const;
    // The item of the fighter's entry for the slot (an `isEmpty` entry included); null when
    // the slot has no entry or the database lacks the item.
    const PlayerItem* GetEquipedItem(std::string_view fighter, ELoadoutSlot slot);
    // The id of the item whose template is `obj`; "" when none.
    std::string GetItemID(const engine::GameObject* obj) const;
    // A clone of the stored entry (created, without saving, when missing); null for "".
    std::shared_ptr<ItemPropertyData> GetItemPropertyData(std::string_view itemID);
    // Sanitises, stores (replacing) and saves.
    void SetItemPropertyData(std::string_view itemID, std::shared_ptr<ItemPropertyData> data);
    // Raises the item level by one for its price in gold (saving twice); nothing at level 5 or
    // above, or without enough gold. An item without a price row costs nothing.
    void AddItemLevel(std::string_view itemID);
    // The item level is below its `maxLevel`; false for "".
    bool ItemCanUpgrade(std::string_view id);
    // The gold price of the item's next level: its price row's "level" + (level + 1); 0 without
    // a row or beyond "level50".
    std::uint32_t GetLoadoutUpgradePrice(std::string_view itemID);
    int GetItemEquipLevel(std::string_view itemID, std::string_view fighter,
                          ELoadoutSlot slot) const;
    int GetItemEffectiveEquipLevel(std::string_view itemID, std::string_view fighterID,
                                   ELoadoutSlot slot) const;
    // Stores min(item level, max(level, 0)) and lets the budget fund it; false when the
    // fighter cannot use the item in that slot.
    bool SetItemEquipLevel(std::string_view itemID, int level, std::string_view fighter,
                           ELoadoutSlot slot);
    bool AddItemEquipLevel(std::string_view fighter, std::string_view itemID, ELoadoutSlot slot);
    bool SubItemEquipLevel(std::string_view fighter, std::string_view itemID, ELoadoutSlot slot);
    void ReallocateEffectiveEquipLevel(int oldEquipLevel, int oldEffectiveEquipLevel,
                                       int newEquipLevel, int oldUsedLDP, int oldEffectiveUsedLDP,
                                       std::string_view itemID, std::string_view fighter,
                                       ELoadoutSlot slot);
    int GetUsedLDP(std::string_view fighter);
    int GetEffectiveUsedLDP(std::string_view fighter);
    // The "ldp" property plus the selected fighter's own LDP.
    int GetMaxLDP() const;
    int GetPropertyValue(std::string_view propertyID) const;
    // An existing entry gets the value clamped to [0, maxLevel] (true); a missing one is added
    // with the value as given (false). Saves in both cases.
    bool SetPropertyValue(std::string_view propertyID, int value);
    // The gold price of the property's next level; 0 without a price row or such a level.
    int GetPropertyUpgradePrice(std::string_view propertyID) const;
    // Buys the property's next level: nothing at its definition's `maxLevel`; with the gold,
    // takes it, saves and sets the value one higher (which saves again).
    PurchaseResult IncreasePropertyValue(std::string_view propertyID);
    // Unlocks a locked fighter for its gold and diamond prices together (one save, then the
    // unlock's own); a negative price counts as 0.
    PurchaseResult PurchaseFighter(const FighterDescription& fighter);

    // Slot value → item type (both strikers → striker; above `fighter` → undefined).
    static ELoadoutType SlotToType(ELoadoutSlot slot);
    // "rescurer" … "magnet" give their slot (exact match); anything else gives `cargo`.
    static ELoadoutSlot ThisLoadoutSlot(std::string_view id);

private:
    friend class FighterPropertyData;

    static void OnPropertyValueSet(const FighterPropertyData& entry);
    bool HoldsPropertyEntry(const FighterPropertyData& entry) const;
    void WritePropertyGlobals() const;
    void ApplyFirstRunDefaults();
    void CreateMissingCollections();
    bool ConsumeCount(std::string_view buffID);
    bool MissionEventCounts() const;
    int CompletedDifficultyCount(std::string_view levelID) const;
    void ForceEquip(const PlayerItem& item);
    bool IsAvailable(std::string_view fighter, std::string_view itemID, ELoadoutSlot slot) const;
    int SumInstalledLevels(std::string_view fighter, bool effective);
    bool IsUnlocked(std::string_view itemID) const;
    const PlayerItem* FindItem(std::string_view id) const;
    LevelData& RequireLevel(std::string_view levelID);
    const LevelData* FindLevel(std::string_view levelID) const;
    const ItemPropertyData* FindItemPropertyData(std::string_view itemID) const;

    bool allowSave_ = false;
    const ItemDatabase* itemDatabase_ = nullptr;
    const DailyMissionContext* missionContext_ = nullptr;
    Clock clock_;
};

template <class Self, class Visitor> void GameDataModel::VisitStored(Self& self, Visitor& v) {
    v("dailyMissionRefreshedDate", self.dailyMissionRefreshedDate);
    v("currentMissions", self.currentMissions);
    v("completedMissions", self.completedMissions);
    v("boolDailyMissionProgress", self.boolDailyMissionProgress);
    v("intDailyMissionProgress", self.intDailyMissionProgress);
    v("lastSelectedLevel", self.lastSelectedLevel);
    v("doubleCoins", self.doubleCoins);
    v("adFree", self.adFree);
    v("timeStamp", self.timeStamp);
    v("introFinished", self.introFinished);
    v("selectedFighter", self.selectedFighter);
    v("gold", self.gold);
    v("diamond", self.diamond);
    v("unlockedItems", self.unlockedItems);
    v("newItems", self.newItems);
    v("lastSelectedDifficulty", self.lastSelectedDifficulty);
    v("fighterPropertyDatas", self.fighterPropertyDatas);
    v("fighterAssemblies", self.fighterAssemblies);
    v("itemPropertyDatas", self.itemPropertyDatas);
    v("principleBuffData", self.principleBuffData);
    v("loadoutSocketPositionsMap", self.loadoutSocketPositionsMap);
    v("levelDatas", self.levelDatas);
    v("tutorialShown", self.tutorialShown);
    v("superCardInitialized", self.superCardInitialized);
    v("hasUnpackagedSuperCard", self.hasUnpackagedSuperCard);
    v("currentSuperCardType", self.currentSuperCardType);
    v("currentSuperCardUnpackageTime", self.currentSuperCardUnpackageTime);
    v("currentSuperCardTimeSpan", self.currentSuperCardTimeSpan);
    v("currentFreeCoinsTime", self.currentFreeCoinsTime);
    v("firstUnpackeSuperCard", self.firstUnpackeSuperCard);
    v("firstGetFreeCoins", self.firstGetFreeCoins);
    v("finihsedOneTimeMissions", self.finihsedOneTimeMissions);
}

} // namespace Vexa
