/*
 * Swaps the stderr sink for a discarding one and undoes that on destruction.
 */
#include "fuzz/QuietLog.h"

namespace Vexa::fuzz {

QuietLog::QuietLog() : previousLevel_(engine::Log::minimumLevel()) {
    engine::Log::RemoveSink(engine::Log::stderrSink());
    engine::Log::AddSink(discard_);
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
}

QuietLog::~QuietLog() {
    // The log must drop discard_ before this member is destroyed.
    engine::Log::RemoveSink(discard_);
    engine::Log::AddSink(engine::Log::stderrSink());
    engine::Log::SetMinimumLevel(previousLevel_);
}

} // namespace Vexa::fuzz
