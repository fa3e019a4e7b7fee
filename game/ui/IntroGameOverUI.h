#pragma once

#include "engine/core/Behaviour.h"

namespace Vexa {

// The short ending of a level with its own end screen (the intro): it pays the level's rewards
// at its start and leaves the level after `waitTime` seconds of real time.
//
// JSON fields: "waitTime".
class IntroGameOverUI final : public engine::Behaviour {
    ENGINE_OBJECT(IntroGameOverUI)
public:
    float waitTime = 3;

    // The real time it started at; -1 before its start.
    double startTime() const { return startTime_; }
    // Some intro ending has left its level in this run.
    static bool LeftALevel() { return leftALevel_; }

private:
    void Start() override;
    void Update() override;

    double startTime_ = -1;
    bool left_ = false;
    static inline bool leftALevel_ = false;
};

} // namespace Vexa
