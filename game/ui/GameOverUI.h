#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vexa {

// The end-of-level window ("PlayerWinWindow" / "PlayerDeadWindow"): holds the level progress
// while it exists and keeps its content (`root`) hidden for `waitTime` seconds of real time.
class GameOverUI : public engine::Behaviour {
    ENGINE_OBJECT(GameOverUI)
public:
    static inline GameOverUI* instance = nullptr;

    // Real seconds before the content shows.
    float waitTime = 2;
    engine::Ref<engine::GameObject> root;
    // The double-coins advert reward was claimed on this screen.
    bool AdRewardClaimed = false;

    bool isShown() const { return shown_; }

    // The double-coins advert was rewarded.
    void OnAdRewardClaimed();
    // Leave the level.
    void Close();
    void RestartLevel();

private:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    static void CloseBothWindows();

    double openedAt_ = 0;
    bool enabledOnce_ = false;
    bool shown_ = false;
};

} // namespace Vexa
