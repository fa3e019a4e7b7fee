#pragma once

#include <filesystem>
#include <optional>
#include <type_traits>

namespace Vexa {

class GameConfig;

// The settings properties that applying the settings drives (the game manager's MusicEnabled,
// SFXEnabled and its own settings record).
class GameSettingsTarget {
public:
    virtual ~GameSettingsTarget() = default;
    // Switch the audio and write the settings file.
    virtual void SetMusicEnabled(bool value) = 0;
    virtual void SetSFXEnabled(bool value) = 0;
    // Switch the haptics and write the settings file.
    virtual void SetHapticsEnabled(bool /*value*/) {}
    virtual GameConfig& gameConfig() = 0;
};

// The player's settings, kept in "Game.cfg".
class GameConfig {
public:
    // The language code meaning "no choice: follow the device".
    static constexpr int kNoLanguage = 42;

    bool musicEnabled = true;
    bool sfxEnabled = true;
    // A system-language code: English 10, French 14, German 15, Italian 21, Japanese 22,
    // Korean 23, Russian 30, Spanish 34, Chinese Simplified 40, Chinese Traditional 41.
    int language = kNoLanguage;
    // The haptics switch; a file written before it existed reads as on.
    bool hapticsEnabled = true;
    // Readability and comfort. Each is written only while it differs from its default, so the
    // file of a player who never touched them keeps its earlier form; a file without them reads
    // the defaults.
    // No full-screen flashes, gentler blinks and at most half the camera shake.
    bool reducedFlashing = false;
    // How far the camera shakes, 0 (still) to 1 (full); out-of-range values are clamped on load.
    float shakeStrength = 1.0f;
    // Shows the fighter's hit box all the time, not only while it moves slowly.
    bool alwaysShowHitbox = false;

    // Fills the record from the file; on any failure the defaults instead. No file is the first
    // start and passes silently; a file that cannot be loaded is logged as a warning and kept
    // aside as "<path>.corrupt" (see KeepUnloadableFile). Always true.
    bool Load(const std::filesystem::path& path);
    // Writes, reads back and compares; no path means SaveLocation::ConfigFilePath(). False (with
    // an error logged) when the file could not be written or reads back differently.
    bool Save(const std::optional<std::filesystem::path>& path = std::nullopt) const;
    // Music, sound and haptics through the target's properties (each writes the file), then the
    // language into the target's own settings record.
    void Apply(GameSettingsTarget& target) const;

    template <class Self, class Visitor> static void VisitStored(Self& self, Visitor& v) {
        v("musicEnabled", self.musicEnabled);
        v("sfxEnabled", self.sfxEnabled);
        v("language", self.language);
        // Written only while switched off, so the file of a player who never touched it keeps
        // its earlier form; always read.
        if (!std::is_const_v<Self> || !self.hapticsEnabled)
            v("hapticsEnabled", self.hapticsEnabled);
        if (!std::is_const_v<Self> || self.reducedFlashing)
            v("reducedFlashing", self.reducedFlashing);
        if (!std::is_const_v<Self> || self.shakeStrength != 1.0f)
            v("shakeStrength", self.shakeStrength);
        if (!std::is_const_v<Self> || self.alwaysShowHitbox)
            v("alwaysShowHitbox", self.alwaysShowHitbox);
    }

    // `value` brought into 0..1; anything not a number is the full strength.
    static float ClampShakeStrength(float value);
};

} // namespace Vexa
