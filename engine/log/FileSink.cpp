#include "engine/log/FileSink.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

std::filesystem::path Numbered(const std::filesystem::path& path, int index) {
    std::filesystem::path numbered = path;
    numbered += "." + std::to_string(index);
    return numbered;
}

} // namespace

FileSink::FileSink(std::filesystem::path path, FileSinkOptions options)
    : path_(std::move(path)), options_(options) {
    Open(options_.append ? "a" : "w");
}

FileSink::~FileSink() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void FileSink::Open(const char* mode) {
    file_ = std::fopen(path_.c_str(), mode);
    if (file_ == nullptr) {
        error_ = "cannot open '" + path_.string() + "': " + std::strerror(errno);
        size_ = 0;
        return;
    }
    error_.clear();
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(path_, code);
    size_ = code ? 0 : size;
}

// Shifts name.1 … name.(keep-1) up by one (the oldest drops out), moves the file to name.1 and
// starts it again. When a move fails the file is still started again: a bounded log matters more
// than its oldest lines.
void FileSink::Rotate() {
    std::fclose(file_);
    file_ = nullptr;
    std::error_code ignored;
    if (options_.keep > 0) {
        std::filesystem::remove(Numbered(path_, options_.keep), ignored);
        for (int index = options_.keep - 1; index >= 1; --index) {
            std::filesystem::rename(Numbered(path_, index), Numbered(path_, index + 1), ignored);
        }
        std::filesystem::rename(path_, Numbered(path_, 1), ignored);
    }
    Open("w");
}

void FileSink::Write(LogLevel level, std::string_view line) {
    if (file_ == nullptr) {
        return;
    }
    const std::string text = PrefixedLine(level, line);
    if (options_.maxBytes > 0 && size_ > 0 && size_ + text.size() > options_.maxBytes) {
        Rotate();
        if (file_ == nullptr) {
            return;
        }
    }
    size_ += std::fwrite(text.data(), 1, text.size(), file_);
    std::fflush(file_);
}

} // namespace engine
