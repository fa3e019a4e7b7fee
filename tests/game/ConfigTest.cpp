// The settings file "Game.cfg".

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FileSystem.h"
#include "game/persistence/GameConfig.h"
#include "game/persistence/SaveLocation.h"
#include "tests/support/SaveFolderScope.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UnusableFiles.h"

namespace Vexa {
namespace {

// Every test gets a fresh world and works on the real file in its persistent folder, so saving and
// loading run through the same path code as the game. What a test checks is the settings object,
// the files left on disk and the lines in the world's log.
class ConfigTest : public ::testing::Test {
protected:
    // Runs after both members are built, so the world's folder exists to be handed over. Until
    // this call SaveLocation has not been pointed at it.
    void SetUp() override { saveFolder_.Use(world_.persistentFolder()); }

    // The name of the first copy only; when it is taken, the next copy has ".1" added to this
    // whole name.
    static std::filesystem::path KeptCopy() {
        return SaveLocation::ConfigFilePath().string() + ".corrupt";
    }
    // A missing file becomes a text no settings file holds, so a comparison fails with a readable
    // message instead of reading an empty optional.
    static std::string ConfigText() {
        return engine::ReadFileText(SaveLocation::ConfigFilePath()).value_or("<missing>");
    }

    // Before the world: its objects may save as they go away.
    test::SaveFolderScope saveFolder_;
    engine::test::TestWorld world_;
};

// Comparing the whole text fixes the key order and the lack of spaces as well as the values, so a
// new or renamed field must be entered here too.
TEST_F(ConfigTest, NewSettingsAndMusicOff) {
    GameConfig config;
    ASSERT_TRUE(config.Save());
    EXPECT_EQ(ConfigText(), R"({"musicEnabled":true,"sfxEnabled":true,"language":42})");

    config.musicEnabled = false;
    ASSERT_TRUE(config.Save());
    EXPECT_EQ(ConfigText(), R"({"musicEnabled":false,"sfxEnabled":true,"language":42})");
}

TEST_F(ConfigTest, LoadingFallsBackToTheDefaults) {
    // The last case matters most: sfxEnabled is read as false before the language turns out to be
    // a string, yet true is expected. A broken file must leave no half-applied values behind.
    const struct {
        const char* name;
        const char* text; // null: no file
        bool music, sfx;
        int language;
        bool broken; // warned about and kept aside
    } cases[] = {
        {"no file", nullptr, true, true, 42, false},
        {"stored", R"({"musicEnabled":false,"sfxEnabled":false,"language":14})", false, false, 14,
         false},
        {"partial", R"({"language":22})", true, true, 22, false},
        {"only a brace", "{", true, true, 42, true},
        {"a wrong value after a good one", R"({"sfxEnabled":false,"language":"fr"})", true, true,
         42, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below are totals, so warnings from an earlier broken case would be added to
        // this one's.
        world_.log().Clear();
        std::filesystem::remove(SaveLocation::ConfigFilePath());
        // Two cases in a row are broken. If the first one's copy stayed, the second would go to
        // the ".1" name and the check would read the wrong text.
        std::filesystem::remove(KeptCopy());
        if (c.text != nullptr) {
            ASSERT_TRUE(engine::WriteFileAtomic(SaveLocation::ConfigFilePath(), c.text));
        }
        GameConfig config;
        // True even without a file or with broken text: falling back to the defaults counts as a
        // successful load.
        EXPECT_TRUE(config.Load(SaveLocation::ConfigFilePath()));
        EXPECT_EQ(config.musicEnabled, c.music);
        EXPECT_EQ(config.sfxEnabled, c.sfx);
        EXPECT_EQ(config.language, c.language);
        EXPECT_EQ(world_.log().Count(engine::LogLevel::Warning), c.broken ? 2u : 0u);
        // Together with the count above this shows that the two warnings are the whole log, with
        // no error or info line beside them.
        EXPECT_EQ(world_.log().Lines().size(), c.broken ? 2u : 0u);
        EXPECT_EQ(engine::ReadFileText(KeptCopy()),
                  c.broken ? std::optional<std::string>(c.text) : std::nullopt);
    }
}

// Kept copies of broken settings pile up; none replaces another.
TEST_F(ConfigTest, EveryBrokenStartKeepsItsOwnCopy) {
    // Two different broken texts, so the copies can be told apart and an overwritten one would
    // show.
    const std::string texts[] = {"{", R"({"language":"fr"})"};
    for (const std::string& text : texts) {
        ASSERT_TRUE(engine::WriteFileAtomic(SaveLocation::ConfigFilePath(), text));
        GameConfig().Load(SaveLocation::ConfigFilePath());
    }
    EXPECT_EQ(engine::ReadFileText(KeptCopy()), texts[0]);
    EXPECT_EQ(engine::ReadFileText(KeptCopy().string() + ".1"), texts[1]);
    EXPECT_TRUE(world_.log().Contains(engine::LogLevel::Warning,
                                      "unreadable settings kept as " + KeptCopy().string() + ".1"));
}

TEST_F(ConfigTest, UnusableFilesAreSetAsideAndTheDefaultsApply) {
    for (const auto& c : engine::test::kUnusableFiles) {
        SCOPED_TRACE(c.name);
        // Clears the kept copy of the previous kind as well, so each kind lands on the plain
        // ".corrupt" name.
        std::filesystem::remove_all(world_.persistentFolder());
        std::filesystem::create_directories(world_.persistentFolder());
        engine::test::PlantUnusableFile(SaveLocation::ConfigFilePath(), c.kind);
        GameConfig config;
        // Starts away from the default, so the true expected after loading can only come from Load
        // resetting the field.
        config.musicEnabled = false;
        EXPECT_TRUE(config.Load(SaveLocation::ConfigFilePath()));
        EXPECT_TRUE(config.musicEnabled);
        EXPECT_TRUE(engine::test::IsUnusableFile(KeptCopy(), c.kind));
        // The link itself is examined, not its target: a dangling link left at the path would pass
        // for a missing file with a plain exists().
        EXPECT_FALSE(std::filesystem::exists(
            std::filesystem::symlink_status(SaveLocation::ConfigFilePath())));
    }
    // Nesting without end is broken text like any other.
    const std::string deep = R"({"language":14,"x":)" + std::string(100'000, '[');
    // The loop's last copy still holds the ".corrupt" name, so this one goes to ".1". The good
    // language 14 in front of the brackets must be dropped too, leaving 42.
    ASSERT_TRUE(engine::WriteFileAtomic(SaveLocation::ConfigFilePath(), deep));
    GameConfig config;
    config.Load(SaveLocation::ConfigFilePath());
    EXPECT_EQ(config.language, 42);
    EXPECT_EQ(engine::ReadFileText(KeptCopy().string() + ".1"), deep);
    EXPECT_TRUE(world_.log().Contains(engine::LogLevel::Warning,
                                      SaveLocation::ConfigFilePath().string() + ": nested deeper"));
}

TEST_F(ConfigTest, LoadingRemovesTheTemporaryOfAnInterruptedWrite) {
    ASSERT_TRUE(GameConfig{}.Save());
    const std::filesystem::path temporary = SaveLocation::ConfigFilePath().string() + ".tmp";
    // Cut off in the middle of "false". The proper file says true, so the value after loading
    // tells which of the two was read.
    ASSERT_TRUE(engine::WriteFileAtomic(temporary, R"({"musicEnabled":fa)"));
    GameConfig config;
    config.Load(SaveLocation::ConfigFilePath());
    EXPECT_TRUE(config.musicEnabled);
    EXPECT_FALSE(std::filesystem::exists(temporary));
    // The leftover is deleted, not treated as broken settings and kept.
    EXPECT_FALSE(std::filesystem::exists(KeptCopy()));
}

TEST_F(ConfigTest, AFailedWriteIsReported) {
    // A folder sitting on the temporary's name makes the write fail before the real file is
    // touched, which is why no Game.cfg may exist afterwards.
    std::filesystem::create_directory(SaveLocation::ConfigFilePath().string() + ".tmp");
    EXPECT_FALSE(GameConfig{}.Save());
    EXPECT_TRUE(world_.log().Contains(engine::LogLevel::Error, "Game.cfg.tmp"));
    EXPECT_FALSE(std::filesystem::exists(SaveLocation::ConfigFilePath()));
}

// Records what applying the settings asks of the game manager.
class SettingsRecorder final : public GameSettingsTarget {
public:
    // In call order; the language leaves no entry, since it is written through gameConfig().
    std::vector<std::string> calls;
    GameConfig own;

    void SetMusicEnabled(bool value) override {
        own.musicEnabled = value;
        calls.push_back(value ? "music on" : "music off");
    }
    void SetSFXEnabled(bool value) override {
        own.sfxEnabled = value;
        calls.push_back(value ? "sfx on" : "sfx off");
    }
    GameConfig& gameConfig() override { return own; }
};

// Sound effects are already on in both objects, yet "sfx on" is expected: Apply calls both setters
// without comparing values first. The language can reach the recorder only through the reference
// from gameConfig().
TEST_F(ConfigTest, ApplyGoesThroughTheSettingsProperties) {
    GameConfig loaded;
    loaded.musicEnabled = false;
    loaded.language = 30;
    SettingsRecorder manager;
    loaded.Apply(manager);
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"music off", "sfx on"}));
    EXPECT_EQ(manager.own.language, 30);
}

} // namespace
} // namespace Vexa
