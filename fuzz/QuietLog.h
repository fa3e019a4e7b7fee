#pragma once

#include "engine/log/Log.h"

namespace Vexa::fuzz {

// While it lives, log lines are still formatted (formatting is code under test too) but go
// nowhere: bad inputs log errors by the million during a fuzz run.
class QuietLog {
public:
    QuietLog();
    ~QuietLog();
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    class DiscardSink final : public engine::ILogSink {
    public:
        void Write(engine::LogLevel, std::string_view) override {}
    };
    DiscardSink discard_;
    engine::LogLevel previousLevel_;
};

} // namespace Vexa::fuzz
