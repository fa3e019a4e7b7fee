#pragma once

#include "engine/core/Behaviour.h"

namespace Vexa {

// A full-screen flash that fades out: the object's sprite is stretched over the current game
// camera's view and its opacity falls from `peak` to 0 over `duration` seconds. Shows nothing
// when the player asked for reduced flashing. Sits on a PooledEffect template.
class ScreenFlash : public engine::Behaviour {
    ENGINE_OBJECT(ScreenFlash)
public:
    float peak = 0.6f;
    // Seconds.
    float duration = 0.25f;

    // The opacity `elapsed` seconds into the flash.
    float OpacityAt(float elapsed) const;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Write(float opacity);
    // Over the camera's view.
    void Cover();

    float startTime_ = 0;
};

} // namespace Vexa
