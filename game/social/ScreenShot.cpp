/*
 * Turns capture requests into off-screen renders at the end of a frame. The request methods only
 * set flags and countdowns; a coroutine started in OnEnable calls CaptureAtEndOfFrame after each
 * frame, which counts down, takes at most one image and shares it among the slots whose flags are
 * set. OnLevelStart clears flags and images, so it has to come before the level's first request.
 */
#include "game/social/ScreenShot.h"

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"

namespace Vexa {

ENGINE_REFLECT(ScreenShot, engine::Behaviour, r) {
    r.Field("bossDeadCountDown", &ScreenShot::bossDeadCountDown)
        .Field("captureLevelCountDown", &ScreenShot::captureLevelCountDown)
        .Field("resultCountDown", &ScreenShot::resultCountDown);
}

void ScreenShot::OnEnable() {
    StartCoroutine(CaptureLoop());
}

engine::Routine ScreenShot::CaptureLoop() {
    while (true) {
        co_await engine::WaitForEndOfFrame();
        CaptureAtEndOfFrame(static_cast<float>(world().time().deltaTime));
    }
}

void ScreenShot::OnLevelStart() {
    takeScreenShotPlayerDead_ = false;
    takeScreenShotBossDead_ = false;
    takeScreenShotResult_ = false;
    takeScreenInLevel_ = false;
    bossDeadTaken_ = false;
    // Drops only this component's share; an image still held elsewhere lives on.
    rtPlayerOrBossDead.reset();
    rtLevel.reset();
    rtResult.reset();
}

void ScreenShot::TakeScreenShotPlayerDead() {
    // Once a boss shot was asked for, a later player death must not replace it, as both use
    // rtPlayerOrBossDead. The block lasts until OnLevelStart, beyond the capture itself.
    if (!bossDeadTaken_)
        takeScreenShotPlayerDead_ = true;
}

void ScreenShot::TakeScreenShotBossDead() {
    bossDeadTaken_ = true;
    takeScreenShotBossDead_ = true;
    // Zero makes the request due at the next capture step, and the same holds for the results
    // shot.
    bossDeadCountDown = 0;
}

void ScreenShot::TakeScreenShotInLevel() {
    // A new request draws a new delay and so restarts a countdown already running.
    captureLevelCountDown = world().random().Range(0.5f, 1.5f);
    takeScreenInLevel_ = true;
}

void ScreenShot::TakeScreenShotResult() {
    resultCountDown = 0;
    takeScreenShotResult_ = true;
}

void ScreenShot::CaptureAtEndOfFrame(float frameTime) {
    // A countdown moves only while its request is pending. With 0.5 s left and frames of 0.02 s,
    // the shot falls due after about 25 steps.
    if (takeScreenShotBossDead_ && bossDeadCountDown > 0)
        bossDeadCountDown -= frameTime;
    if (takeScreenInLevel_ && captureLevelCountDown > 0)
        captureLevelCountDown -= frameTime;
    if (takeScreenShotResult_ && resultCountDown > 0)
        resultCountDown -= frameTime;
    const bool due = takeScreenShotPlayerDead_ ||
                     (takeScreenShotBossDead_ && bossDeadCountDown <= 0) ||
                     (takeScreenInLevel_ && captureLevelCountDown <= 0) ||
                     (takeScreenShotResult_ && resultCountDown <= 0);
    if (!due)
        return;
    // One image may fill several slots; a flag counts here even while its countdown runs.
    std::shared_ptr<engine::RenderTexture> shot = Capture();
    // Suppose the player dies with 0.8 s left on the level countdown: this image goes to both
    // rtPlayerOrBossDead and rtLevel. The level request stays pending, since 0.8 is above zero,
    // and its own capture later replaces rtLevel.
    if (takeScreenShotPlayerDead_ || takeScreenShotBossDead_)
        rtPlayerOrBossDead = shot;
    if (takeScreenShotResult_)
        rtResult = shot;
    if (takeScreenInLevel_)
        rtLevel = shot;
    // Only requests whose countdown has ended are dropped; the player-death request has none and
    // is dropped after each capture.
    if (bossDeadCountDown <= 0)
        takeScreenShotBossDead_ = false;
    if (captureLevelCountDown <= 0)
        takeScreenInLevel_ = false;
    if (resultCountDown <= 0)
        takeScreenShotResult_ = false;
    takeScreenShotPlayerDead_ = false;
}

std::shared_ptr<engine::RenderTexture> ScreenShot::Capture() const {
    const GameManager* manager = GameManager::Instance;
    engine::GameObject* cameraObject = manager ? manager->currentCamera.get() : nullptr;
    engine::Camera* camera =
        cameraObject ? cameraObject->GetComponentInChildren<engine::Camera>() : nullptr;
    // With no manager, current camera or camera component the result is null, and the caller
    // stores that null in the slots.
    if (!camera)
        return nullptr;
    auto image = engine::RenderTexture::Create(camera->pixelWidth(), camera->pixelHeight(), 24);
    // The camera is pointed at the new image for one explicit render and then gets its former
    // target back, so its normal output continues as before.
    std::shared_ptr<engine::RenderTexture> screen = std::exchange(camera->targetTexture, image);
    camera->Render();
    camera->targetTexture = std::move(screen);
    return image;
}

} // namespace Vexa
