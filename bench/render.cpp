// Drawing costs: sprites per millisecond through SDL's software renderer into memory (plain,
// turned, flashing), the same frame's culling and sorting alone (null backend), particles, and
// a level frame at 1440x2560: Level1's parallax backdrop under 2000 live bullets.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/DataStore.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteAsset.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/render/sdl/SdlRenderBackend.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::RenderSystem;
using engine::SpriteRenderer;

// Plain leaves each sprite as made, Turned gives its object an angle and Flashing sets a material
// value. AddSprites applies the choice to each sprite, so Plain is the baseline the other two are
// read against.
enum class Look { Plain, Turned, Flashing };

// Runs `frame` for the benchmark's iterations; reports `perFrame` items per millisecond of
// wall time as a plain number.
template <class F>
void Measure(benchmark::State& state, const char* counter, int perFrame, F&& frame) {
    // The clock spans the whole loop, so set-up that should not count has to run before Measure is
    // called. With 1000 items a frame and 50 iterations in 200 ms, the counter becomes 1000 * 50 /
    // 200 = 250.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        frame();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // A span of zero leaves the counter out instead of dividing by it.
    if (ms > 0)
        state.counters[counter] = perFrame * static_cast<double>(state.iterations()) / ms;
}

struct Scene {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>(engine::WorldOptions{7});
    std::unique_ptr<RenderSystem> system;
    GameObject* eye = nullptr;

    explicit Scene(std::unique_ptr<engine::RenderBackend> backend) {
        system = std::make_unique<RenderSystem>(*world, std::move(backend));
        eye = world->CreateGameObject("Eye");
        eye->transform().SetPosition({0, 0, -10});
        eye->AddComponent<Camera>()->orthographicSize = 8;
    }
    // Bullet-sized sprites spread over the view, a tenth of them off screen (culled).
    void AddSprites(int count, Look look) {
        auto& random = world->random();
        const char* files[] = {"sprites/bullets/enemy_bullet.svg",
                               "sprites/bullets/player_bullet.svg", "sprites/enemies/drone.svg"};
        for (int i = 0; i < count; ++i) {
            GameObject* object = world->CreateGameObject("s");
            const bool outside = i % 10 == 9;
            object->transform().SetPosition({random.Range(-4.4f, 4.4f) + (outside ? 20.0f : 0.0f),
                                             random.Range(-7.8f, 7.8f), 0});
            if (look == Look::Turned)
                object->transform().SetEulerZ(random.Range(0.0f, 360.0f));
            auto* sprite = object->AddComponent<SpriteRenderer>();
            // Mostly bullets, one in ten a drone.
            sprite->sprite = engine::Sprite(files[i % 10 == 0 ? 2 : i % 2]);
            sprite->sortingOrder = i % 4;
            if (look == Look::Flashing)
                sprite->material().SetFloat("Flashing", 0.5f);
        }
    }
    void Frame() {
        system->Render(*world);
        system->EndOfFrame(*world);
    }
};

void SoftwareSprites(benchmark::State& state, Look look) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    const int count = static_cast<int>(state.range(0));
    Scene scene(engine::SdlRenderBackend::CreateOffscreen({540, 960}));
    scene.AddSprites(count, look);
    scene.Frame(); // rasterise and upload every sprite once
    // The rate counts all `count` sprites, including the tenth placed outside the view.
    Measure(state, "sprites_per_ms", count, [&] { scene.Frame(); });
    state.counters["drawn"] = static_cast<double>(scene.system->lastDrawCount());
}

void BM_SoftwarePlainSprites(benchmark::State& state) {
    SoftwareSprites(state, Look::Plain);
}
void BM_SoftwareTurnedSprites(benchmark::State& state) {
    SoftwareSprites(state, Look::Turned);
}
void BM_SoftwareFlashingSprites(benchmark::State& state) {
    SoftwareSprites(state, Look::Flashing);
}
BENCHMARK(BM_SoftwarePlainSprites)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareTurnedSprites)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFlashingSprites)->Arg(1000)->Unit(benchmark::kMillisecond);

// What the frame costs before any pixel: culling, sorting and building the geometry.
void BM_NullBackendSprites(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto backend = std::make_unique<engine::NullRenderBackend>();
    // Has to come before the move below, which leaves `backend` null. The second argument selects
    // the mode, so the two registered runs differ only in recording.
    backend->SetRecording(state.range(1) != 0);
    Scene scene(std::move(backend));
    scene.AddSprites(count, Look::Turned);
    scene.Frame();
    Measure(state, "sprites_per_ms", count, [&] { scene.Frame(); });
}
BENCHMARK(BM_NullBackendSprites)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMicrosecond);

// Simulating and drawing 2000 particles (20 systems of 100) per frame.
void BM_SoftwareParticles(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    Scene scene(engine::SdlRenderBackend::CreateOffscreen({540, 960}));
    for (int i = 0; i < 20; ++i) {
        GameObject* object = scene.world->CreateGameObject("fx");
        object->transform().SetPosition({-4.0f + 0.4f * i, 0, 0});
        auto* ps = object->AddComponent<engine::ParticleSystem>();
        // One burst with a long life and no further emission keeps the load steady: at 1/60 per
        // tick, a lifetime of 1000 spans about 60,000 ticks.
        ps->startLifetime = 1000;
        ps->startSpeed = 0.5f;
        ps->startSize = 0.3f;
        ps->rateOverTime = 0;
        ps->Emit(100);
    }
    scene.Frame();
    // The 2000 is 20 systems times the 100 emitted by each; change it together with them or the
    // rate is wrong.
    Measure(state, "particles_per_ms", 2000, [&] {
        scene.world->Tick(1.0 / 60.0);
        scene.Frame();
    });
}
BENCHMARK(BM_SoftwareParticles)->Unit(benchmark::kMillisecond);

// A level frame on a 1440x2560 screen: the world's tick (the backdrop follows the scrolling
// camera there) and the drawing, with Level1's backdrop as its template describes it and 2000
// bullets. Reports milliseconds per frame, and with the backdrop its own share: the frame
// minus the same frame with the backdrop switched off.
void BM_LevelFrameWithBackdrop(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    const bool software = state.range(0) != 0;
    const glm::ivec2 screen{1440, 2560};
    Scene scene(software ? std::unique_ptr<engine::RenderBackend>(
                               engine::SdlRenderBackend::CreateOffscreen(screen))
                         : std::make_unique<engine::NullRenderBackend>());
    engine::DataStore store(*scene.world, engine::SpriteAsset::dataRoot());
    store.LoadProject();
    // The level camera's view: the playable height of 16 units.
    GameObject* eye = scene.eye;
    eye->SetTag("MainCamera");
    GameObject* backdrop = scene.world->Instantiate(*store.Template("levels/level1/backdrop"));
    scene.AddSprites(2000, Look::Plain);
    // The bullets travel with the view, as the play field does.
    GameObject* field = scene.world->CreateGameObject("Field");
    std::vector<SpriteRenderer*> bullets;
    scene.world->FindObjectsOfType(bullets);
    for (SpriteRenderer* bullet : bullets)
        bullet->transform().SetParent(&field->transform(), true);
    float y = 0;
    auto frame = [&] {
        // The level scrolls at about two units a second.
        y += 2.0f / 60.0f;
        eye->transform().SetPosition({0, y, -10});
        field->transform().SetPosition({0, y, 0});
        scene.world->Tick(1.0 / 60.0);
        scene.Frame();
    };
    auto timeFrames = [&](int count) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i)
            frame();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                   .count() /
               count;
    };
    const int probe = software ? 30 : 300;
    backdrop->SetActive(false);
    frame(); // rasterise the bullets once
    const double bare = timeFrames(probe);
    backdrop->SetActive(true);
    frame(); // and the backdrop's planes
    const double dressed = timeFrames(probe);

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        frame();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["ms_per_frame"] = ms / static_cast<double>(state.iterations());
    state.counters["bare_ms"] = bare;
    state.counters["backdrop_ms"] = dressed - bare;
    state.counters["drawn"] = static_cast<double>(scene.system->lastDrawCount());
}
BENCHMARK(BM_LevelFrameWithBackdrop)
    ->ArgName("software")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
