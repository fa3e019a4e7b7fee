#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "engine/platform/UrlOpener.h"

namespace engine {

// Starts `program` (xdg-open) with the URL as its one argument, through posix_spawn: no shell
// ever reads the URL. With `launch` false (headless runs) the URL is only logged.
class DesktopUrlOpener final : public IUrlOpener {
public:
    explicit DesktopUrlOpener(bool launch = true, std::string program = "xdg-open");
    // Collects the children that have ended; does not wait for the others.
    ~DesktopUrlOpener() override;
    DesktopUrlOpener(const DesktopUrlOpener&) = delete;
    DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;

    bool Open(std::string_view url) override;

    // Waits for every started program to end (tests).
    void WaitForChildren();

private:
    void Reap(bool block);

    bool launch_;
    std::string program_;
    std::vector<pid_t> children_;
};

} // namespace engine
