/*
 * Looks the camera up anew on each call, so the result follows the manager's currentCamera
 * whenever that changes.
 */
#include "game/core/CurrentCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"

namespace Vexa {

engine::Camera* CurrentGameCamera() {
    const GameManager* manager = GameManager::Instance;
    const engine::GameObject* object = manager ? manager->currentCamera.get() : nullptr;
    return object ? object->GetComponentInChildren<engine::Camera>() : nullptr;
}

} // namespace Vexa
