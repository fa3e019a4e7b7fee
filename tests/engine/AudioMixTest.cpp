// The mix: voice limits and priorities per event, a gain that keeps any number of posts from
// clipping, and the game's data naming only events that exist.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioCue.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VoiceTable.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

// Keeps what each voice plays and the gain, so the test can mix the samples itself.
class VoiceRecorder final : public IAudioBackend {
public:
    // A sound of -1 marks a silent slot, so assigning {} to a voice or to the music is how it is
    // stopped.
    struct Playing {
        int sound = -1;
        float volume = 0;
    };
    std::string_view name() const override { return "recorder"; }
    // Keeps the address, not a copy, so the list must stay alive and in place for as long as
    // samples or names are read through it.
    void Load(const std::vector<SynthesizedSound>& s) override { sounds = &s; }
    // A voice holds one sound, so a new one replaces what was there. at() throws on a voice number
    // outside the table, negative ones included, since the cast turns them into huge indexes.
    void PlaySfx(int sound, float volume, int voice) override {
        voices.at(static_cast<std::size_t>(voice)) = {sound, volume};
    }
    // The gain is kept apart from the volumes because it scales the whole mix: a later change also
    // affects voices that are already playing.
    void SetMixGain(float g) override { gain = g; }
    void PlayMusic(int sound, float volume) override { music = {sound, volume}; }
    void StopMusic() override { music = {}; }
    void StopAllSfx() override { voices.fill({}); }

    // Every voice and the music started together: the worst alignment of their peaks.
    float MixedPeak() const {
        // Summed in double so that adding many float samples brings in little rounding error
        // before the comparison with full scale.
        std::vector<double> mix;
        auto add = [&](const Playing& p) {
            if (p.sound < 0)
                return;
            const std::vector<float>& s = (*sounds)[static_cast<std::size_t>(p.sound)].samples;
            // Grows the mix to the longest sound so far and never shrinks it; the new places start
            // at zero.
            mix.resize(std::max(mix.size(), s.size()));
            for (std::size_t i = 0; i < s.size(); ++i)
                mix[i] += static_cast<double>(s[i]) * p.volume * gain;
        };
        for (const Playing& p : voices)
            add(p);
        add(music);
        // Stays 0 when nothing plays.
        double peak = 0;
        for (double v : mix)
            peak = std::max(peak, std::fabs(v));
        return static_cast<float>(peak);
    }

    // Null until Load has run, which must happen before MixedPeak meets a playing sound.
    const std::vector<SynthesizedSound>* sounds = nullptr;
    std::array<Playing, VoiceTable::kVoices> voices{};
    Playing music;
    float gain = 1;
};

// Lists the events that start a sound effect. A missing "action" counts as "play" and a missing
// "kind" as "sfx", so an entry with neither is included, while switches and music are left out.
std::vector<std::string> SfxEvents() {
    std::ifstream in(TestWorld::DataRoot() / "audio/events.json");
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<std::string> names;
    for (const auto& [name, e] : doc["events"].items())
        if (e.value("action", "play") == "play" && e.value("kind", "sfx") == "sfx")
            names.push_back(name);
    return names;
}

} // namespace

TEST(VoiceTable, LimitsStealAndDropByEventAndPriority) {
    // The fill voices belong to event 1; then one further post is made, and its slot and the
    // remaining number of event 1's voices are checked.
    struct Case {
        const char* what;
        int fill; // voices of event 1 (priority fillPriority) playing before
        int fillPriority;
        int event, maxVoices, priority;
        int expectSlot;   // -1: dropped
        int expectEvent1; // voices of event 1 afterwards
    };
    // In the second row event 1 has 3 voices and a limit of 3, so its fourth post takes slot 0 and
    // the count stays at 3. In the stealing rows event 2 takes a voice from event 1, whose count
    // drops by one.
    const Case cases[] = {
        {"a free voice is taken", 3, 0, 2, 4, 0, 3, 3},
        {"over its own limit: the event's oldest goes", 3, 0, 1, 3, 0, 0, 3},
        {"all busy: a lower priority gives way, oldest first", VoiceTable::kVoices, 0, 2, 4, 1, 0,
         VoiceTable::kVoices - 1},
        {"all busy: an equal priority gives way too", VoiceTable::kVoices, 1, 2, 4, 1, 0,
         VoiceTable::kVoices - 1},
        {"all busy with higher priorities: dropped", VoiceTable::kVoices, 2, 2, 4, 1, -1,
         VoiceTable::kVoices},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VoiceTable table;
        // Start times rise by 0.01, which makes slot 0 the oldest. The limit of 0 means no limit
        // per event, or the table could not be filled by one event. The assertion also fixes that
        // free slots are handed out from the lowest up.
        for (int i = 0; i < c.fill; ++i)
            ASSERT_EQ(table.Admit(1, 0, c.fillPriority, 0.01 * i, 10, 0.1f), i);
        EXPECT_EQ(table.Admit(c.event, c.maxVoices, c.priority, 1, 10, 0.1f), c.expectSlot);
        EXPECT_EQ(table.Playing(1), c.expectEvent1);
    }

    VoiceTable table;
    table.Admit(1, 0, 0, 0, 0.5, 0.6f);
    table.Admit(2, 0, 0, 0, 2.0, 0.6f);
    table.SetMusicPeak(0.3f);
    // 0.6 + 0.6 from the voices and 0.3 from the music make 1.5.
    EXPECT_FLOAT_EQ(table.MixGain(), 1 / 1.5f) << "summed peaks over full scale";
    // At 1.0 the voice of 0.5 s is over and the one of 2 s is not. The sum falls to 0.9, and a sum
    // below full scale is not turned up.
    table.Expire(1.0);
    EXPECT_EQ(table.Busy(), 1) << "the short one ended";
    EXPECT_FLOAT_EQ(table.MixGain(), 1.0f);
}

TEST(AudioMix, FiveHundredPostsInOneFrameNeverClip) {
    TestWorld tw;
    auto owned = std::make_unique<VoiceRecorder>();
    // Taken before ownership moves to the system; the object itself stays where it is, so the
    // pointer remains good. The reference to the system two lines down relies on the same.
    VoiceRecorder* device = owned.get();
    auto system = std::make_unique<AudioSystem>(tw.world(), std::move(owned));
    AudioSystem& audio = *system;
    tw.world().AddSystem(std::move(system)); // for its end of frame
    audio.Load(TestWorld::DataRoot());
    audio.PlayMusic("music_level1");
    const std::vector<std::string> events = SfxEvents();
    // Shows that the data was really read, and keeps the modulo below from dividing by zero.
    ASSERT_GT(events.size(), 20u);
    tw.Frame(1);
    // No frame passes between the posts, so no voice can end in the meantime. Odd turns post
    // "shot_bolt", 250 times in all, and even turns walk through the event list.
    for (int i = 0; i < 500; ++i)
        audio.PostEvent(i % 2 ? "shot_bolt" : events[static_cast<std::size_t>(i) % events.size()]);

    EXPECT_GE(audio.voices().Busy(), VoiceTable::kVoices * 2 / 3) << "the voices fill up";
    EXPECT_LT(device->gain, 1.0f) << "so many at once are turned down";
    EXPECT_LE(device->MixedPeak(), 1.0f);
    EXPECT_GT(device->MixedPeak(), 0.2f) << "and still heard";
    int shots = 0;
    bool win = false;
    for (const auto& v : device->voices) {
        if (v.sound < 0)
            continue;
        const std::string& name = (*device->sounds)[static_cast<std::size_t>(v.sound)].name;
        // The comparison adds 0 or 1. A sound may be reached through several events, so voices are
        // counted by sound name.
        shots += name == "shot_bolt";
        win = win || name == "level_win";
    }
    EXPECT_LE(shots, 3) << "a shot keeps to its own voices";
    EXPECT_TRUE(win) << "the most important effect keeps its voice";

    // About 3.3 s of frames, during which the system's end of frame can retire finished voices and
    // raise the gain again.
    tw.Frames(200, 1.0 / 60); // everything but the music ends
    EXPECT_EQ(audio.voices().Busy(), 0);
    EXPECT_FLOAT_EQ(device->gain, 1.0f) << "the gain comes back as voices end";
}

TEST(AudioMix, ScreenMusicStartsWithItsObjectAndStopsWithItUnlessReplaced) {
    TestWorld tw;
    AudioSystem& audio = CreateAudioSystem(tw.world(), /*headless=*/true, TestWorld::DataRoot());
    GameObject* level = tw->CreateGameObject("Level");
    auto* music = level->AddComponent<AudioCue>();
    music->event = "music_level2";
    music->stopMusicOnDisable = true;
    // The cue was added to an active object before its event was set. Switching the object off and
    // on gives it an enable with the fields filled in.
    level->SetActive(false);
    level->SetActive(true);
    EXPECT_EQ(audio.currentMusic(), "music_level2");
    level->SetActive(false);
    EXPECT_EQ(audio.currentMusic(), "");

    level->SetActive(true);
    // The event starts "music_arp", so the cue's own track is no longer the current one when its
    // object is switched off.
    Audio::PostEvent("music_menu");
    level->SetActive(false);
    EXPECT_EQ(audio.currentMusic(), "music_arp") << "the menu's track is left alone";
}

// Every event the game's data names is defined, so no event goes silent with a warning.
TEST(AudioData, EveryEventNamedInTheGamesDataExists) {
    TestWorld tw;
    AudioSystem& audio = CreateAudioSystem(tw.world(), /*headless=*/true, TestWorld::DataRoot());
    std::map<std::string, std::string> missing; // event → file
    // A std::function, because the lambda has to call itself by name through its reference
    // capture.
    std::function<void(const nlohmann::json&, const std::string&)> scan =
        [&](const nlohmann::json& j, const std::string& file) {
            if (j.is_object()) {
                for (const auto& [key, value] : j.items()) {
                    // Field names ending in "AudioEvent" or "SFX" hold event names by convention;
                    // a plain "event" counts only inside an AudioCue, as other types may use that
                    // key for something else.
                    const bool named = key.ends_with("AudioEvent") || key.ends_with("SFX") ||
                                       (key == "event" && j.value("type", "") == "AudioCue");
                    // An empty string is an unset field and not a missing event.
                    if (named && value.is_string() && !value.get<std::string>().empty() &&
                        !audio.HasEvent(value.get<std::string>()))
                        missing[value.get<std::string>()] = file;
                    // Goes into every value, named or not, since components nest in objects and
                    // arrays.
                    scan(value, file);
                }
            } else if (j.is_array()) {
                for (const auto& v : j)
                    scan(v, file);
            }
        };
    int files = 0;
    for (const char* folder : {"templates", "scenes"})
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(TestWorld::DataRoot() / folder))
            if (entry.path().extension() == ".json") {
                std::ifstream in(entry.path());
                // With exceptions off, text that does not parse yields a discarded value, which is
                // neither object nor array, so scan passes over it.
                scan(nlohmann::json::parse(in, nullptr, false), entry.path().string());
                ++files;
            }
    // Without a minimum, an almost empty data folder would pass with nothing missing.
    EXPECT_GT(files, 50);
    EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
}

} // namespace engine::test
