#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

namespace Vexa {

// The countdown after a resurrection ("ResurrectionCountDown"): the game starts from standstill
// and its time scale rises linearly to 1 over `initialCountDown` real seconds while the whole
// seconds left are shown; then the window closes itself.
//
// JSON fields: "initialCountDown", "coutndownText".
class ResurrectionCountUI final : public engine::Behaviour {
    ENGINE_OBJECT(ResurrectionCountUI)
public:
    // Seconds.
    int initialCountDown = 3;
    engine::Ref<engine::ui::Text> coutndownText;

    // Whole seconds left, and the real time the countdown started.
    int countdown = 0;
    float startTime = 0;

private:
    void Start() override;
    void Update() override;

    int shown_ = -1;
};

} // namespace Vexa
