#pragma once

#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"

namespace Vexa {

// One push of an object away from its rest position and back: out along `dir` to `length`
// over `pushTime` seconds (fast at first), then linearly back over `recoverTime` seconds.
struct Nudge {
    ENGINE_RECORD(Nudge)
public:
    glm::vec2 dir{0.0f};
    float length = 0;
    float pushTime = 0;
    float recoverTime = 0;
    // Fixed-step time the push began.
    float startTime = 0;

    // The offset `s` seconds after the start; zero once it is over.
    glm::vec2 OffsetAt(float s) const;
    bool IsOverAt(float s) const { return s >= pushTime + recoverTime; }
};

// Shakes and nudges its object about its rest position, which is its parent's origin: every
// physics step the local position becomes the random shake plus the offsets of the running
// nudges and of the recoil nudge. Weapons and events switch the shaking on and off.
class PositionNudge : public engine::Behaviour {
    ENGINE_OBJECT(PositionNudge)
public:
    bool shaking = false;
    float shakingStrength = 0.2f;
    // At most one; a new one replaces it.
    std::optional<Nudge> recoilNudge;

    void AddNudge(const Nudge& nudge);
    void AddRecoilNudge(const Nudge& nudge);

    // The running nudges, oldest first.
    const std::vector<Nudge>& nudges() const { return nudges_; }

protected:
    void FixedUpdate() override;

private:
    std::vector<Nudge> nudges_;
};

} // namespace Vexa
