/*
 * Passes finished log lines to a list of registered sinks. Log::Write drops lines that Enabled
 * rejects, then holds one mutex while it calls the sinks in the order they were added. The stderr
 * and file sinks add the level prefix and newline themselves, while CaptureSink stores the bare
 * text. sinkCount_ repeats the size of the list so that Enabled can test it without taking the
 * lock.
 */
#include "engine/log/Log.h"

#include <algorithm>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<ILogSink*> sinks;
};

// Never destroyed, so objects torn down at exit can still log.
LogState& State() {
    // The list starts with the stderr sink in it, which matches the starting value 1 of
    // sinkCount_.
    static LogState* const state = new LogState{{}, {&Log::stderrSink()}};
    return *state;
}

// Warning with the line "low fuel" becomes "[warning] low fuel" plus a newline.
std::string PrefixedLine(LogLevel level, std::string_view line) {
    std::string text(LogLevelPrefix(level));
    text += line;
    text += '\n';
    return text;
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

void StderrSink::Write(LogLevel level, std::string_view line) {
    // One write per line keeps lines whole when other code prints to stderr too.
    const std::string text = PrefixedLine(level, line);
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// If the open fails, file_ is null: isOpen reports it and Write drops its lines. Without append,
// an existing file is emptied.
FileSink::FileSink(const std::filesystem::path& path, bool append)
    : file_(std::fopen(path.c_str(), append ? "a" : "w")) {}

FileSink::~FileSink() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void FileSink::Write(LogLevel level, std::string_view line) {
    if (file_ == nullptr) {
        return;
    }
    const std::string text = PrefixedLine(level, line);
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fflush(file_);
}

void CaptureSink::Write(LogLevel level, std::string_view line) {
    // The log's mutex covers only writes made through the log; readers call this sink directly, so
    // it needs its own lock.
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

// An empty text matches every captured line, so the result is then false only when nothing was
// captured.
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

StderrSink& Log::stderrSink() {
    static StderrSink* const sink = new StderrSink;
    return *sink;
}

void Log::AddSink(ILogSink& sink) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    // Sinks are compared by address; a second entry would receive each line twice.
    if (std::find(state.sinks.begin(), state.sinks.end(), &sink) == state.sinks.end()) {
        state.sinks.push_back(&sink);
        sinkCount_.store(static_cast<int>(state.sinks.size()), std::memory_order_relaxed);
    }
}

void Log::RemoveSink(ILogSink& sink) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    // Log::Write holds this mutex through its whole loop, so once this returns no write from the
    // log to the sink is in progress. Removing an unregistered sink changes nothing.
    std::erase(state.sinks, &sink);
    sinkCount_.store(static_cast<int>(state.sinks.size()), std::memory_order_relaxed);
}

void Log::Write(LogLevel level, std::string_view line) {
    if (!Enabled(level)) {
        return;
    }
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    for (ILogSink* sink : state.sinks) {
        sink->Write(level, line);
    }
}

} // namespace engine
