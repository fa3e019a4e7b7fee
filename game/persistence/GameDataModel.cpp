#include "game/persistence/GameDataModel.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "game/buffs/PrincipleBuff.h"
#include "game/persistence/DailyMissionContext.h"
#include "game/persistence/FighterDescription.h"
#include "game/persistence/ItemDatabase.h"
#include "game/persistence/Prices.h"
#include "game/persistence/SaveLocation.h"
#include "game/persistence/StoredFile.h"
#include "game/persistence/StoredJson.h"

namespace Vexa {

using engine::Log;

namespace {

constexpr const char* kFirstFighter = "taxi";
constexpr std::array<const char*, 4> kFirstRunProperties = {"hp", "atk", "satk", "ldp"};
constexpr std::array<const char*, 4> kLevelTasks = {"ALL_ENEMY", "ALL_BOSSCORE", "ALL_WINGMAN",
                                                    "UNTOUCHED"};
// Difficulties a level can have; counting completed ones stops there.
constexpr int kMaxDifficulties = 5;

GameDataModel* liveRecord = nullptr;

GameDataModel::PropertyGlobalSink& PropertyGlobalSinkSlot() {
    static GameDataModel::PropertyGlobalSink sink;
    return sink;
}

template <class C> C& Ensure(std::optional<C>& collection) {
    if (!collection)
        collection.emplace();
    return *collection;
}

bool Contains(const std::optional<GameDataModel::StringList>& list, std::string_view id) {
    return list && std::find(list->begin(), list->end(), id) != list->end();
}

std::uint32_t SaturatingAdd(std::uint32_t a, std::uint32_t b) {
    return a > std::numeric_limits<std::uint32_t>::max() - b
               ? std::numeric_limits<std::uint32_t>::max()
               : a + b;
}

int Clamp(int value, int low, int high) {
    return std::max(low, std::min(value, high));
}

template <class Map, class Key> auto* FindIn(const std::optional<Map>& map, const Key& key) {
    return map ? map->Find(key) : nullptr;
}

int LevelAt(const std::shared_ptr<ItemPropertyData::FighterSlotLevels>& levels,
            std::string_view fighter, ELoadoutSlot slot) {
    if (!levels)
        return 0;
    const ItemPropertyData::SlotLevels* slots = levels->Find(fighter);
    if (slots == nullptr)
        return 0;
    const int* level = slots->Find(slot);
    return level ? *level : 0;
}

void SetLevelAt(std::shared_ptr<ItemPropertyData::FighterSlotLevels>& levels,
                std::string_view fighter, int lvl, ELoadoutSlot slot) {
    if (!levels)
        levels = std::make_shared<ItemPropertyData::FighterSlotLevels>();
    (*levels)[std::string(fighter)].Set(slot, lvl);
}

std::shared_ptr<Assembly::ItemEquipment> NewEquipment(std::string_view itemID, ELoadoutSlot slot) {
    auto entry = std::make_shared<Assembly::ItemEquipment>();
    entry->itemID = std::string(itemID);
    entry->slot = slot;
    entry->equipLevel = 0;
    entry->isEmpty = false;
    return entry;
}

} // namespace

// ---- FighterPropertyData ---------------------------------------------------------------------

void FighterPropertyData::SetPropertyValue(int value) {
    propertyValue_ = value;
    GameDataModel::OnPropertyValueSet(*this);
}

// ---- ItemPropertyData ------------------------------------------------------------------------

int ItemPropertyData::GetEquipLevel(std::string_view fighter, ELoadoutSlot slot) const {
    return LevelAt(equipLevelPerFighter, fighter, slot);
}

int ItemPropertyData::GetEffectiveEquipLevel(std::string_view fighter, ELoadoutSlot slot) const {
    return LevelAt(effectiveEquipLevelPerFighter, fighter, slot);
}

void ItemPropertyData::SetEquipLevel(std::string_view fighter, int lvl, ELoadoutSlot slot) {
    SetLevelAt(equipLevelPerFighter, fighter, lvl, slot);
}

void ItemPropertyData::SetEffectiveEquipLevel(std::string_view fighter, int lvl,
                                              ELoadoutSlot slot) {
    SetLevelAt(effectiveEquipLevelPerFighter, fighter, lvl, slot);
}

std::shared_ptr<ItemPropertyData> ItemPropertyData::Clone() const {
    auto copy = std::make_shared<ItemPropertyData>();
    copy->level = level;
    copy->maxLevel = maxLevel;
    copy->equipLevelPerFighter = equipLevelPerFighter;
    copy->effectiveEquipLevelPerFighter = effectiveEquipLevelPerFighter;
    return copy;
}

void ItemPropertyData::Sanitize() {
    level = Clamp(level, 0, kMaxLevel);
    if (equipLevelPerFighter) {
        for (auto& [fighter, slots] : *equipLevelPerFighter) {
            for (auto& [slot, lvl] : slots)
                lvl = Clamp(lvl, 0, kMaxLevel);
        }
    }
    if (effectiveEquipLevelPerFighter) {
        for (auto& [fighter, slots] : *effectiveEquipLevelPerFighter) {
            for (auto& [slot, lvl] : slots) {
                lvl = std::min(Clamp(lvl, 0, kMaxLevel), GetEquipLevel(fighter, slot));
            }
        }
    }
}

// ---- GameDataModel: set-up -------------------------------------------------------------------

GameDataModel::GameDataModel() : clock_([] { return engine::DateTime::Now(); }) {}

GameDataModel::~GameDataModel() {
    if (liveRecord == this)
        liveRecord = nullptr;
}

void GameDataModel::SetLive(bool live) {
    if (live) {
        liveRecord = this;
        WritePropertyGlobals();
    } else if (liveRecord == this) {
        liveRecord = nullptr;
    }
}

bool GameDataModel::isLive() const {
    return liveRecord == this;
}

void GameDataModel::SetPropertyGlobalSink(PropertyGlobalSink sink) {
    PropertyGlobalSinkSlot() = std::move(sink);
}

void GameDataModel::OnPropertyValueSet(const FighterPropertyData& entry) {
    const PropertyGlobalSink& sink = PropertyGlobalSinkSlot();
    if (!sink || liveRecord == nullptr || !entry.propertyName)
        return;
    // The file is outside input: it must not choose which interpreter global is overwritten.
    const ItemDatabase* database = liveRecord->itemDatabase_;
    if (database == nullptr || !database->GetPropertyMaxLevel(*entry.propertyName))
        return;
    if (!liveRecord->HoldsPropertyEntry(entry))
        return;
    sink(*entry.propertyName, entry.propertyValue());
}

bool GameDataModel::HoldsPropertyEntry(const FighterPropertyData& entry) const {
    if (!fighterPropertyDatas)
        return false;
    return std::any_of(fighterPropertyDatas->begin(), fighterPropertyDatas->end(),
                       [&](const auto& held) { return held.get() == &entry; });
}

void GameDataModel::WritePropertyGlobals() const {
    if (!fighterPropertyDatas)
        return;
    for (const auto& entry : *fighterPropertyDatas) {
        if (entry)
            OnPropertyValueSet(*entry);
    }
}

// ---- Files -----------------------------------------------------------------------------------

bool GameDataModel::Load(const std::filesystem::path& path) {
    const engine::FileText file = ReadStoredFile(path);
    const std::string failure = LoadFailure(path, file, [this](const std::string& text) {
        Log::Info("[cloud] load gamedata: {0}", text);
        FillFromStoredText(text);
        Log::Info("[cloud] game gold {0}", gold);
    });
    if (!failure.empty()) {
        // No file at all is a first start, not a fault worth the console.
        if (file.problem == engine::FileReadProblem::missing)
            Log::Info("{0}", failure);
        else
            Log::Error("{0}", failure);
        // The defaults are about to overwrite the file: keep the player's data for a rescue, and
        // when no copy can be made, leave the file alone for this run rather than replace it.
        if (!KeepUnloadableFile(path, file, "game data")) {
            Log::Error("saving is off for this run so that {0} is not overwritten", path.string());
            CanSave(false);
        }
        ApplyFirstRunDefaults();
    }
    if (!superCardInitialized)
        InitSuperCardTimer();
    CreateMissingCollections();
    return true;
}

void GameDataModel::FillFromStoredText(std::string_view text) {
    try {
        ReadStoredText(text, *this);
    } catch (...) {
        WritePropertyGlobals();
        throw;
    }
    WritePropertyGlobals();
}

void GameDataModel::ApplyFirstRunDefaults() {
    selectedFighter = kFirstFighter;
    UnlockItem(kFirstFighter);
    for (const char* property : kFirstRunProperties)
        SetPropertyValue(property, 0);
}

void GameDataModel::CreateMissingCollections() {
    Ensure(currentMissions);
    Ensure(completedMissions);
    Ensure(boolDailyMissionProgress);
    Ensure(intDailyMissionProgress);
    Ensure(unlockedItems);
    Ensure(newItems);
    Ensure(lastSelectedDifficulty);
    Ensure(fighterPropertyDatas);
    Ensure(fighterAssemblies);
    Ensure(itemPropertyDatas);
    Ensure(principleBuffData);
    Ensure(loadoutSocketPositionsMap);
    Ensure(levelDatas);
    Ensure(tutorialShown);
}

bool GameDataModel::Save(const std::optional<std::filesystem::path>& path) {
    if (!allowSave_)
        return false;
    const std::optional<std::string> text = SerializeForCloudStorage();
    if (!text)
        return false;
    return WriteStoredFile(path.value_or(SaveLocation::DataFilePath()), *text,
                           "game data validation error");
}

bool GameDataModel::Save(const std::optional<std::filesystem::path>& path,
                         std::string_view jsonString) {
    if (!allowSave_)
        return false;
    return WriteStoredFile(path.value_or(SaveLocation::DataFilePath()), jsonString,
                           "game data validation error");
}

std::optional<std::string> GameDataModel::SerializeForCloudStorage() const {
    try {
        return ToStoredText(*this);
    } catch (const std::exception& e) {
        Log::Error("{0}", e.what());
        return std::nullopt;
    }
}

// ---- Currencies ------------------------------------------------------------------------------

void GameDataModel::AddGold(std::uint32_t value) {
    gold = SaturatingAdd(gold, value);
}

void GameDataModel::AddDiamond(std::uint32_t value) {
    diamond = SaturatingAdd(diamond, value);
}

bool GameDataModel::ComsumeGold(std::uint32_t ammount) {
    if (gold < ammount)
        return false;
    gold -= ammount;
    Save();
    return true;
}

bool GameDataModel::ComsumeDiamond(std::uint32_t ammount) {
    if (diamond < ammount)
        return false;
    diamond -= ammount;
    Save();
    return true;
}

bool GameDataModel::ComsumeCurrency(std::uint32_t goldToComsume, std::uint32_t diamondToComsume) {
    if (gold < goldToComsume || diamond < diamondToComsume)
        return false;
    gold -= goldToComsume;
    diamond -= diamondToComsume;
    Save();
    return true;
}

// ---- Buyable upgrades ------------------------------------------------------------------------

int GameDataModel::GetPrincipleBuffLevel(std::string_view buffID) const {
    const PrincipleBuffData* data = FindIn(principleBuffData, buffID);
    return data ? data->level : 0;
}

void GameDataModel::SetPrincipleBuffLevel(std::string_view buffID, int i) {
    Ensure(principleBuffData)[std::string(buffID)].level = i;
}

bool GameDataModel::ConsumeCount(std::string_view buffID) {
    const int level = GetPrincipleBuffLevel(buffID);
    if (level <= 0)
        return false;
    SetPrincipleBuffLevel(buffID, level - 1);
    if (Save())
        return true;
    SetPrincipleBuffLevel(buffID, level);
    return false;
}

bool GameDataModel::ConsumeUltWeapon() {
    return ConsumeCount("superpower");
}

bool GameDataModel::ConsumeEmpBoomb() {
    return ConsumeCount("bomb");
}

PurchaseResult GameDataModel::BuyPrincipleBuffLevel(const PrincipleBuff& upgrade) {
    // A negative count from a file counts as none.
    const auto level = static_cast<std::size_t>(std::max(0, GetPrincipleBuffLevel(upgrade.id)));
    if (level >= upgrade.LevelPrice.size())
        return PurchaseResult::atMaximum;
    const std::uint32_t price = upgrade.LevelPrice[level];
    if (gold < price)
        return PurchaseResult::notEnoughCurrency;
    gold -= price;
    SetPrincipleBuffLevel(upgrade.id, static_cast<int>(level) + 1);
    Save();
    return PurchaseResult::bought;
}

// ---- Fighter assemblies ----------------------------------------------------------------------

std::shared_ptr<Assembly> GameDataModel::GetFighterAssembly(std::string_view fgtid) {
    auto& assemblies = Ensure(fighterAssemblies);
    if (const auto* stored = assemblies.Find(fgtid); stored != nullptr && *stored) {
        return (*stored)->Clone();
    }
    auto assembly = std::make_shared<Assembly>();
    assembly->SetSlot(ELoadoutSlot::fighter, NewEquipment(fgtid, ELoadoutSlot::fighter));
    assemblies.Set(std::string(fgtid), assembly);
    return assembly;
}

bool GameDataModel::SetAssembly(std::string_view fighter, std::shared_ptr<Assembly> assembly) {
    if (!assembly) {
        Log::Error("no assembly to store for fighter {0}", fighter);
        return false;
    }
    if (assembly->itemEquipments) {
        std::vector<ELoadoutSlot> empty;
        for (const auto& [slot, entry] : *assembly->itemEquipments) {
            if (!entry || entry->isEmpty)
                empty.push_back(slot);
        }
        for (const ELoadoutSlot slot : empty)
            assembly->RemoveSlot(slot);
        for (const auto& [slot, entry] : *assembly->itemEquipments) {
            if (!entry->itemID || !IsUnlocked(*entry->itemID))
                return false;
        }
    }
    Ensure(fighterAssemblies).Set(std::string(fighter), std::move(assembly));
    Save();
    return true;
}

bool GameDataModel::SelectFighter(std::string_view fighterID) {
    if (!IsUnlocked(fighterID))
        return false;
    selectedFighter = std::string(fighterID);
    Save();
    return true;
}

// ---- Socket positions ------------------------------------------------------------------------

void GameDataModel::SetLoadoutSocketPosition(std::string_view fighterID, std::string_view socketID,
                                             glm::vec2 pos) {
    LoadoutSocketPositions& sockets = Ensure(loadoutSocketPositionsMap)[std::string(fighterID)];
    Ensure(sockets.positions).Set(std::string(socketID), Point2{pos.x, pos.y});
    Save();
}

glm::vec2 GameDataModel::GetLoadoutSocketPosition(std::string_view fighterID,
                                                  std::string_view socketID) const {
    if (const LoadoutSocketPositions* sockets = FindIn(loadoutSocketPositionsMap, fighterID)) {
        if (const Point2* point = FindIn(sockets->positions, socketID)) {
            return {point->x, point->y};
        }
    }
    return GetLoadoutSocketDefaultPosition(fighterID, socketID);
}

glm::vec2 GameDataModel::GetLoadoutSocketDefaultPosition(std::string_view fighterID,
                                                         std::string_view socketID) const {
    if (itemDatabase_ == nullptr)
        return {0, 0};
    return itemDatabase_->GetSocketPosition(fighterID, socketID).value_or(glm::vec2(0, 0));
}

// ---- Levels ----------------------------------------------------------------------------------

LevelData& GameDataModel::RequireLevel(std::string_view levelID) {
    return Ensure(levelDatas)[std::string(levelID)];
}

const LevelData* GameDataModel::FindLevel(std::string_view levelID) const {
    return FindIn(levelDatas, levelID);
}

bool GameDataModel::IsLevelLocked(std::string_view levelID, bool lockedByDefault) const {
    const LevelData* level = FindLevel(levelID);
    return level ? level->locked : lockedByDefault;
}

void GameDataModel::UnlockLevel(std::string_view levelID) {
    RequireLevel(levelID).locked = false;
}

void GameDataModel::SetLevelHighestScore(std::string_view levelID, int score) {
    LevelData& level = RequireLevel(levelID);
    if (score > level.highestScore)
        level.highestScore = score;
    Save();
}

int GameDataModel::GetLevelHighestScore(std::string_view levelID) const {
    const LevelData* level = FindLevel(levelID);
    return level ? level->highestScore : 0;
}

void GameDataModel::SetMissionTaskComplete(std::string_view levelID, int difficulty,
                                           std::string_view missionID) {
    LevelProgressData& progress = Ensure(RequireLevel(levelID).progressDatas)[difficulty];
    Ensure(progress.missions).Set(std::string(missionID), true);
    Save();
    AddMissionProgress("missionTaskComplete" + std::string(missionID), 1);
}

bool GameDataModel::IsMissionTaskComplete(std::string_view levelID, int difficulty,
                                          std::string_view missionID) const {
    const LevelData* level = FindLevel(levelID);
    if (level == nullptr)
        return false;
    const LevelProgressData* progress = FindIn(level->progressDatas, difficulty);
    if (progress == nullptr)
        return false;
    const bool* done = FindIn(progress->missions, missionID);
    return done != nullptr && *done;
}

bool GameDataModel::IsDifficultyCompleted(std::string_view levelID, int difficulty) const {
    return std::all_of(kLevelTasks.begin(), kLevelTasks.end(), [&](const char* task) {
        return IsMissionTaskComplete(levelID, difficulty, task);
    });
}

// ---- Flags -----------------------------------------------------------------------------------

void GameDataModel::SetTutorialShown(std::string_view name) {
    if (Contains(tutorialShown, name))
        return;
    Ensure(tutorialShown).emplace_back(name);
    Save();
}

bool GameDataModel::IsTutorialShown(std::string_view name) const {
    return Contains(tutorialShown, name);
}

void GameDataModel::SetIntroFinished() {
    introFinished = true;
    Save();
}

void GameDataModel::SetAdFree() {
    adFree = true;
    Save();
}

void GameDataModel::SetDoubleCoins() {
    doubleCoins = true;
    Save();
}

// ---- Super card and daily missions -----------------------------------------------------------

void GameDataModel::InitSuperCardTimer() {
    Log::Info("init superdcard timer");
    superCardInitialized = true;
    hasUnpackagedSuperCard = false;
    currentSuperCardUnpackageTime = Now();
    currentSuperCardTimeSpan = engine::TimeSpan::Zero;
}

int GameDataModel::CompletedDifficultyCount(std::string_view levelID) const {
    int count = 0;
    while (count < kMaxDifficulties && IsDifficultyCompleted(levelID, count))
        ++count;
    return count;
}

// The first mission in play that has a definition decides.
bool GameDataModel::MissionEventCounts() const {
    if (missionContext_ == nullptr || !currentMissions)
        return false;
    for (const std::string& missionId : *currentMissions) {
        const std::optional<DailyMissionRule> rule = missionContext_->GetDailyMission(missionId);
        if (!rule)
            continue;
        if (!rule->inLevel)
            return true;
        if (!missionContext_->isInLevel())
            return false;
        const int completed = CompletedDifficultyCount(missionContext_->currentLevelID());
        if (missionContext_->currentLevelDifficulty() >= completed - rule->levelDifficultyBias) {
            return true;
        }
    }
    return false;
}

void GameDataModel::AddMissionProgress(std::string_view name, int ammount) {
    if (!MissionEventCounts())
        return;
    int& count = Ensure(intDailyMissionProgress)[std::string(name)];
    const long long sum = static_cast<long long>(count) + ammount;
    count = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

int GameDataModel::GetIntMissionProgress(std::string_view name) const {
    const int* count = FindIn(intDailyMissionProgress, name);
    return count ? *count : 0;
}

// ---- Items -----------------------------------------------------------------------------------

const PlayerItem* GameDataModel::FindItem(std::string_view id) const {
    return itemDatabase_ ? itemDatabase_->GetItemByID(id, true) : nullptr;
}

bool GameDataModel::IsUnlocked(std::string_view itemID) const {
    return Contains(unlockedItems, itemID);
}

bool GameDataModel::UnlockItem(std::string_view itemID) {
    if (!IsUnlocked(itemID)) {
        Ensure(unlockedItems).emplace_back(itemID);
        SetItemAsNew(itemID);
    }
    AddMissionProgress("unlockItem" + std::string(itemID), 1);
    if (itemDatabase_ == nullptr)
        return false;
    if (const PlayerItem* item = FindItem(itemID); item != nullptr && item->autoEquipOnUnlock) {
        ForceEquip(*item);
    }
    Save();
    return true;
}

void GameDataModel::ForceEquip(const PlayerItem& item) {
    const std::vector<ELoadoutSlot> slots = GetSlotsByLoadoutType(item.type);
    if (slots.empty()) {
        Log::Warning("{0} has no slot to be equipped in", item.id);
        return;
    }
    for (const std::string& fid : itemDatabase_->GetFighterIDs()) {
        // The stored record itself when it is created here, else a copy.
        std::shared_ptr<Assembly> assembly = GetFighterAssembly(fid);
        const auto equip = [&](ELoadoutSlot slot) {
            assembly->SetSlot(slot, NewEquipment(item.id, slot));
            SetAssembly(fid, assembly);
            AddItemEquipLevel(fid, item.id, slot);
        };
        if (item.type != ELoadoutType::striker) {
            const bool occupied = std::any_of(slots.begin(), slots.end(), [&](ELoadoutSlot s) {
                return assembly->GetSlot(s) != nullptr;
            });
            if (!occupied) {
                Log::Info("figher {0} slot {1} not equip enything, force equip {2}", fid, slots[0],
                          item.id);
                equip(slots[0]);
            }
            continue;
        }
        const bool hasStriker0 = assembly->GetSlot(ELoadoutSlot::striker0) != nullptr;
        const bool hasStriker1 = assembly->GetSlot(ELoadoutSlot::striker1) != nullptr;
        const auto strikers =
            std::count_if(unlockedItems->begin(), unlockedItems->end(), [&](const std::string& id) {
                const PlayerItem* unlocked = FindItem(id);
                return unlocked != nullptr && unlocked->type == ELoadoutType::striker;
            });
        if (!hasStriker1 && strikers == 1) {
            Log::Info("first unlocked stiker: figher {0} slot {1} not equip enything, force "
                      "equip {2}",
                      fid, ELoadoutSlot::striker1, item.id);
            equip(ELoadoutSlot::striker1);
        }
        if (!hasStriker0 && strikers == 2) {
            Log::Info("second unlocked stiker: figher {0} slot {1} not equip enything, force "
                      "equip {2}",
                      fid, ELoadoutSlot::striker0, item.id);
            equip(ELoadoutSlot::striker0);
        }
    }
}

bool GameDataModel::IsItemLocked(std::string_view itemID) const {
    return !IsUnlocked(itemID);
}

bool GameDataModel::IsItemNew(std::string_view id) const {
    const PlayerItem* item = FindItem(id);
    if (item == nullptr)
        return false;
    return Contains(newItems, item->parentID.empty() ? id : std::string_view(item->parentID));
}

void GameDataModel::SetItemAsNew(std::string_view id) {
    // A mark for an id the database lacks could never be cleared by selecting the item.
    if (FindItem(id) != nullptr && !IsItemNew(id))
        Ensure(newItems).emplace_back(id);
}

void GameDataModel::RemoveItemFromNew(std::string_view id) {
    if (newItems)
        std::erase(*newItems, id);
}

bool GameDataModel::HasAnyNewItems() const {
    return newItems && std::any_of(newItems->begin(), newItems->end(),
                                   [&](const auto& id) { return FindItem(id) != nullptr; });
}

bool GameDataModel::HasAnyNewLoadouts() const {
    return newItems && std::any_of(newItems->begin(), newItems->end(), [&](const auto& id) {
               const PlayerItem* item = FindItem(id);
               return item != nullptr && item->type != ELoadoutType::fighter &&
                      item->parentID.empty();
           });
}

bool GameDataModel::IsNewLoadoutInType(ELoadoutType type) const {
    return newItems && std::any_of(newItems->begin(), newItems->end(), [&](const auto& id) {
               const PlayerItem* item = FindItem(id);
               return item != nullptr && item->type == type;
           });
}

std::vector<const PlayerItem*> GameDataModel::GetAllItems(std::string_view fighter,
                                                          ELoadoutType type) const {
    if (itemDatabase_ == nullptr)
        return {};
    const PlayerItemIndex::ItemList items = itemDatabase_->GetFightersItem(fighter, type);
    return {items.begin(), items.end()};
}

std::vector<const PlayerItem*> GameDataModel::GetAvailableItems(std::string_view fighter,
                                                                ELoadoutType type) const {
    std::vector<const PlayerItem*> items = GetAllItems(fighter, type);
    std::erase_if(items, [&](const PlayerItem* item) { return !IsUnlocked(item->id); });
    return items;
}

namespace {

// The slot forms list the cargo items for a slot value without a type.
ELoadoutType ItemTypeOfSlot(ELoadoutSlot slot) {
    return static_cast<int>(slot) > static_cast<int>(ELoadoutSlot::fighter)
               ? ELoadoutType::cargo
               : GameDataModel::SlotToType(slot);
}

// A single striker goes into the second striker slot only.
void ApplyStrikerRule(std::vector<const PlayerItem*>& items, ELoadoutSlot slot) {
    if (slot == ELoadoutSlot::striker0 && items.size() <= 1)
        items.clear();
}

} // namespace

std::vector<const PlayerItem*> GameDataModel::GetAllItems(std::string_view fighter,
                                                          ELoadoutSlot slot) const {
    std::vector<const PlayerItem*> items = GetAllItems(fighter, ItemTypeOfSlot(slot));
    ApplyStrikerRule(items, slot);
    return items;
}

std::vector<const PlayerItem*> GameDataModel::GetAvailableItems(std::string_view fighter,
                                                                ELoadoutSlot slot) const {
    std::vector<const PlayerItem*> items = GetAvailableItems(fighter, ItemTypeOfSlot(slot));
    ApplyStrikerRule(items, slot);
    return items;
}

bool GameDataModel::IsAvailable(std::string_view fighter, std::string_view itemID,
                                ELoadoutSlot slot) const {
    const std::vector<const PlayerItem*> items = GetAvailableItems(fighter, slot);
    return std::any_of(items.begin(), items.end(),
                       [&](const PlayerItem* item) { return item->id == itemID; });
}

std::vector<const PlayerItem*> GameDataModel::GetUnlockedItems(ELoadoutType type,
                                                               bool /*includeUnsettled*/) const {
    std::vector<const PlayerItem*> items;
    if (itemDatabase_ == nullptr)
        return items;
    for (const PlayerItem* item : itemDatabase_->items().GetItemsOfType(type)) {
        if (IsUnlocked(item->id))
            items.push_back(item);
    }
    for (const PlayerItem* picked : itemDatabase_->GetPickedItems()) {
        if (picked != nullptr && picked->type == type &&
            std::find(items.begin(), items.end(), picked) == items.end()) {
            items.push_back(picked);
        }
    }
    return items;
}

const PlayerItem* GameDataModel::GetEquipedItem(std::string_view fighter, ELoadoutSlot slot) {
    const std::shared_ptr<Assembly::ItemEquipment> entry =
        GetFighterAssembly(fighter)->GetSlot(slot);
    if (!entry || !entry->itemID)
        return nullptr;
    return FindItem(*entry->itemID);
}

std::string GameDataModel::GetItemID(const engine::GameObject* obj) const {
    const PlayerItem* item = itemDatabase_ ? itemDatabase_->GetItemByPrefab(obj) : nullptr;
    return item ? item->id : std::string();
}

std::shared_ptr<ItemPropertyData> GameDataModel::GetItemPropertyData(std::string_view itemID) {
    if (itemID.empty())
        return nullptr;
    auto& datas = Ensure(itemPropertyDatas);
    std::shared_ptr<ItemPropertyData>* stored = datas.Find(itemID);
    if (stored == nullptr || !*stored) {
        stored = &datas.Set(std::string(itemID), std::make_shared<ItemPropertyData>());
    }
    return (*stored)->Clone();
}

void GameDataModel::SetItemPropertyData(std::string_view itemID,
                                        std::shared_ptr<ItemPropertyData> data) {
    if (itemID.empty() || !data)
        return;
    data->Sanitize();
    Ensure(itemPropertyDatas).Set(std::string(itemID), std::move(data));
    Save();
}

void GameDataModel::AddItemLevel(std::string_view itemID) {
    const std::uint32_t price = GetLoadoutUpgradePrice(itemID);
    std::shared_ptr<ItemPropertyData> data = GetItemPropertyData(itemID);
    // The item level runs from 1 to 5 whatever `maxLevel` says.
    if (!data || data->level > 4)
        return;
    if (gold < price)
        return;
    gold -= price;
    Save();
    data->level += 1;
    SetItemPropertyData(itemID, data);
}

bool GameDataModel::ItemCanUpgrade(std::string_view id) {
    const std::shared_ptr<ItemPropertyData> data = GetItemPropertyData(id);
    return data && data->level < data->maxLevel;
}

std::uint32_t GameDataModel::GetLoadoutUpgradePrice(std::string_view itemID) {
    const Prices* prices = itemDatabase_ ? itemDatabase_->GetPrices() : nullptr;
    const LoadoutPriceItem* row = prices ? prices->FindLoadoutPrice(itemID) : nullptr;
    if (row == nullptr)
        return 0;
    const std::shared_ptr<ItemPropertyData> data = GetItemPropertyData(itemID);
    if (!data)
        return 0;
    // Prices are never negative (the data loader refuses them).
    return static_cast<std::uint32_t>(row->LevelPrice(data->level + 1).value_or(0));
}

const ItemPropertyData* GameDataModel::FindItemPropertyData(std::string_view itemID) const {
    const std::shared_ptr<ItemPropertyData>* data = FindIn(itemPropertyDatas, itemID);
    return data ? data->get() : nullptr;
}

int GameDataModel::GetItemEquipLevel(std::string_view itemID, std::string_view fighter,
                                     ELoadoutSlot slot) const {
    const ItemPropertyData* data = FindItemPropertyData(itemID);
    return data ? data->GetEquipLevel(fighter, slot) : 0;
}

int GameDataModel::GetItemEffectiveEquipLevel(std::string_view itemID, std::string_view fighterID,
                                              ELoadoutSlot slot) const {
    const ItemPropertyData* data = FindItemPropertyData(itemID);
    return data ? data->GetEffectiveEquipLevel(fighterID, slot) : 0;
}

bool GameDataModel::SetItemEquipLevel(std::string_view itemID, int level, std::string_view fighter,
                                      ELoadoutSlot slot) {
    if (!IsAvailable(fighter, itemID, slot))
        return false;
    std::shared_ptr<ItemPropertyData> data = GetItemPropertyData(itemID);
    const int oldEquip = data->GetEquipLevel(fighter, slot);
    const int oldEffective = data->GetEffectiveEquipLevel(fighter, slot);
    const int oldEffectiveUsed = GetEffectiveUsedLDP(fighter);
    const int newEquip = std::min(data->level, std::max(level, 0));
    data->SetEquipLevel(fighter, newEquip, slot);
    SetItemPropertyData(itemID, data);
    ReallocateEffectiveEquipLevel(oldEquip, oldEffective, newEquip, 0, oldEffectiveUsed, itemID,
                                  fighter, slot);
    return true;
}

bool GameDataModel::AddItemEquipLevel(std::string_view fighter, std::string_view itemID,
                                      ELoadoutSlot slot) {
    if (!IsAvailable(fighter, itemID, slot))
        return false;
    SetItemEquipLevel(itemID, GetItemEquipLevel(itemID, fighter, slot) + 1, fighter, slot);
    return true;
}

bool GameDataModel::SubItemEquipLevel(std::string_view fighter, std::string_view itemID,
                                      ELoadoutSlot slot) {
    if (!IsAvailable(fighter, itemID, slot))
        return false;
    SetItemEquipLevel(itemID, GetItemEquipLevel(itemID, fighter, slot) - 1, fighter, slot);
    return true;
}

void GameDataModel::ReallocateEffectiveEquipLevel(int oldEquipLevel, int oldEffectiveEquipLevel,
                                                  int newEquipLevel, int /*oldUsedLDP*/,
                                                  int oldEffectiveUsedLDP, std::string_view itemID,
                                                  std::string_view fighter, ELoadoutSlot slot) {
    // Lowering: sanitising has already pulled the effective level down with it.
    if (newEquipLevel < oldEffectiveEquipLevel)
        return;
    if (newEquipLevel - oldEquipLevel > 0 && GetMaxLDP() - oldEffectiveUsedLDP > 0) {
        std::shared_ptr<ItemPropertyData> data = GetItemPropertyData(itemID);
        data->SetEffectiveEquipLevel(fighter, newEquipLevel, slot);
        SetItemPropertyData(itemID, data);
    }
}

// Over the loadout slots in ascending order, the fighter itself excluded; empty entries cost
// nothing.
int GameDataModel::SumInstalledLevels(std::string_view fighter, bool effective) {
    const std::shared_ptr<Assembly> assembly = GetFighterAssembly(fighter);
    int used = 0;
    for (int s = static_cast<int>(ELoadoutSlot::rescurer);
         s <= static_cast<int>(ELoadoutSlot::magnet); ++s) {
        const auto slot = static_cast<ELoadoutSlot>(s);
        const auto entry = assembly->GetSlot(slot);
        if (!entry || entry->isEmpty || !entry->itemID)
            continue;
        used += effective ? GetItemEffectiveEquipLevel(*entry->itemID, fighter, slot)
                          : GetItemEquipLevel(*entry->itemID, fighter, slot);
    }
    return used;
}

int GameDataModel::GetUsedLDP(std::string_view fighter) {
    return SumInstalledLevels(fighter, false);
}

int GameDataModel::GetEffectiveUsedLDP(std::string_view fighter) {
    return SumInstalledLevels(fighter, true);
}

int GameDataModel::GetMaxLDP() const {
    int budget = GetPropertyValue("ldp");
    if (itemDatabase_ != nullptr && selectedFighter && !selectedFighter->empty()) {
        // A selected fighter without a description brings nothing of its own.
        budget += itemDatabase_->GetFighterInitialLDP(*selectedFighter).value_or(0);
    }
    return budget;
}

int GameDataModel::GetPropertyValue(std::string_view propertyID) const {
    if (!fighterPropertyDatas)
        return 0;
    for (const auto& entry : *fighterPropertyDatas) {
        if (entry && entry->propertyName == propertyID)
            return entry->propertyValue();
    }
    return 0;
}

bool GameDataModel::SetPropertyValue(std::string_view propertyID, int value) {
    auto& entries = Ensure(fighterPropertyDatas);
    for (const auto& entry : entries) {
        if (!entry || entry->propertyName != propertyID)
            continue;
        const std::optional<int> maxLevel =
            itemDatabase_ ? itemDatabase_->GetPropertyMaxLevel(propertyID) : std::nullopt;
        if (maxLevel) {
            value = std::max(0, std::min(value, *maxLevel));
        } else {
            Log::Warning("no definition of fighter property {0}; its value is not clamped",
                         propertyID);
        }
        entry->SetPropertyValue(value);
        Save();
        return true;
    }
    auto entry = std::make_shared<FighterPropertyData>();
    entry->propertyName = std::string(propertyID);
    entries.push_back(entry);
    // Set once it is held, so that the live record writes its Lua global.
    entry->SetPropertyValue(value);
    Save();
    return false;
}

int GameDataModel::GetPropertyUpgradePrice(std::string_view propertyID) const {
    const Prices* prices = itemDatabase_ ? itemDatabase_->GetPrices() : nullptr;
    const LoadoutPriceItem* row = prices ? prices->FindPropertyPrice(propertyID) : nullptr;
    if (row == nullptr)
        return 0;
    const long long next = static_cast<long long>(GetPropertyValue(propertyID)) + 1;
    if (next < 1 || next > LoadoutPriceItem::kMaxLevel)
        return 0;
    return row->LevelPrice(static_cast<int>(next)).value_or(0);
}

PurchaseResult GameDataModel::IncreasePropertyValue(std::string_view propertyID) {
    const int value = GetPropertyValue(propertyID);
    const std::optional<int> maxLevel =
        itemDatabase_ ? itemDatabase_->GetPropertyMaxLevel(propertyID) : std::nullopt;
    // Without a definition the value still cannot pass the largest int.
    if ((maxLevel && value >= *maxLevel) || value == std::numeric_limits<int>::max())
        return PurchaseResult::atMaximum;
    const auto price = static_cast<std::uint32_t>(std::max(0, GetPropertyUpgradePrice(propertyID)));
    if (gold < price)
        return PurchaseResult::notEnoughCurrency;
    gold -= price;
    Save();
    SetPropertyValue(propertyID, value + 1);
    return PurchaseResult::bought;
}

PurchaseResult GameDataModel::PurchaseFighter(const FighterDescription& fighter) {
    if (!IsItemLocked(fighter.id))
        return PurchaseResult::notForSale;
    const auto goldPrice = static_cast<std::uint32_t>(std::max(0, fighter.price1));
    const auto diamondPrice = static_cast<std::uint32_t>(std::max(0, fighter.price2));
    if (!ComsumeCurrency(goldPrice, diamondPrice))
        return PurchaseResult::notEnoughCurrency;
    UnlockItem(fighter.id);
    return PurchaseResult::bought;
}

ELoadoutType GameDataModel::SlotToType(ELoadoutSlot slot) {
    static constexpr std::array<ELoadoutType, 9> kTypes = {
        ELoadoutType::rescurer, ELoadoutType::thruster, ELoadoutType::repairDrones,
        ELoadoutType::shield,   ELoadoutType::cargo,    ELoadoutType::striker,
        ELoadoutType::striker,  ELoadoutType::magnet,   ELoadoutType::fighter};
    const int index = static_cast<int>(slot);
    return index >= 0 && index < static_cast<int>(kTypes.size()) ? kTypes[index]
                                                                 : ELoadoutType::undefined;
}

ELoadoutSlot GameDataModel::ThisLoadoutSlot(std::string_view id) {
    for (const ELoadoutSlot slot :
         {ELoadoutSlot::rescurer, ELoadoutSlot::thruster, ELoadoutSlot::repairDrones,
          ELoadoutSlot::shield, ELoadoutSlot::striker0, ELoadoutSlot::striker1,
          ELoadoutSlot::magnet}) {
        if (engine::EnumName(slot) == id)
            return slot;
    }
    return ELoadoutSlot::cargo;
}

} // namespace Vexa
