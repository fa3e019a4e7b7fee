#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Headless audio: nothing is heard, so no sound is synthesised; what was posted and what would
// have played is kept (the latest kHistory entries of each) for tests and bots.
class NullAudioBackend final : public IAudioBackend {
public:
    static constexpr std::size_t kHistory = 4096;

    struct Posted {
        std::string event;
        double time;
        std::string object; // empty when posted on no object
    };
    struct Played {
        std::string sound;
        float volume;
        bool music;
        int voice; // -1 for music
    };

    std::string_view name() const override { return "null"; }
    bool playsSamples() const override { return false; }
    void Load(const std::vector<SynthesizedSound>& sounds) override { sounds_ = &sounds; }
    void PlaySfx(int sound, float volume, int voice) override;
    void SetMixGain(float gain) override { mixGain_ = gain; }
    void PlayMusic(int sound, float volume) override;
    void StopMusic() override { music_.clear(); }
    void StopAllSfx() override {}
    void OnPosted(std::string_view event, double time, const GameObject* on) override;

    const std::deque<Posted>& posted() const { return posted_; }
    const std::deque<Played>& played() const { return played_; }
    // The looping music, empty when none plays.
    const std::string& music() const { return music_; }
    float mixGain() const { return mixGain_; }
    void Clear();

private:
    const std::string& SoundName(int sound) const;

    const std::vector<SynthesizedSound>* sounds_ = nullptr;
    std::deque<Posted> posted_;
    std::deque<Played> played_;
    std::string music_;
    float mixGain_ = 1;
};

} // namespace engine
