/*
 * Keeps the level camera rig on the playable area and moves it sideways with the player. Each
 * physics step centres the rig vertically, then works out the visible size, then the new x, which
 * depends on that visible width. Sideways movement either maps the player's position directly or
 * chases it at a curve-driven speed.
 */
#include "game/effects/CameraFollowingPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/effects/CameraConfig.h"
#include "game/level/LevelInfo.h"

namespace Vexa {

ENGINE_REFLECT(CameraFollowingPlayer, engine::Behaviour, r) {
    // After the level has moved in the same step, so the view shows this step's progress.
    r.ExecutionOrder(-900);
    r.Field("followingSpeed", &CameraFollowingPlayer::followingSpeed)
        .Field("mode", &CameraFollowingPlayer::mode);
}

// Without a level the behaviour switches itself off; otherwise the rig starts centred, keeping its
// depth.
void CameraFollowingPlayer::Start() {
    const LevelInfo* level = LevelInfo::Find();
    if (!level) {
        SetEnabled(false);
        return;
    }
    glm::vec3 position = transform().position();
    transform().SetPosition(glm::vec3(0.0f, level->PlayableHeight() / 2, position.z));
}

void CameraFollowingPlayer::FitCameraWithPlayableRect() {
    const LevelInfo* level = LevelInfo::Find();
    if (!level)
        return;
    const engine::Rect rect = level->PlayableRect();
    glm::vec3 position = transform().position();
    position.y = rect.y + rect.height / 2;
    transform().SetPosition(position);
}

void CameraFollowingPlayer::FixedUpdate() {
    FitCameraWithPlayableRect();
    const LevelInfo* level = LevelInfo::Find();
    if (!level)
        return;
    engine::GameObject* player = world().FindWithTag("Player");
    engine::Camera* camera = gameObject().GetComponentInChildren<engine::Camera>();

    // Without a camera a 540 by 960 portrait view is assumed, so the rig can still follow.
    const glm::ivec2 screen = camera ? camera->targetSize() : glm::ivec2(540, 960);
    // At least 1, because both sizes are used as divisors below.
    const float screenWidth = static_cast<float>(std::max(screen.x, 1));
    const float screenHeight = static_cast<float>(std::max(screen.y, 1));
    float height = level->PlayableHeight();
    float visibleWidth = height * screenWidth / screenHeight;
    const GameManager* manager = GameManager::Instance;
    const CameraConfig* config = manager ? manager->cameraConfig.get() : nullptr;
    // Widening the view must raise its height too, to keep the screen's aspect. At 540 by 960 a
    // playable height of 16 shows a width of 9; a minimum of 10 raises the height to about 17.8.
    if (config && visibleWidth < config->minVisibleWidth) {
        visibleWidth = config->minVisibleWidth;
        height = config->minVisibleWidth * screenHeight / screenWidth;
    }
    if (camera)
        camera->orthographicSize = height / 2;
    if (!player)
        return;

    // Read again here because the vertical fit above has already moved the rig.
    glm::vec3 position = transform().position();
    position.x =
        FollowX(player->transform().position().x, position.x, visibleWidth, level->PlayableWidth());
    transform().SetPosition(position);
}

float CameraFollowingPlayer::FollowX(float playerX, float rigX, float visibleWidth,
                                     float playableWidth) const {
    // How far the rig can move from the centre before the view passes the playable edge. A
    // playable width of 12 with 9 visible gives 1.5, so when mapping, a player at x = 6 puts the
    // rig at 1.5 and one at 3 puts it at 0.75.
    const float travel = (playableWidth - visibleWidth) / 2;
    if (mode == FollowingMode::byMapping)
        return travel > 0 ? travel * playerX / (playableWidth / 2) : 0.0f;

    // Besides skipping needless work, this ensures `travel` is positive below, as the clamp needs
    // its lower bound not to exceed its upper one.
    if (playerX == rigX || visibleWidth >= playableWidth)
        return rigX;
    const float delta = playerX - rigX;
    // Distance in half view widths, compared with the step as the curve's own unit.
    const float t = std::abs(delta) / (visibleWidth / 2);
    const float step = static_cast<float>(world().time().fixedDeltaTime) * visibleWidth *
                       followingSpeed.Evaluate(t) * 0.5f;
    const float x = t <= step ? playerX : rigX + (delta > 0 ? step : -step);
    return std::clamp(x, -travel, travel);
}

} // namespace Vexa
