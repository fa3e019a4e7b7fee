/*
 * Loads, saves and applies the player's settings. Load falls back to defaults, Save goes through
 * the shared write-and-check helper, and Apply pushes the values into a target.
 */
#include "game/persistence/GameConfig.h"

#include <exception>

#include "engine/core/FileSystem.h"
#include "game/persistence/SaveLocation.h"
#include "game/persistence/StoredJson.h"

namespace Vexa {

bool GameConfig::Load(const std::filesystem::path& path) {
    try {
        const std::optional<std::string> text = engine::ReadFileText(path);
        if (!text)
            throw StoredJsonError("no settings file");
        // A read that throws midway may leave some fields changed, so the handler below replaces
        // the whole record and not just the missing fields.
        ReadStoredText(*text, *this);
    } catch (const std::exception&) {
        *this = GameConfig{};
    }
    return true;
}

bool GameConfig::Save(const std::optional<std::filesystem::path>& path) const {
    return WriteStoredFile(path.value_or(SaveLocation::ConfigFilePath()), ToStoredText(*this),
                           "game config validation error");
}

void GameConfig::Apply(GameSettingsTarget& target) const {
    // Copied first: the target's record may be this one, which the setters change.
    const GameConfig applied = *this;
    target.SetMusicEnabled(applied.musicEnabled);
    target.SetSFXEnabled(applied.sfxEnabled);
    // Set directly on the record, with no setter and so no file write here.
    target.gameConfig().language = applied.language;
}

} // namespace Vexa
