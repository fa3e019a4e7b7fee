// The game manager's files and settings: the save record and the settings file, sound and
// language.

#include "game/core/GameManager.h"

#include <exception>

#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/SaveLocation.h"
#include "game/ui/AudioController.h"

namespace Vexa {

// ---- Files and settings ------------------------------------------------------------------------

std::filesystem::path GameManager::DataFilePath() {
    // Both paths come from SaveLocation, so the reload and the save in this file agree on where
    // the record lives.
    return SaveLocation::DataFilePath();
}

std::filesystem::path GameManager::ConfigFilePath() {
    return SaveLocation::ConfigFilePath();
}

// Replaces the save record and the settings with freshly loaded ones. Each half has its own try
// block, so a save that fails to load does not keep the settings from loading.
void GameManager::ReloadData() {
    try {
        auto data = std::make_unique<GameDataModel>();
        data->CanSave(true);
        data->SetItemDatabase(&itemDatabase_);
        data->SetMissionContext(&missionContext_);
        // The record is handed over before Load runs, so a load that throws leaves it in place
        // with whatever it had read.
        gameData = std::move(data);
        gameData->SetLive(true);
        engine::Log::Info("load data from path : {0}", DataFilePath().string());
        gameData->Load(DataFilePath());
    } catch (const std::exception&) {
        // Loading reports its own failures; whatever was read stays.
    }
    // Needed only when building the new record threw and there was no earlier one to keep.
    if (!gameData)
        gameData = std::make_unique<GameDataModel>();
    // Runs after the fallback, so a record exists here whether or not the load worked.
    RebuildDailyMissions();

    try {
        // Discards the previous settings first; a field that Load leaves alone therefore has its
        // default, not its old value.
        gameConfig.emplace();
        engine::Log::Info("load config from path : {0}", ConfigFilePath().string());
        gameConfig->Load(ConfigFilePath());
    } catch (const std::exception&) {
    }
    if (!gameConfig)
        gameConfig.emplace();
}

bool GameManager::MusicEnabled() const {
    return gameConfig && gameConfig->musicEnabled;
}

void GameManager::SetMusicEnabled(bool value) {
    SetSoundSetting(&GameConfig::musicEnabled, &AudioController::EnableMusic, value);
}

bool GameManager::SFXEnabled() const {
    return gameConfig && gameConfig->sfxEnabled;
}

void GameManager::SetSFXEnabled(bool value) {
    SetSoundSetting(&GameConfig::sfxEnabled, &AudioController::EnableSFX, value);
}

bool GameManager::HapticsEnabled() const {
    // Without settings haptics count as on, whereas music and SFX count as off.
    return !gameConfig || gameConfig->hapticsEnabled;
}

void GameManager::SetHapticsEnabled(bool value) {
    if (!gameConfig)
        gameConfig.emplace();
    gameConfig->hapticsEnabled = value;
    if (engine::IHaptics* haptics = engine::Platform::haptics())
        haptics->SetEnabled(value);
    gameConfig->Save();
}

namespace {

// Shared path for settings that nothing has to be told about: creates the settings if there are
// none, sets the field and saves at once.
template <class T>
void StoreSetting(std::optional<GameConfig>& config, T GameConfig::*field, T value) {
    if (!config)
        config.emplace();
    (*config).*field = value;
    config->Save();
}

} // namespace

void GameManager::SetReducedFlashing(bool value) {
    StoreSetting(gameConfig, &GameConfig::reducedFlashing, value);
}

void GameManager::SetShakeStrength(float value) {
    // Clamped before it is stored, so the settings file receives the clamped value too.
    StoreSetting(gameConfig, &GameConfig::shakeStrength, GameConfig::ClampShakeStrength(value));
}

void GameManager::SetAlwaysShowHitbox(bool value) {
    StoreSetting(gameConfig, &GameConfig::alwaysShowHitbox, value);
}

// Common path of the music and SFX switches: `setting` picks the field to store and `apply` the
// matching AudioController call. The choice is saved even when no controller exists.
void GameManager::SetSoundSetting(bool GameConfig::*setting, void (AudioController::*apply)(bool),
                                  bool value) {
    if (!gameConfig)
        gameConfig.emplace();
    (*gameConfig).*setting = value;
    if (AudioController* controller = audioController.get())
        (controller->*apply)(value);
    gameConfig->Save();
}

int GameManager::CurrentLanguage() const {
    const int language = gameConfig ? gameConfig->language : GameConfig::kNoLanguage;
    // The system language is asked for on each call and not stored, so the settings keep saying
    // that no language was chosen.
    if (language == GameConfig::kNoLanguage)
        return static_cast<int>(engine::Platform::systemLanguage());
    return language;
}

void GameManager::SetCurrentLanguage(int language) {
    if (!gameConfig)
        gameConfig.emplace();
    gameConfig->language = language;
}

void GameManager::SaveConfig() {
    if (gameData)
        gameData->Save(DataFilePath());
}

// Silences or restores the sound without touching the stored settings, which is what lets unmuting
// know what to bring back. With SFX on and music off in the settings, unmuting turns on SFX alone.
void GameManager::MuteGame(bool value) {
    if (!audioController)
        return;
    if (value) {
        audioController->EnableSFX(false);
        audioController->EnableMusic(false);
        return;
    }
    if (gameConfig && gameConfig->sfxEnabled)
        audioController->EnableSFX(true);
    if (gameConfig && gameConfig->musicEnabled)
        audioController->EnableMusic(true);
}

} // namespace Vexa
