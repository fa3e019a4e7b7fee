/*
 * Wraps a world that a test advances frame by frame, with a temporary folder beside it, and
 * supplies scenes built by registered functions. The constructor takes the stderr sink out of the
 * shared log and the destructor puts it back, so errors stay off the test's output for the
 * object's lifetime.
 */
#include "tests/support/TestWorld.h"

#include <atomic>
#include <unistd.h>

#include "engine/core/DataError.h"
#include "engine/core/FileSystem.h"

namespace engine::test {

namespace {
std::filesystem::path MakeTempFolder() {
    static std::atomic<int> counter{0};
    auto path = std::filesystem::temp_directory_path() /
                ("vexa-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path);
    return path;
}
} // namespace

// Expected errors go to the captured log only, not to the test's output.
TestWorld::TestWorld(std::uint64_t seed)
    : world_(std::make_unique<World>(WorldOptions{.seed = seed})), folder_(MakeTempFolder()) {
    Log::RemoveSink(Log::stderrSink());
}

TestWorld::~TestWorld() {
    // The world goes first: what its objects log while being destroyed still misses stderr, and
    // the folder still exists if they write to it.
    world_.reset();
    Log::AddSink(Log::stderrSink());
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void TestWorld::Frames(int count, double dt) {
    for (int i = 0; i < count; ++i)
        Frame(dt);
}

void TestWorld::Steps(int count) {
    for (int i = 0; i < count; ++i)
        Step();
}

std::filesystem::path TestWorld::DataRoot() {
    return engine::DefaultDataRoot();
}

void FunctionSceneSource::Add(std::string name, Builder builder) {
    scenes_.emplace_back(std::move(name), std::move(builder));
}

bool FunctionSceneSource::HasScene(std::string_view name) const {
    for (const auto& [n, b] : scenes_)
        if (n == name)
            return true;
    return false;
}

std::vector<std::unique_ptr<GameObject>> FunctionSceneSource::BuildScene(World& world,
                                                                         std::string_view name) {
    // Scenes are searched in the order they were added, so of two with the same name the first is
    // built.
    for (const auto& [n, builder] : scenes_)
        if (n == name) {
            std::vector<std::unique_ptr<GameObject>> roots;
            builder(world, roots);
            return roots;
        }
    throw DataError("scenes: no scene named '" + std::string(name) + "'");
}

} // namespace engine::test
