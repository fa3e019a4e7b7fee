/*
 * Multiplies the x and y scale captured in Start by an expression that Update evaluates each
 * frame, writing the transform only when the result changes.
 */
#include "game/loadout/LoadoutSizeController.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(LoadoutSizeController, engine::Behaviour, r) {
    r.Field("sizeScale", &LoadoutSizeController::sizeScale);
}

void LoadoutSizeController::Start() {
    initialTransformScale_ = transform().localScale();
}

void LoadoutSizeController::Update() {
    const float scale = sizeScale.Eval(nullptr);
    // currentSizeScale_ starts at 1, so a first result of 1 writes nothing.
    if (scale == currentSizeScale_)
        return;
    currentSizeScale_ = scale;
    transform().SetLocalScale(
        glm::vec3(initialTransformScale_.x * scale, initialTransformScale_.y * scale, 0.0f));
}

} // namespace Vexa
