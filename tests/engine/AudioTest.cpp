// Audio: events resolve to synthesized sounds, switches mute, bad data is logged and skipped.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundDesc.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/core/DataError.h"
#include "engine/core/World.h"
#include "engine/data/DataStore.h"
#include "engine/data/LoadContext.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

// Two audio set-ups are compared: a headless one whose null backend records posts and plays, and
// one whose backend receives synthesized samples. Rms and Distinct judge those samples by loudness
// and by difference, so the shipped sounds can be tested without a device. The fixture loads the
// game's own data, posts events through the static Audio calls and reads the backend's records;
// the AudioData tests write their own files or build sounds in code. Loading has to come before
// posting, because events resolve to the sounds loaded with them.
float Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s)
        sum += static_cast<double>(v) * v;
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// Mean absolute difference over the common length; a length apart by a tenth counts as apart.
bool Distinct(const std::vector<float>& a, const std::vector<float>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    // Whole-number form of "shorter than nine tenths". Lengths 890 and 1000 give 8900 < 9000 and
    // count as apart; 900 and 1000 give 9000 on both sides and go on to the sample comparison.
    if (n * 10 < std::max(a.size(), b.size()) * 9)
        return true;
    double diff = 0;
    for (std::size_t i = 0; i < n; ++i)
        diff += std::fabs(a[i] - b[i]);
    // Two empty sounds give 0 / 0, which is NaN; the comparison is then false and they count as
    // alike.
    return diff / static_cast<double>(n) > 0.05;
}

class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        audio = &CreateAudioSystem(tw.world(), /*headless=*/true, TestWorld::DataRoot());
        // The headless system is expected to hold the null backend; the cast gives access to its
        // records. A failed assertion here keeps the test body from running with a null pointer.
        backend = dynamic_cast<NullAudioBackend*>(&audio->backend());
        ASSERT_NE(backend, nullptr);
    }
    // Names in the order they were played, for comparison with a list.
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (const auto& p : backend->played())
            out.push_back(p.sound);
        return out;
    }

    TestWorld tw;
    AudioSystem* audio = nullptr;
    NullAudioBackend* backend = nullptr;
};

using Lines = std::vector<std::string>;

// Plays nothing either, but asks for samples as a sound device does.
class SampleBackend final : public IAudioBackend {
public:
    std::string_view name() const override { return "samples"; }
    // Stores the address so that a test can check that the backend was handed the system's own
    // list and not a copy.
    void Load(const std::vector<SynthesizedSound>& sounds) override { loaded = &sounds; }
    void PlaySfx(int, float, int) override {}
    void PlayMusic(int, float) override {}
    void StopMusic() override {}
    void StopAllSfx() override {}
    const std::vector<SynthesizedSound>* loaded = nullptr;
};

} // namespace

TEST_F(AudioFixture, TheGamesSoundsLoadAndAreAudibleAndDistinct) {
    // Bad sound files are logged and skipped, so a clean load has to be checked through the log.
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 0u) << testing::PrintToString(tw.log().Lines());
    const char* expected[] = {"laser",    "enemy_shot",  "explosion_small", "explosion_large",
                              "coin",     "diamond",     "powerup",         "hurt",
                              "click",    "window_open", "level_win",       "level_lose",
                              "music_arp"};
    for (const char* name : expected) {
        const SynthesizedSound* s = audio->FindSound(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_FALSE(s->failed) << name;
        // Synthesized here because the null backend leaves the loaded sounds without samples.
        const std::vector<float> samples = Synthesize(s->desc, s->sampleRate);
        EXPECT_GT(Rms(samples), 0.05f) << name << " is (nearly) silent";
        float peak = 0;
        for (float v : samples)
            peak = std::max(peak, std::fabs(v));
        EXPECT_LE(peak, 1.0f) << name;
    }
    // Covers the whole loaded set, not just the names above, and keeps the order of sounds() so
    // that one index serves both lists.
    std::vector<std::vector<float>> samples;
    for (const SynthesizedSound& s : audio->sounds())
        samples.push_back(Synthesize(s.desc, s.sampleRate));
    const auto& sounds = audio->sounds();
    for (std::size_t i = 0; i < sounds.size(); ++i)
        for (std::size_t k = i + 1; k < sounds.size(); ++k)
            EXPECT_TRUE(Distinct(samples[i], samples[k]))
                << sounds[i].name << " and " << sounds[k].name << " sound alike";
    EXPECT_TRUE(audio->FindSound("music_arp")->loop);
}

TEST_F(AudioFixture, OnlyABackendThatPlaysSamplesGetsThemSynthesised) {
    for (const SynthesizedSound& s : audio->sounds())
        EXPECT_TRUE(s.samples.empty()) << s.name << ": the null backend plays nothing";

    // The raw pointer is taken before the move, since the backend belongs to the system
    // afterwards.
    auto backend = std::make_unique<SampleBackend>();
    SampleBackend* device = backend.get();
    AudioSystem played(tw.world(), std::move(backend));
    played.Load(TestWorld::DataRoot());
    ASSERT_EQ(device->loaded, &played.sounds());
    // Both systems loaded the same folder, so they must agree on the number of sounds, with or
    // without samples.
    ASSERT_EQ(played.sounds().size(), audio->sounds().size());
    for (const SynthesizedSound& s : played.sounds()) {
        EXPECT_FALSE(s.samples.empty()) << s.name;
        // Exact equality of floats is intended: synthesis has to give the same samples for the
        // same description and rate.
        EXPECT_EQ(s.samples, Synthesize(s.desc, AudioSystem::kSampleRate)) << s.name;
    }
}

TEST_F(AudioFixture, EventsPlayTheirSoundsAndRecordWhatWasPosted) {
    GameObject* ship = tw->CreateGameObject("Ship");
    // Moves the clock off its start, so the recorded time can be told from a default of zero.
    tw.Frame(0.5);
    Audio::PostEvent("fire", ship);
    Audio::PostEvent("coin");
    // Event and sound names are separate: "fire" plays the sound "laser", while posted() keeps the
    // event's name.
    EXPECT_EQ(Played(), (Lines{"laser", "coin"}));
    EXPECT_FLOAT_EQ(backend->played().front().volume, 0.5f);
    ASSERT_EQ(backend->posted().size(), 2u);
    EXPECT_EQ(backend->posted()[0].event, "fire");
    EXPECT_EQ(backend->posted()[0].object, "Ship");
    EXPECT_DOUBLE_EQ(backend->posted()[0].time, tw->time().time);
    EXPECT_EQ(backend->posted()[1].object, "");
    Audio::PostEvent(""); // an unset event field
    // An empty name is dropped before recording, so it leaves no post behind.
    EXPECT_EQ(backend->posted().size(), 2u);
}

TEST_F(AudioFixture, SwitchesMuteAndMusicComesBackWhenSwitchedOn) {
    Audio::PostEvent("music_main");
    EXPECT_EQ(backend->music(), "music_arp");
    // Switches can be thrown by events as well as by calls; this event has the effect that
    // Audio::musicEnabled reports below.
    Audio::PostEvent("music_off");
    EXPECT_FALSE(Audio::musicEnabled());
    EXPECT_EQ(backend->music(), "");
    // The backend is silent while the system still knows the track, which is what lets "music_on"
    // resume it.
    EXPECT_EQ(audio->currentMusic(), "music_arp") << "remembered while off";
    Audio::PostEvent("music_on");
    EXPECT_EQ(backend->music(), "music_arp");

    Audio::SetSfxEnabled(false);
    // Empties the records, so the counts below start from zero.
    backend->Clear();
    Audio::PostEvent("hurt");
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(backend->posted().size(), 1u) << "posts are still recorded";
    Audio::PostEvent("sfx_on");
    Audio::PostEvent("hurt");
    EXPECT_EQ(Played(), (Lines{"hurt"}));

    Audio::PlayMusic("music_main");
    EXPECT_EQ(Played(), (Lines{"hurt"})) << "the playing track is not restarted";
    // An explicit stop also forgets the track, unlike the switch, so turning music off and on
    // afterwards brings nothing back.
    Audio::StopMusic();
    EXPECT_EQ(audio->currentMusic(), "");
    Audio::SetMusicEnabled(false);
    Audio::SetMusicEnabled(true);
    EXPECT_EQ(backend->music(), "") << "nothing to resume after a stop";
}

TEST_F(AudioFixture, UnknownEventWarnsOncePerName) {
    for (int i = 0; i < 3; ++i)
        Audio::PostEvent("laserr");
    Audio::PostEvent("boom");
    // Three posts of one unknown name and one of another make two warnings, as a repeated name is
    // reported once.
    EXPECT_EQ(tw.log().Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning,
                                  "Audio: no event named 'laserr' in audio/events.json"));
    EXPECT_TRUE(Played().empty());
}

TEST_F(AudioFixture, MinimumIntervalDropsRepeatsInsideIt) {
    Audio::PostEvent("fire");
    Audio::PostEvent("fire");
    tw.Frame(0.02);
    Audio::PostEvent("fire");
    tw.Frame(0.05);
    Audio::PostEvent("fire");
    // The posts fall at 0, 0, 0.02 and 0.07 s after the first. The middle two lie within 0.04 s of
    // the one that played; the last is outside and plays.
    EXPECT_EQ(Played().size(), 2u) << "fire repeats at most every 0.04 s";
}

TEST(AudioData, BadFilesAreLoggedByNameAndTheRestPlays) {
    TestWorld tw;
    const auto root = tw.persistentFolder();
    // Creates the folders on the way and closes the file at the end of the statement, so it is
    // complete when the system loads it.
    auto write = [&](const std::string& file, const std::string& text) {
        std::filesystem::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    };
    write("audio/sounds/beep.json", R"({"duration": 0.1, "layers": [{"frequency": "A5"}]})");
    // The three faults are of different kinds: a value out of range, JSON that breaks off, and, in
    // the events file, a sound with no file.
    write("audio/sounds/broken.json",
          R"({"duration": 0.1, "layers": [{"wave": "square", "duty": 2}]})");
    write("audio/sounds/garbled.json", R"({"duration": 0.1, "layers": [)");
    write("audio/events.json", R"({"events": {
        "ok": {"sound": "beep"}, "bad": {"sound": "broken"}, "worse": {"sound": "garbled"},
        "ghost": {"sound": "ghost"}}})");
    AudioSystem& audio = CreateAudioSystem(tw.world(), true, root);
    auto& backend = dynamic_cast<NullAudioBackend&>(audio.backend());
    EXPECT_TRUE(tw.log().Contains(
        LogLevel::Error,
        "audio/sounds/broken.json: /layers/0/duty: expected a value between 0 and 1"));
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error, "audio/sounds/garbled.json: invalid JSON"));
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error,
                                  "audio/events.json: /events/ghost/sound: no sound "
                                  "'ghost' (audio/sounds/ghost.json not found)"));
    // One error per cause. The events "bad" and "worse" point at sounds that were already reported
    // and add no error of their own.
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 3u);
    // "ok" is posted last, so the three soundless events before it must not disturb it.
    for (const char* e : {"bad", "worse", "ghost", "ok"})
        audio.PostEvent(e);
    ASSERT_EQ(backend.played().size(), 1u);
    EXPECT_EQ(backend.played()[0].sound, "beep");
    EXPECT_EQ(tw.log().Count(LogLevel::Warning), 0u) << "known events, only without sound";

    std::filesystem::remove(root / "audio/events.json");
    // The earlier errors have to go, or they could not be told from those of the second load.
    tw.log().Clear();
    audio.Load(root);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error, "audio/events.json: file not found"));
}

TEST(AudioData, NotesAndSynthesisAreExactAndRepeatable) {
    TestWorld tw;
    DataStore store(tw.world(), tw.persistentFolder());
    LoadContext ctx(store, "audio/sounds/x.json");
    struct Case {
        const char* json;
        float hz;
    };
    // Notes follow equal temperament from A4 = 440 Hz, a factor of 2^(1/12) per semitone. A#4 is
    // one step up, 440 × 1.059463 = 466.1638, and Bb4 is the same pitch; C4 lies nine steps down.
    // A bare number is taken as hertz.
    for (const Case& c :
         {Case{"\"A4\"", 440}, Case{"\"C4\"", 261.6256f}, Case{"\"A#4\"", 466.1638f},
          Case{"\"Bb4\"", 466.1638f}, Case{"\"E2\"", 82.40689f}, Case{"100", 100}}) {
        Pitch p;
        ReadValue(nlohmann::json::parse(c.json), p, ctx);
        EXPECT_NEAR(p.hz, c.hz, 1e-3) << c.json;
    }
    Pitch p;
    // Note letters run from A to G, so H must be refused and not read as some other pitch.
    EXPECT_THROW(ReadValue(nlohmann::json::parse("\"H2\""), p, ctx), DataError);

    SoundDesc noise;
    noise.duration = 0.05f;
    noise.layers.resize(1);
    noise.layers[0].wave = Waveform::Noise;
    noise.layers[0].frequency.hz = 8000;
    EXPECT_EQ(Synthesize(noise, 22050), Synthesize(noise, 22050)) << "same seed, same samples";
    SoundDesc other = noise;
    // The seed is the one difference between the two descriptions, so differing samples show that
    // it reaches the noise.
    other.seed = 2;
    EXPECT_NE(Synthesize(noise, 22050), Synthesize(other, 22050));
    // 0.05 s at 22050 samples a second is 1102.5; the half sample is dropped.
    EXPECT_EQ(Synthesize(noise, 22050).size(), 1102u);
}

} // namespace engine::test
