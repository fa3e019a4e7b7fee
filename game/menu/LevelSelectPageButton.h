#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Button;
}

namespace Vexa {

// Animates a difficulty page button between locked and open: "lock" when its button stops
// being interactable, "unlock" when it becomes so.
//
// JSON fields: "unlockedAnimator".
class LevelSelectPageButton final : public engine::Behaviour {
    ENGINE_OBJECT(LevelSelectPageButton)
public:
    engine::Ref<engine::Animator> unlockedAnimator;

private:
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void Animate(bool locked);

    engine::Ref<engine::ui::Button> btn_;
    // The state last animated.
    bool isLocked_ = false;
};

} // namespace Vexa
