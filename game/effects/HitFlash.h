#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Renderer;
} // namespace engine

namespace Vexa {

class GamePlayObjectBase;

// A short flash of a gameplay object each time its hit points drop, on every renderer of the
// object and its children, with a burst of sparks from its pool. White (the default `tint`)
// blends the sprites toward white; any other colour tints them with it, and the tint a buff had
// set comes back afterwards.
class HitFlash : public engine::Behaviour {
    ENGINE_OBJECT(HitFlash)
public:
    // Seconds.
    float duration = 0.06f;
    engine::Color tint = engine::Color::white;
    // Spark effect template (a PooledEffect) played where the object is; empty for none.
    engine::Ref<engine::GameObject> sparks;

    bool flashing() const { return flashing_; }
    // Starts (or lengthens) a flash now.
    void Flash();

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool whiteFlash() const;
    void Write(bool on);
    void Unsubscribe();

    struct Saved {
        engine::Ref<engine::Renderer> renderer;
        engine::Color color;
        float enable = 0;
    };
    std::vector<Saved> renderers_;
    engine::Ref<GamePlayObjectBase> body_;
    int subscription_ = -1;
    bool flashing_ = false;
    float endTime_ = 0;
};

} // namespace Vexa
