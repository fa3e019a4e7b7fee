// The save file reader: the game's record filled from the text of "Game.dat".
#include "fuzz/FuzzTarget.h"
#include "fuzz/StoredRoundTrip.h"
#include "game/persistence/GameDataModel.h"

namespace Vexa::fuzz {

namespace {

class SaveReaderTarget final : public FuzzTarget {
public:
    void Run(std::span<const std::uint8_t> input) override {
        CheckStoredRoundTrip<GameDataModel>(
            AsText(input),
            [](std::string_view text, GameDataModel& record) { record.FillFromStoredText(text); });
    }
};

} // namespace

std::unique_ptr<FuzzTarget> MakeSaveReaderTarget() {
    return std::make_unique<SaveReaderTarget>();
}

} // namespace Vexa::fuzz
