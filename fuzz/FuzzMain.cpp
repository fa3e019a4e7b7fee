// The libFuzzer entry of one target; VEXA_FUZZ_TARGET names it ("save", "data", ...).
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTarget.h"
#include "fuzz/QuietLog.h"

namespace {

// The log stays quiet until the process ends.
Vexa::fuzz::QuietLog* quiet = nullptr;
Vexa::fuzz::FuzzTarget* target = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quiet = new Vexa::fuzz::QuietLog();
    const Vexa::fuzz::FuzzTargetInfo* info = Vexa::fuzz::FindFuzzTarget(VEXA_FUZZ_TARGET);
    if (!info) {
        std::fprintf(stderr, "fuzz: no target '%s'\n", VEXA_FUZZ_TARGET);
        std::abort();
    }
    target = info->make().release();
    // libFuzzer ends a run with exit(): the target's scratch files go with it.
    std::atexit([] { delete target; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    target->Run({data, size});
    return 0;
}
