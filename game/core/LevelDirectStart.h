#pragma once

#include <string>

namespace Vexa {

class GameManager;
class LevelDesc;

// Starts a level by its id (or else by its scene name) at one of its difficulties as soon as the
// game manager has run its first frame, bypassing the menus (the program's --level). Poll after
// every frame.
class LevelDirectStart {
public:
    enum class State {
        Waiting,
        Started,
        // No such level, or the level has no such difficulty: error() says which.
        Refused,
        // The game manager could not start the level (it logged why).
        Failed,
    };

    LevelDirectStart(std::string levelID, int difficulty)
        : levelID_(std::move(levelID)), difficulty_(difficulty) {}

    State Poll();
    State state() const { return state_; }
    // One line naming what was asked for and what there is; empty unless refused.
    const std::string& error() const { return error_; }

private:
    LevelDesc* Find(const GameManager& manager) const;
    State Refuse(std::string error);

    std::string levelID_;
    int difficulty_;
    State state_ = State::Waiting;
    std::string error_;
};

} // namespace Vexa
