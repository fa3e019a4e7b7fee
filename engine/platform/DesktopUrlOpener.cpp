/*
 * Opens URLs by starting a helper program and keeping its process id. Open refuses what
 * IsOpenableUrl rejects, and collects ended children before each start so they do not pile up as
 * zombies. The destructor makes one last pass.
 */
#include "engine/platform/DesktopUrlOpener.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <utility>

#include "engine/log/Log.h"

extern char** environ;

namespace engine {

DesktopUrlOpener::DesktopUrlOpener(bool launch, std::string program)
    : launch_(launch), program_(std::move(program)) {}

DesktopUrlOpener::~DesktopUrlOpener() {
    Reap(false);
}

bool DesktopUrlOpener::Open(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("[url] refused to open '{0}'", url.substr(0, 200));
        return false;
    }
    if (!launch_) {
        Log::Info("[url] open {0}", url);
        return true;
    }
    Reap(false);
    std::string argument(url);
    char* argv[] = {program_.data(), argument.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number itself rather than setting errno.
    const int error = ::posix_spawnp(&child, program_.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Error("[url] {0} could not start: {1}", program_, std::strerror(error));
        return false;
    }
    children_.push_back(child);
    Log::Info("[url] open {0}", url);
    return true;
}

void DesktopUrlOpener::WaitForChildren() {
    Reap(true);
}

void DesktopUrlOpener::Reap(bool block) {
    // With WNOHANG, waitpid gives 0 for a child still running, which stays in the list. A process
    // id or an error such as ECHILD removes it; EINTR is retried.
    std::erase_if(children_, [block](pid_t child) {
        int status = 0;
        pid_t done = 0;
        do {
            done = ::waitpid(child, &status, block ? 0 : WNOHANG);
        } while (done < 0 && errno == EINTR);
        return done != 0; // ended, or not ours to wait for any more
    });
}

} // namespace engine
