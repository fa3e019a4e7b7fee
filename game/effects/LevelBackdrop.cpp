#include "game/effects/LevelBackdrop.h"

#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/effects/GamePlayCamera.h"

namespace Vexa {

ENGINE_REFLECT(LevelBackdrop, engine::Behaviour, r) {
    r.Field("backgroundColor", &LevelBackdrop::backgroundColor);
}

void LevelBackdrop::Update() {
    GameManager* manager = GameManager::Instance;
    engine::GameObject* rig = manager ? manager->currentCamera.get() : nullptr;
    if (!rig || rig == painted_.get())
        return;
    // Only a level camera: the menu's camera keeps its colour while this scene is still about.
    auto* camera = rig->GetComponentInChildren<engine::Camera>(true);
    if (!camera || !rig->GetComponentInChildren<GamePlayCamera>(true))
        return;
    camera->backgroundColor = backgroundColor;
    painted_ = rig;
}

} // namespace Vexa
