#pragma once

#include <string_view>

namespace Vexa {

// How the map presents a difficulty, by its identifier: the suffix after the level's name, the
// star multiplier and the mode its mission lines are shown in.
struct DifficultyStyle {
    std::string_view suffix;
    int starValue = 0;
    int missionMode = 0;
    // Whether the identifier is one of the game's ("Normal", "Hard", "Insane").
    bool known = false;
};

constexpr DifficultyStyle StyleOfDifficulty(std::string_view id) {
    if (id == "Normal")
        return {"-A", 1, 0, true};
    if (id == "Hard")
        return {"-B", 2, 1, true};
    if (id == "Insane")
        return {"-C", 3, 2, true};
    return {};
}

} // namespace Vexa
