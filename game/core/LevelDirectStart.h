#pragma once

#include <string>

namespace Vexa {

// Starts a level by its id (or else by its scene name) as soon as the game manager has run its
// first frame, bypassing the menus (the program's --level). Poll after every frame.
class LevelDirectStart {
public:
    enum class State { Waiting, Started, UnknownLevel };

    LevelDirectStart(std::string levelID, int difficulty)
        : levelID_(std::move(levelID)), difficulty_(difficulty) {}

    State Poll();
    State state() const { return state_; }

private:
    std::string levelID_;
    int difficulty_;
    State state_ = State::Waiting;
};

} // namespace Vexa
