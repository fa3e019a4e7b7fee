/*
 * Filters finished log lines by level and passes them to the registered sinks while holding one
 * process-wide mutex. Changes to the sink list, a sink's level or the minimum end in
 * UpdateThreshold, which folds them into the single atomic that Log::Enabled reads without
 * locking. A line thus meets that cheap check first and each sink's own level second, inside
 * Log::Write. The capturing sink has a second mutex, because its readers do not hold the log's.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

struct SinkEntry {
    ILogSink* sink;
    LogLevel level;
};

struct LogState {
    std::mutex mutex;
    std::vector<SinkEntry> sinks;
    LogLevel minimum = LogLevel::Info;

    // Caller holds the mutex.
    std::vector<SinkEntry>::iterator Find(const ILogSink& sink) {
        return std::find_if(sinks.begin(), sinks.end(),
                            [&](const SinkEntry& entry) { return entry.sink == &sink; });
    }
    // Caller holds the mutex; publishes the level below which no sink wants a line.
    void UpdateThreshold() {
        int lowest = kNoSink;
        for (const SinkEntry& entry : sinks) {
            lowest = std::min(lowest, static_cast<int>(entry.level));
        }
        if (lowest != kNoSink) {
            // The minimum is folded in here, and Log::Write does not compare it per sink. A sink
            // at Info (0) under a minimum of Warning (1) publishes 1; a sink at Error (2)
            // publishes 2.
            lowest = std::max(lowest, static_cast<int>(minimum));
        }
        // Relaxed order means a thread logging at the same moment may still see the old value.
        // Log::Write compares each sink's level again under the mutex, so a stale value cannot
        // send a sink a line below its own level.
        Log::threshold_.store(lowest, std::memory_order_relaxed);
    }

    // One above Error (3), so Enabled is false for every level while no sink is registered.
    static constexpr int kNoSink = static_cast<int>(LogLevel::Error) + 1;
};

namespace {

// Never destroyed, so objects torn down at exit can still log.
LogState& State() {
    // Built on first use. The stderr entry at Info matches the initial value of Log::threshold_,
    // which matters because nothing publishes a threshold here.
    static LogState* const state = new LogState{{}, {{&Log::stderrSink(), LogLevel::Info}}};
    return *state;
}

} // namespace

std::string_view LogLevelPrefix(LogLevel level) {
    switch (level) {
    case LogLevel::Warning:
        return "[warning] ";
    case LogLevel::Error:
        return "[error] ";
    case LogLevel::Info:
        break;
    }
    return {};
}

std::string PrefixedLine(LogLevel level, std::string_view line) {
    std::string text(LogLevelPrefix(level));
    text += line;
    text += '\n';
    return text;
}

void StderrSink::Write(LogLevel level, std::string_view line) {
    // One write per line keeps lines whole when other code prints to stderr too.
    const std::string text = PrefixedLine(level, line);
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void CaptureSink::Write(LogLevel level, std::string_view line) {
    const std::lock_guard lock(mutex_);
    lines_.push_back(CapturedLine{level, std::string(line)});
}

std::vector<std::string> CaptureSink::Lines() const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    texts.reserve(lines_.size());
    for (const CapturedLine& line : lines_) {
        texts.push_back(line.text);
    }
    return texts;
}

std::vector<CapturedLine> CaptureSink::Entries() const {
    const std::lock_guard lock(mutex_);
    return lines_;
}

// An empty `text` matches any captured line, so the result is then false only when nothing has
// been captured.
bool CaptureSink::Contains(std::string_view text) const {
    const std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const CapturedLine& line) {
        return line.text.find(text) != std::string::npos;
    });
}

bool CaptureSink::Contains(LogLevel level, std::string_view text) const {
    const std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const CapturedLine& line) {
        return line.level == level && line.text.find(text) != std::string::npos;
    });
}

std::size_t CaptureSink::Count(LogLevel level) const {
    const std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(),
                      [&](const CapturedLine& line) { return line.level == level; }));
}

void CaptureSink::Clear() {
    const std::lock_guard lock(mutex_);
    lines_.clear();
}

// State() calls this while building itself, so it must not call State() in turn.
StderrSink& Log::stderrSink() {
    static StderrSink* const sink = new StderrSink;
    return *sink;
}

void Log::SetMinimumLevel(LogLevel level) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    state.minimum = level;
    state.UpdateThreshold();
}

// Returns the setting, not the effective threshold: with a lone sink at Error this can be Info
// while Enabled(Warning) is false.
LogLevel Log::minimumLevel() {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    return state.minimum;
}

void Log::AddSink(ILogSink& sink, LogLevel level) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    // Updating the entry in place keeps a sink from being listed twice and receiving each line
    // twice.
    if (auto entry = state.Find(sink); entry != state.sinks.end()) {
        entry->level = level;
    } else {
        state.sinks.push_back(SinkEntry{&sink, level});
    }
    state.UpdateThreshold();
}

void Log::RemoveSink(ILogSink& sink) {
    LogState& state = State();
    // Waits for a Log::Write in progress, so once this returns the log no longer uses the sink and
    // its owner may destroy it.
    const std::lock_guard lock(state.mutex);
    std::erase_if(state.sinks, [&](const SinkEntry& entry) { return entry.sink == &sink; });
    state.UpdateThreshold();
}

bool Log::SetSinkLevel(ILogSink& sink, LogLevel level) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    auto entry = state.Find(sink);
    if (entry == state.sinks.end()) {
        return false;
    }
    entry->level = level;
    state.UpdateThreshold();
    return true;
}

std::optional<LogLevel> Log::SinkLevel(const ILogSink& sink) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    auto entry = state.Find(sink);
    return entry == state.sinks.end() ? std::nullopt : std::optional(entry->level);
}

void Log::Write(LogLevel level, std::string_view line) {
    if (!Enabled(level)) {
        return;
    }
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    // Sinks run in registration order with the mutex held, so a slow one delays other logging
    // threads. With sinks at Info and Error, a Warning line (1) reaches the first (1 >= 0) and
    // skips the second (1 < 2).
    for (const SinkEntry& entry : state.sinks) {
        if (level >= entry.level) {
            entry.sink->Write(level, line);
        }
    }
}

} // namespace engine
