/*
 * Moves the settings between their stored text, this record and the running game. Load reads the
 * text into the record and Save writes it back out, while Apply hands the values to a target. Load
 * and Apply both pass the shake strength through the same clamp.
 */
#include "game/persistence/GameConfig.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "game/persistence/SaveLocation.h"
#include "game/persistence/StoredFile.h"
#include "game/persistence/StoredJson.h"

namespace Vexa {

bool GameConfig::Load(const std::filesystem::path& path) {
    const engine::FileText file = ReadStoredFile(path);
    const std::string failure =
        LoadFailure(path, file, [this](const std::string& text) { ReadStoredText(text, *this); });
    // The text is read straight into this record, so a failure partway may leave some fields
    // changed; the whole record is reset.
    if (!failure.empty()) {
        *this = GameConfig{};
        // A first start has no settings yet; anything else is worth a word and a kept copy.
        if (file.problem != engine::FileReadProblem::missing) {
            engine::Log::Warning("settings reset to the defaults: {0}", failure);
            KeepUnloadableFile(path, file, "settings");
        }
    }
    shakeStrength = ClampShakeStrength(shakeStrength);
    return true;
}

bool GameConfig::Save(const std::optional<std::filesystem::path>& path) const {
    return WriteStoredFile(path.value_or(SaveLocation::ConfigFilePath()), ToStoredText(*this),
                           "game config validation error");
}

float GameConfig::ClampShakeStrength(float value) {
    // std::clamp would hand NaN back unchanged. Infinities of either sign also give 1, whereas a
    // finite -3 gives 0.
    if (!std::isfinite(value))
        return 1.0f;
    return std::clamp(value, 0.0f, 1.0f);
}

void GameConfig::Apply(GameSettingsTarget& target) const {
    // Copied first: the target's record may be this one, which the setters change.
    const GameConfig applied = *this;
    target.SetMusicEnabled(applied.musicEnabled);
    target.SetSFXEnabled(applied.sfxEnabled);
    target.SetHapticsEnabled(applied.hapticsEnabled);
    // These fields go straight into the target's record, and no save follows them here.
    GameConfig& record = target.gameConfig();
    record.language = applied.language;
    record.reducedFlashing = applied.reducedFlashing;
    record.shakeStrength = ClampShakeStrength(applied.shakeStrength);
    record.alwaysShowHitbox = applied.alwaysShowHitbox;
}

} // namespace Vexa
