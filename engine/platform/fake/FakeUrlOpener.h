#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/UrlOpener.h"

namespace engine {

// Records the URLs it would open; refuses the same ones as the desktop opener.
class FakeUrlOpener final : public IUrlOpener {
public:
    bool Open(std::string_view url) override {
        if (!IsOpenableUrl(url)) {
            ++refused_;
            return false;
        }
        opened_.emplace_back(url);
        return true;
    }
    const std::vector<std::string>& opened() const { return opened_; }
    int refused() const { return refused_; }

private:
    std::vector<std::string> opened_;
    int refused_ = 0;
};

} // namespace engine
