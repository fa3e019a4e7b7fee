#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>

namespace Vexa::fuzz {

// One fuzz target: the state that outlives single inputs (a world, a scratch data folder) and
// the body run for each input. The same bodies serve the libFuzzer programs (fuzz/FuzzMain.cpp)
// and the test that replays the corpus, so every input that ever found a fault stays checked.
//
// A body returns normally for every input the code under test handles: bad data ending in the
// error the reader documents included. Anything else escapes: a sanitizer report, a crash, an
// exception of another kind, or a FuzzFinding for a broken property (a save that does not read
// back the same).
class FuzzTarget {
public:
    virtual ~FuzzTarget() = default;
    virtual void Run(std::span<const std::uint8_t> input) = 0;
};

// The input's bytes as text.
inline std::string_view AsText(std::span<const std::uint8_t> input) {
    return {reinterpret_cast<const char*>(input.data()), input.size()};
}

// A property the code under test must keep and did not.
class FuzzFinding : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct FuzzTargetInfo {
    // Also the corpus folder, fuzz/corpus/<name>/, and the program, fuzz_<name>.
    std::string_view name;
    std::unique_ptr<FuzzTarget> (*make)();
};

// save, settings, data, expr.
std::span<const FuzzTargetInfo> AllFuzzTargets();
// Null for an unknown name.
const FuzzTargetInfo* FindFuzzTarget(std::string_view name);

std::unique_ptr<FuzzTarget> MakeSaveReaderTarget();
std::unique_ptr<FuzzTarget> MakeSettingsReaderTarget();
std::unique_ptr<FuzzTarget> MakeDataLoaderTarget();
std::unique_ptr<FuzzTarget> MakeExpressionTarget();

} // namespace Vexa::fuzz
