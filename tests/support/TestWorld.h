#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine::test {

// A world for tests: seeded random, a clock driven by hand, the log captured, and a private
// persistent folder removed afterwards.
class TestWorld {
public:
    explicit TestWorld(std::uint64_t seed = 1234);
    ~TestWorld();

    World& world() { return *world_; }
    World* operator->() { return world_.get(); }

    // One frame of `dt` real seconds.
    void Frame(double dt = 1.0 / 60.0) { world_->Tick(dt); }
    void Frames(int count, double dt = 1.0 / 60.0);
    // One frame holding exactly one physics step.
    void Step() { world_->Tick(world_->time().fixedDeltaTime); }
    void Steps(int count);

    CaptureSink& log() { return log_; }
    const std::filesystem::path& persistentFolder() const { return folder_; }
    // The game's data folder (VEXA_DATA_ROOT, else the source tree's data/).
    static std::filesystem::path DataRoot();

private:
    CaptureSink log_;
    ScopedSink sinkScope_{log_};
    std::unique_ptr<World> world_;
    std::filesystem::path folder_;
};

// A scene source built from functions, for tests that do not need files.
class FunctionSceneSource final : public SceneSource {
public:
    using Builder = std::function<void(World&, std::vector<std::unique_ptr<GameObject>>&)>;
    void Add(std::string name, Builder builder);
    bool HasScene(std::string_view name) const override;
    std::vector<std::unique_ptr<GameObject>> BuildScene(World& world,
                                                        std::string_view name) override;

private:
    std::vector<std::pair<std::string, Builder>> scenes_;
};

} // namespace engine::test
