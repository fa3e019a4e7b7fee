#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Renderer;
}

namespace Vexa {

class GamePlayObjectBase;

// Shows that a gameplay object cannot be hurt: while it is invulnerable its renderers (its own
// and its children's) blink between full and `lowOpacity`; with reduced flashing they stay at
// `lowOpacity` instead. Full opacity again once the window ends.
class InvulnerableBlink : public engine::Behaviour {
    ENGINE_OBJECT(InvulnerableBlink)
public:
    // Blinks per second.
    float frequency = 8;
    float lowOpacity = 0.35f;

    // The opacity shown `elapsed` seconds into an invulnerable window.
    float OpacityAt(float elapsed) const;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Write(float opacity);

    std::vector<engine::Ref<engine::Renderer>> renderers_;
    engine::Ref<GamePlayObjectBase> body_;
    bool blinking_ = false;
    float since_ = 0;
};

} // namespace Vexa
