// The settings reader: the player's settings filled from the text of "Game.cfg".
#include "fuzz/FuzzTarget.h"
#include "fuzz/StoredRoundTrip.h"
#include "game/persistence/GameConfig.h"

namespace Vexa::fuzz {

namespace {

class SettingsReaderTarget final : public FuzzTarget {
public:
    void Run(std::span<const std::uint8_t> input) override {
        CheckStoredRoundTrip<GameConfig>(
            AsText(input),
            [](std::string_view text, GameConfig& config) { ReadStoredText(text, config); });
    }
};

} // namespace

std::unique_ptr<FuzzTarget> MakeSettingsReaderTarget() {
    return std::make_unique<SettingsReaderTarget>();
}

} // namespace Vexa::fuzz
