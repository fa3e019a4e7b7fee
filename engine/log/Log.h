#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/EnumNames.h"
#include "engine/log/Format.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };
ENGINE_ENUM_NAMES(LogLevel, Info, Warning, Error);

// Receives finished lines (no trailing newline). Calls are serialised by the log, and a sink must
// not log from inside Write.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

// "[warning] " and "[error] "; information lines have no prefix.
std::string_view LogLevelPrefix(LogLevel level);
// The prefixed line and its newline, as text sinks write it.
std::string PrefixedLine(LogLevel level, std::string_view line);

class StderrSink final : public ILogSink {
public:
    void Write(LogLevel level, std::string_view line) override;
};

struct CapturedLine {
    LogLevel level;
    std::string text;
};

// Keeps every line for assertions; safe to read while another thread logs.
class CaptureSink final : public ILogSink {
public:
    void Write(LogLevel level, std::string_view line) override;

    std::vector<std::string> Lines() const;
    std::vector<CapturedLine> Entries() const;
    // Whether any line contains `text`.
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    std::size_t Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<CapturedLine> lines_;
};

// Process-wide log. At start-up it writes every level to stderr (stderrSink(), removable).
// Each sink has its own lowest level, and a process-wide minimum applies on top of them.
// Info/Warning/Error format their message only when some sink wants the level, so a line that
// no sink wants costs one relaxed atomic load. Formatting happens on the calling thread; one
// mutex guards the sink list and the writes.
class Log {
public:
    // Lines below `level` go to no sink, whatever the sinks' own levels.
    static void SetMinimumLevel(LogLevel level);
    static LogLevel minimumLevel();
    static bool Enabled(LogLevel level) {
        return static_cast<int>(level) >= threshold_.load(std::memory_order_relaxed);
    }

    // Sinks are not owned; remove a sink before it is destroyed (ScopedSink does). Adding a
    // registered sink again only sets its level.
    static void AddSink(ILogSink& sink, LogLevel level = LogLevel::Info);
    static void RemoveSink(ILogSink& sink);
    // The lowest level `sink` receives; false (nothing changed) when it is not registered.
    static bool SetSinkLevel(ILogSink& sink, LogLevel level);
    // Absent when `sink` is not registered.
    static std::optional<LogLevel> SinkLevel(const ILogSink& sink);
    static StderrSink& stderrSink();

    template <class... Args> static void Info(std::string_view fmt, const Args&... args) {
        Emit(LogLevel::Info, fmt, args...);
    }
    template <class... Args> static void Warning(std::string_view fmt, const Args&... args) {
        Emit(LogLevel::Warning, fmt, args...);
    }
    template <class... Args> static void Error(std::string_view fmt, const Args&... args) {
        Emit(LogLevel::Error, fmt, args...);
    }
    template <class... Args>
    static void Emit(LogLevel level, std::string_view fmt, const Args&... args) {
        if (!Enabled(level)) {
            return;
        }
        std::string line;
        FormatTo(line, fmt, args...);
        Write(level, line);
    }

    // A finished line, not formatted again; filtered like the others.
    static void Write(LogLevel level, std::string_view line);

private:
    friend struct LogState;
    // The lowest level any sink receives; above Error when none would receive anything.
    static inline std::atomic<int> threshold_{static_cast<int>(LogLevel::Info)};
};

// Registers a sink for the lifetime of this object.
class ScopedSink {
public:
    explicit ScopedSink(ILogSink& sink, LogLevel level = LogLevel::Info) : sink_(sink) {
        Log::AddSink(sink_, level);
    }
    ~ScopedSink() { Log::RemoveSink(sink_); }
    ScopedSink(const ScopedSink&) = delete;
    ScopedSink& operator=(const ScopedSink&) = delete;

private:
    ILogSink& sink_;
};

} // namespace engine
