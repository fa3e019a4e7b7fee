/*
 * Holds the fixed table that maps target names to their factories.
 */
#include "fuzz/FuzzTarget.h"

#include <array>

namespace Vexa::fuzz {

namespace {

constexpr std::array kTargets = {
    FuzzTargetInfo{"save", MakeSaveReaderTarget},
    FuzzTargetInfo{"settings", MakeSettingsReaderTarget},
    FuzzTargetInfo{"data", MakeDataLoaderTarget},
    FuzzTargetInfo{"expr", MakeExpressionTarget},
};

} // namespace

std::span<const FuzzTargetInfo> AllFuzzTargets() {
    return kTargets;
}

// The match is exact, and the result points into the static table, so callers must not delete it.
const FuzzTargetInfo* FindFuzzTarget(std::string_view name) {
    for (const FuzzTargetInfo& target : kTargets)
        if (target.name == name)
            return &target;
    return nullptr;
}

} // namespace Vexa::fuzz
