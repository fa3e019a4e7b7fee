#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/log/Log.h"

namespace engine {

struct FileSinkOptions {
    // Keep what the file holds and write after it; otherwise start it empty.
    bool append = false;
    // A line that would take the file past this many bytes first moves the file aside, so the
    // log never grows without bound; 0 lets it grow.
    std::uintmax_t maxBytes = 0;
    // How many moved-aside files are kept: "name.1" (the newest) up to "name.N". With 0 the
    // file just starts again empty.
    int keep = 1;
};

// Writes prefixed lines to a file, flushed line by line so a crash loses nothing already logged.
class FileSink final : public ILogSink {
public:
    explicit FileSink(std::filesystem::path path, FileSinkOptions options = {});
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    // Why the file could not be opened (empty while it is open).
    const std::string& error() const { return error_; }
    const std::filesystem::path& path() const { return path_; }
    void Write(LogLevel level, std::string_view line) override;

private:
    void Open(const char* mode);
    void Rotate();

    std::filesystem::path path_;
    FileSinkOptions options_;
    std::FILE* file_ = nullptr;
    std::uintmax_t size_ = 0;
    std::string error_;
};

} // namespace engine
