#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vexa {

class LevelDesc;

// The main menu for now: any key plays `level` at `difficulty`; in autoplay it plays it by
// itself after `autoplayDelay` seconds of real time. A second start is ignored.
class QuickPlayMenu : public engine::Behaviour {
    ENGINE_OBJECT(QuickPlayMenu)
public:
    // Set by the program when a bot plays.
    static inline bool autoplay = false;

    engine::Ref<LevelDesc> level;
    int difficulty = 0;
    float autoplayDelay = 1;

    // True when the level started loading now.
    bool Play();

private:
    void Start() override;
    void Update() override;

    double startedAt_ = 0;
    bool playing_ = false;
};

} // namespace Vexa
