#pragma once

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <mutex>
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

class StderrSink final : public ILogSink {
public:
    void Write(LogLevel level, std::string_view line) override;
};

// Writes prefixed lines to a file, flushed line by line so a crash loses nothing already logged.
class FileSink final : public ILogSink {
public:
    explicit FileSink(const std::filesystem::path& path, bool append = false);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    void Write(LogLevel level, std::string_view line) override;

private:
    std::FILE* file_ = nullptr;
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

// Process-wide log. At start-up it writes to stderr (stderrSink(), removable) at every level.
// Info/Warning/Error format their message only when the level passes the filter and a sink is
// registered, so a filtered line costs two relaxed atomic loads. Formatting happens on the calling
// thread; one mutex guards the sink list and the writes.
class Log {
public:
    static void SetMinimumLevel(LogLevel level) {
        minimumLevel_.store(static_cast<int>(level), std::memory_order_relaxed);
    }
    static LogLevel minimumLevel() {
        return static_cast<LogLevel>(minimumLevel_.load(std::memory_order_relaxed));
    }
    static bool Enabled(LogLevel level) {
        return static_cast<int>(level) >= minimumLevel_.load(std::memory_order_relaxed) &&
               sinkCount_.load(std::memory_order_relaxed) > 0;
    }

    // Sinks are not owned; remove a sink before it is destroyed (ScopedSink does).
    // Adding a sink twice has no effect.
    static void AddSink(ILogSink& sink);
    static void RemoveSink(ILogSink& sink);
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
    static inline std::atomic<int> minimumLevel_{static_cast<int>(LogLevel::Info)};
    static inline std::atomic<int> sinkCount_{1}; // the stderr sink
};

// Registers a sink for the lifetime of this object.
class ScopedSink {
public:
    explicit ScopedSink(ILogSink& sink) : sink_(sink) { Log::AddSink(sink_); }
    ~ScopedSink() { Log::RemoveSink(sink_); }
    ScopedSink(const ScopedSink&) = delete;
    ScopedSink& operator=(const ScopedSink&) = delete;

private:
    ILogSink& sink_;
};

} // namespace engine
