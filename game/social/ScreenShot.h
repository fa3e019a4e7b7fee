#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/RenderTexture.h"

namespace Vexa {

// Keeps up to three shots of the level for the end screen (the moment the player or a boss
// died, a moment shortly after a chosen enemy died, the results page), captured at the end of
// a frame by rendering the current camera off screen. On the game manager's object.
class ScreenShot : public engine::Behaviour {
    ENGINE_OBJECT(ScreenShot)
public:
    std::shared_ptr<engine::RenderTexture> rtPlayerOrBossDead;
    std::shared_ptr<engine::RenderTexture> rtLevel;
    std::shared_ptr<engine::RenderTexture> rtResult;
    // Seconds before the pending captures; as last set.
    float bossDeadCountDown = 0;
    float captureLevelCountDown = 0;
    float resultCountDown = 0;

    // Clears the requests and forgets the shots.
    void OnLevelStart();
    // At the end of this frame, unless a boss shot was asked for in this level.
    void TakeScreenShotPlayerDead();
    void TakeScreenShotBossDead();
    // Between 0.5 and 1.5 s from now.
    void TakeScreenShotInLevel();
    void TakeScreenShotResult();

    // The end-of-frame capture step; runs by itself every frame.
    void CaptureAtEndOfFrame(float frameTime);

private:
    void OnEnable() override;
    engine::Routine CaptureLoop();
    std::shared_ptr<engine::RenderTexture> Capture() const;

    bool takeScreenShotPlayerDead_ = false;
    bool takeScreenShotBossDead_ = false;
    bool takeScreenShotResult_ = false;
    bool takeScreenInLevel_ = false;
    bool bossDeadTaken_ = false;
};

} // namespace Vexa
