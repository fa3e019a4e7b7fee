#pragma once

#include <cstdint>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/log/EnumNames.h"

namespace Vexa {

// On the level camera rig (the camera is a child): every physics step the rig sits on the
// centre line of the level's playable rectangle, sizes the camera's view to the playable
// height (wider on narrow screens, down to the configured minimum width) and follows the
// player's fighter sideways.
class CameraFollowingPlayer final : public engine::Behaviour {
    ENGINE_OBJECT(CameraFollowingPlayer)
public:
    enum class FollowingMode : std::int32_t {
        // Chase the fighter at a speed read from `followingSpeed`.
        bySpeedCurve = 0,
        // Map the fighter's position onto the camera's free travel.
        byMapping = 1,
    };

    // Chase speed factor by the distance in half view widths.
    engine::AnimationCurve followingSpeed;
    FollowingMode mode = FollowingMode::byMapping;

    // Moves the rig to the vertical centre of the playable rectangle.
    void FitCameraWithPlayableRect();

private:
    void Start() override;
    void FixedUpdate() override;

    // The rig's new x for the fighter at `playerX` with `visibleWidth` on screen.
    float FollowX(float playerX, float rigX, float visibleWidth, float playableWidth) const;
};
ENGINE_ENUM_NAMES(CameraFollowingPlayer::FollowingMode, bySpeedCurve, byMapping);

} // namespace Vexa
