/*
 * Starts one requested level without the menus, driven by repeated calls to Poll. While waiting,
 * Poll does nothing until the game manager has started; then it resolves the level, checks the
 * difficulty and asks the manager to play. That attempt happens once: its outcome is kept and
 * returned by later polls.
 */
#include "game/core/LevelDirectStart.h"

#include <algorithm>

#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"

namespace Vexa {

namespace {

// Builds the list for the refusal message, such as "known levels: a, b"; empty entries in the
// manager's list are skipped.
std::string KnownLevels(const GameManager& manager) {
    std::string ids;
    for (const auto& level : manager.levels) {
        if (!level)
            continue;
        ids += ids.empty() ? "" : ", ";
        ids += level->id;
    }
    return ids.empty() ? "the game has no levels" : "known levels: " + ids;
}

// A level that lists no difficulties is still played at difficulty 0.
int DifficultyCount(const LevelDesc& level) {
    return std::max(1, static_cast<int>(level.difficulitys.size()));
}

// A count of 3 gives "it has 0 to 2", since difficulties are numbered from zero.
std::string KnownDifficulties(int count) {
    return count == 1 ? "it has only 0" : "it has 0 to " + std::to_string(count - 1);
}

} // namespace

LevelDirectStart::State LevelDirectStart::Poll() {
    GameManager* manager = GameManager::Instance;
    if (state_ != State::Waiting || !manager || !manager->hasStarted())
        return state_;
    LevelDesc* chosen = Find(*manager);
    if (!chosen)
        return Refuse("no level '" + levelID_ + "' (" + KnownLevels(*manager) + ")");
    const int count = DifficultyCount(*chosen);
    if (difficulty_ < 0 || difficulty_ >= count)
        return Refuse("level '" + chosen->id + "' has no difficulty " +
                      std::to_string(difficulty_) + " (" + KnownDifficulties(count) + ")");
    // Set before PlayLevel, so the manager already holds the requested difficulty when the level
    // starts.
    manager->currentLevelDifficulty = difficulty_;
    state_ = manager->PlayLevel(chosen) ? State::Started : State::Failed;
    return state_;
}

// By id first, so an id always wins over another level's scene name.
LevelDesc* LevelDirectStart::Find(const GameManager& manager) const {
    // Returns the first match in the manager's order. The return type is spelled out because a
    // pointer and nullptr would not deduce to one type.
    const auto find = [&manager](auto matches) -> LevelDesc* {
        for (const auto& level : manager.levels)
            if (level && matches(*level))
                return level.get();
        return nullptr;
    };
    if (LevelDesc* byId = find([this](const LevelDesc& l) { return l.id == levelID_; }))
        return byId;
    return find([this](const LevelDesc& l) { return l.levelName == levelID_; });
}

LevelDirectStart::State LevelDirectStart::Refuse(std::string error) {
    error_ = std::move(error);
    state_ = State::Refused;
    return state_;
}

} // namespace Vexa
