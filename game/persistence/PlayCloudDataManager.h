#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/platform/SavedGames.h"

namespace engine {
class GameObject;
}

namespace Vexa {

// The manual cloud save and load of the game-service window, and the sign-in. A save stores the
// save record's text as a new saved game ("game_save_data" and a millisecond time stamp) each
// time; a load shows the cloud's saved games and replaces the local progress with the chosen
// one entirely, after checking that it reads as a save record. Lives on the game manager's
// object (Instance makes one on a new object when there is none).
//
// JSON fields: "uploadFailed", "downloadFailed" (the tips of a failed save and load).
class PlayCloudDataManager : public engine::Behaviour {
    ENGINE_OBJECT(PlayCloudDataManager)
public:
    static constexpr const char* m_saveFileName = "game_save_data";
    // The window the manual path closes when it ends.
    static constexpr const char* kWindowName = "PlatformGameService";
    using SignedInHandler = std::function<void(bool ok)>;
    using AfterLoad = std::function<void(const std::string& text)>;

    std::string uploadFailed = "Cloud save failed";
    std::string downloadFailed = "Cloud load failed";

    static PlayCloudDataManager* Instance();

    bool isAuthenticated() const;
    // Signs the player in; a failure is logged as "Fail Login" and the game goes on.
    void Login(SignedInHandler done = {});
    void SetLoadingWindow(engine::GameObject* window);
    // Writes "Game.dat", then stores `dataToSave` as a new saved game.
    void SaveToCloud(const std::string& dataToSave);
    // The cloud's selection screen; the chosen saved game is loaded.
    void ShowSelectedUI();
    void LoadFromCloud(AfterLoad after, const std::string& name);
    // Milliseconds since 1970-01-01 UTC, in decimal.
    static std::string GetTimeStamp();
    static std::string TimeStampOf(std::int64_t utcMilliseconds);

    bool isProcessing() const { return isProcessing_; }
    const std::string& loadedData() const { return loadedData_; }
    // The last tip shown (also logged), for the window and tests.
    const std::string& lastTip() const { return lastTip_; }

private:
    void Awake() override;
    void OnDestroy() override;
    void ShowLoading(bool shown);
    void ShowTip(const std::string& text);
    void CloseWindow();
    void EndOperation();
    void OnSaveOpened(engine::SavedGameOpenResult result);
    void OnLoadOpened(engine::SavedGameOpenResult result);
    void OnRead(engine::SavedGameStatus status, std::string data);
    // True when the text replaced "Game.dat" and the records were reloaded.
    bool ProcessCloudData(const std::string& data);

    static inline PlayCloudDataManager* instance_ = nullptr;
    engine::Ref<engine::GameObject> loadingModelWindow_;
    bool isProcessing_ = false;
    std::string loadedData_;
    std::string lastTip_;
    AfterLoad afterLoad_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace Vexa
