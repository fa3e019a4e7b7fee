/*
 * Reads the record from its file and writes it back as text. Load falls back to first-run defaults
 * when the file cannot be used, then starts the super card timer if needed and creates absent
 * collections, so later code finds a filled record either way. Both Save forms do nothing and
 * return false while allowSave_ is off, and write to SaveLocation::DataFilePath() when no path is
 * given.
 */
#include "game/persistence/GameDataModel.h"

#include <array>
#include <exception>

#include "engine/log/Log.h"
#include "game/persistence/GameDataModelHelpers.h"
#include "game/persistence/SaveLocation.h"
#include "game/persistence/StoredFile.h"
#include "game/persistence/StoredJson.h"

namespace Vexa {

using detail::Ensure;
using engine::Log;

namespace {

constexpr const char* kFirstFighter = "taxi";
constexpr std::array<const char*, 4> kFirstRunProperties = {"hp", "atk", "satk", "ldp"};

} // namespace

// ---- Files -----------------------------------------------------------------------------------

bool GameDataModel::Load(const std::filesystem::path& path) {
    const engine::FileText file = ReadStoredFile(path);
    // The callback fills this object from the text. An empty result means success; otherwise it
    // holds the message logged below.
    const std::string failure = LoadFailure(path, file, [this](const std::string& text) {
        Log::Info("[cloud] load gamedata: {0}", text);
        FillFromStoredText(text);
        Log::Info("[cloud] game gold {0}", gold);
    });
    if (!failure.empty()) {
        // No file at all is a first start, not a fault worth the console.
        if (file.problem == engine::FileReadProblem::missing)
            Log::Info("{0}", failure);
        else
            Log::Error("{0}", failure);
        // The defaults are about to overwrite the file: keep the player's data for a rescue, and
        // when no copy can be made, leave the file alone for this run rather than replace it.
        if (!KeepUnloadableFile(path, file, "game data")) {
            // Saving has to be off before ApplyFirstRunDefaults runs, because UnlockItem there can
            // call Save and would replace the file that could not be copied.
            Log::Error("saving is off for this run so that {0} is not overwritten", path.string());
            CanSave(false);
        }
        ApplyFirstRunDefaults();
    }
    // A record that already carries the flag keeps its running timer; a first start or a record
    // without the flag gets a fresh one.
    if (!superCardInitialized)
        InitSuperCardTimer();
    CreateMissingCollections();
    // Also true after the fallback to defaults, so the result does not tell whether the file was
    // read.
    return true;
}

void GameDataModel::FillFromStoredText(std::string_view text) {
    try {
        ReadStoredText(text, *this);
    } catch (...) {
        // The globals are written whether reading succeeds or throws, and the same exception then
        // goes on to the caller. Load depends on that to notice the failure.
        WritePropertyGlobals();
        throw;
    }
    WritePropertyGlobals();
}

void GameDataModel::ApplyFirstRunDefaults() {
    // Sets the starting fighter, unlocks it and puts the listed properties at 0. Fields not
    // touched by these steps keep the value they had.
    selectedFighter = kFirstFighter;
    UnlockItem(kFirstFighter);
    for (const char* property : kFirstRunProperties)
        SetPropertyValue(property, 0);
}

void GameDataModel::CreateMissingCollections() {
    Ensure(currentMissions);
    Ensure(completedMissions);
    Ensure(boolDailyMissionProgress);
    Ensure(intDailyMissionProgress);
    Ensure(unlockedItems);
    Ensure(newItems);
    Ensure(lastSelectedDifficulty);
    Ensure(fighterPropertyDatas);
    Ensure(fighterAssemblies);
    Ensure(itemPropertyDatas);
    Ensure(principleBuffData);
    Ensure(loadoutSocketPositionsMap);
    Ensure(levelDatas);
    Ensure(tutorialShown);
}

bool GameDataModel::Save(const std::optional<std::filesystem::path>& path) {
    if (!allowSave_)
        return false;
    // The whole text is built before the file is opened for writing, so a record that cannot be
    // serialized leaves the stored file as it was.
    const std::optional<std::string> text = SerializeForCloudStorage();
    if (!text)
        return false;
    return WriteStoredFile(path.value_or(SaveLocation::DataFilePath()), *text,
                           "game data validation error");
}

// Writes the given text instead of this object's state, which stays unchanged. The allowSave_
// switch applies here too.
bool GameDataModel::Save(const std::optional<std::filesystem::path>& path,
                         std::string_view jsonString) {
    if (!allowSave_)
        return false;
    return WriteStoredFile(path.value_or(SaveLocation::DataFilePath()), jsonString,
                           "game data validation error");
}

std::optional<std::string> GameDataModel::SerializeForCloudStorage() const {
    try {
        // Errors derived from std::exception are logged and become nullopt, which Save reports as
        // false.
        return ToStoredText(*this);
    } catch (const std::exception& e) {
        Log::Error("{0}", e.what());
        return std::nullopt;
    }
}

} // namespace Vexa
