#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace engine::test {

// Points VEXA_DATA_ROOT (engine::DefaultDataRoot) at `root` while it lives, then puts back what
// was there before, or nothing.
class DataRootOverride {
public:
    explicit DataRootOverride(const std::filesystem::path& root) {
        if (const char* old = std::getenv("VEXA_DATA_ROOT"))
            old_ = old;
        ::setenv("VEXA_DATA_ROOT", root.c_str(), 1);
    }
    ~DataRootOverride() {
        if (old_)
            ::setenv("VEXA_DATA_ROOT", old_->c_str(), 1);
        else
            ::unsetenv("VEXA_DATA_ROOT");
    }
    DataRootOverride(const DataRootOverride&) = delete;
    DataRootOverride& operator=(const DataRootOverride&) = delete;

private:
    std::optional<std::string> old_;
};

} // namespace engine::test
