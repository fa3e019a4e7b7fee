#include "game/persistence/GameConfig.h"

#include <exception>

#include "engine/log/Log.h"
#include "game/persistence/SaveLocation.h"
#include "game/persistence/StoredFile.h"
#include "game/persistence/StoredJson.h"

namespace Vexa {

bool GameConfig::Load(const std::filesystem::path& path) {
    const engine::FileText file = ReadStoredFile(path);
    try {
        if (!file.text)
            throw StoredJsonError(file.error);
        ReadStoredText(*file.text, *this);
    } catch (const std::exception& e) {
        *this = GameConfig{};
        // A first start has no settings yet; anything else is worth a word and a kept copy.
        if (file.problem != engine::FileReadProblem::missing) {
            engine::Log::Warning("settings reset to the defaults: {0}", e.what());
            KeepUnloadableFile(path, file, "settings");
        }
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
    target.gameConfig().language = applied.language;
}

} // namespace Vexa
