// The settings file "Game.cfg".

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/FileSystem.h"
#include "game/persistence/GameConfig.h"
#include "game/persistence/SaveLocation.h"
#include "tests/support/SaveFolder.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override { saveFolder_.Use(world_.persistentFolder()); }

    static std::string ConfigText() {
        return engine::ReadFileText(SaveLocation::ConfigFilePath()).value_or("<missing>");
    }

    test::SaveFolderGuard saveFolder_; // outlives world_
    engine::test::TestWorld world_;
};

TEST_F(ConfigTest, NewSettingsAndMusicOff) {
    GameConfig config;
    ASSERT_TRUE(config.Save());
    EXPECT_EQ(ConfigText(), R"({"musicEnabled":true,"sfxEnabled":true,"language":42})");

    config.musicEnabled = false;
    ASSERT_TRUE(config.Save());
    EXPECT_EQ(ConfigText(), R"({"musicEnabled":false,"sfxEnabled":true,"language":42})");
}

TEST_F(ConfigTest, LoadingFallsBackToTheDefaultsSilently) {
    const struct {
        const char* name;
        const char* text; // null: no file
        bool music, sfx;
        int language;
    } cases[] = {
        {"no file", nullptr, true, true, 42},
        {"stored", R"({"musicEnabled":false,"sfxEnabled":false,"language":14})", false, false, 14},
        {"partial", R"({"language":22})", true, true, 22},
        {"only a brace", "{", true, true, 42},
        {"a wrong value after a good one", R"({"sfxEnabled":false,"language":"fr"})", true, true,
         42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(SaveLocation::ConfigFilePath());
        if (c.text != nullptr) {
            ASSERT_TRUE(engine::WriteFileAtomic(SaveLocation::ConfigFilePath(), c.text));
        }
        GameConfig config;
        EXPECT_TRUE(config.Load(SaveLocation::ConfigFilePath()));
        EXPECT_EQ(config.musicEnabled, c.music);
        EXPECT_EQ(config.sfxEnabled, c.sfx);
        EXPECT_EQ(config.language, c.language);
    }
    EXPECT_TRUE(world_.log().Lines().empty());
}

TEST_F(ConfigTest, AFailedWriteIsReported) {
    std::filesystem::create_directory(SaveLocation::ConfigFilePath().string() + ".tmp");
    EXPECT_FALSE(GameConfig{}.Save());
    EXPECT_TRUE(world_.log().Contains(engine::LogLevel::Error, "Game.cfg.tmp"));
    EXPECT_FALSE(std::filesystem::exists(SaveLocation::ConfigFilePath()));
}

// Records what applying the settings asks of the game manager.
class SettingsRecorder final : public GameSettingsTarget {
public:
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
