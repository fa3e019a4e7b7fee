#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace Vexa {

// The game-service window's buttons: leaderboards, achievements, and the manual cloud save and
// load. `loadingModelWindow` is the waiting panel shown while a cloud save or load runs.
//
// JSON fields: "loadingModelWindow".
class GameServiceUI : public engine::Behaviour {
    ENGINE_OBJECT(GameServiceUI)
public:
    engine::Ref<engine::GameObject> loadingModelWindow;

    void ShowLeaderBoard();
    void ShowArchievements();
    void LoadFromCloud();
    void ShowSelectUI();
    void SaveToCloud();
    // Closes the window.
    void Close();

private:
    void Start() override;
    void ShowLoading();
};

} // namespace Vexa
