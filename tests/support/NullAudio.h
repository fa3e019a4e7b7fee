#pragma once

// A headless audio system for tests that count the sound events their objects post.

#include <algorithm>
#include <string_view>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

// Adds a headless audio system over the game's sounds to `world`; its recording backend.
inline NullAudioBackend& InstallNullAudio(World& world) {
    AudioSystem& audio = CreateAudioSystem(world, true, TestWorld::DataRoot());
    return dynamic_cast<NullAudioBackend&>(audio.backend());
}

// How often `event` was posted.
inline int PostedCount(const NullAudioBackend& sounds, std::string_view event) {
    return static_cast<int>(std::count_if(sounds.posted().begin(), sounds.posted().end(),
                                          [&](const auto& p) { return p.event == event; }));
}

} // namespace engine::test
