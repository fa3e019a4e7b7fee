// Merging a save record from another device into this one.

#include <algorithm>

#include "game/buffs/PrincipleBuff.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/GameDataModelHelpers.h"

namespace Vexa {

using detail::Contains;
using detail::Ensure;

namespace {

using StringList = GameDataModel::StringList;

// Appends the ids the target lacks and keeps the target's order: [a, b] with [b, c] gives [a, b,
// c]. The check is repeated after each append, so an id listed twice in the source is added once.
void UnionInto(std::optional<StringList>& target, const std::optional<StringList>& from) {
    if (!from)
        return;
    for (const std::string& id : *from)
        if (!Contains(target, id))
            Ensure(target).push_back(id);
}

// A task done in either record counts as done: false here and true there gives true. Tasks known
// only to the source are copied with their state.
void MergeTasks(LevelProgressData& target, const LevelProgressData& from) {
    if (!from.missions)
        return;
    auto& missions = Ensure(target.missions);
    for (const auto& [task, done] : *from.missions) {
        if (bool* mine = missions.Find(task))
            *mine = *mine || done;
        else
            missions.Set(task, done);
    }
}

// Keeps the better result of both sides, field by field: a locked level with score 1200 merged
// with an unlocked one at 900 becomes unlocked with 1200.
void MergeLevel(LevelData& target, const LevelData& from) {
    // Unlocked on either side stays unlocked.
    target.locked = target.locked && from.locked;
    target.highestScore = std::max(target.highestScore, from.highestScore);
    if (!from.progressDatas)
        return;
    auto& progress = Ensure(target.progressDatas);
    // A difficulty present on both sides is merged task by task, since replacing it would lose
    // tasks done only here.
    for (const auto& [difficulty, data] : *from.progressDatas) {
        if (LevelProgressData* mine = progress.Find(difficulty))
            MergeTasks(*mine, data);
        else
            progress.Set(difficulty, data);
    }
}

} // namespace

// Flags are or-ed, lists united and levels raised to the higher of the two, so merging the same
// record again leaves these values as they are. Gold, the selected fighter, assemblies and socket
// positions are not touched and keep this record's values.
void GameDataModel::Merge(const GameDataModel* from, const UpgradeLookup& findUpgrade) {
    if (from == nullptr || from == this)
        return;
    adFree = adFree || from->adFree;
    doubleCoins = doubleCoins || from->doubleCoins;
    UnionInto(unlockedItems, from->unlockedItems);
    UnionInto(newItems, from->newItems);
    UnionInto(tutorialShown, from->tutorialShown);

    if (from->fighterPropertyDatas) {
        auto& mine = Ensure(fighterPropertyDatas);
        for (const auto& entry : *from->fighterPropertyDatas) {
            if (!entry)
                continue;
            // Entries are matched by name, with null ones passed over. Two entries without a name
            // also match, as two empty optionals compare equal.
            const auto same = std::find_if(mine.begin(), mine.end(), [&](const auto& e) {
                return e && e->propertyName == entry->propertyName;
            });
            if (same == mine.end())
                mine.push_back(entry);
            else
                // Through the property, so the live record's Lua global follows.
                (*same)->SetPropertyValue(
                    std::max((*same)->propertyValue(), entry->propertyValue()));
        }
    }

    if (from->principleBuffData) {
        auto& mine = Ensure(principleBuffData);
        for (const auto& [key, data] : *from->principleBuffData) {
            // Without a look-up function, or for a key it does not know, there is no way to tell
            // whether the count is consumable, so the entry is skipped.
            const PrincipleBuff* upgrade = findUpgrade ? findUpgrade(key) : nullptr;
            // Consumable counts (bombs, superpowers) belong to the device that bought them.
            if (upgrade == nullptr || upgrade->consumable)
                continue;
            // Levels are not added up: 2 here and 3 there gives 3, not 5.
            if (PrincipleBuffData* level = mine.Find(key))
                level->level = std::max(level->level, data.level);
            else
                mine.Set(key, data);
        }
    }

    if (from->levelDatas) {
        auto& mine = Ensure(levelDatas);
        for (const auto& [id, data] : *from->levelDatas) {
            if (LevelData* level = mine.Find(id))
                MergeLevel(*level, data);
            else
                mine.Set(id, data);
        }
    }
    Save();
}

} // namespace Vexa
