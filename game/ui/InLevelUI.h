#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
}

namespace Vexa {

// The overlay of a running level ("InLevelUI"). Its pause button shows only in levels that end
// on the normal end screens (not the intro's own ending); the back key and the app going to
// the background open the pause page there.
//
// JSON fields: "pauseButton".
class InLevelUI final : public engine::Behaviour {
    ENGINE_OBJECT(InLevelUI)
public:
    engine::Ref<engine::ui::Button> pauseButton;

    bool notIntro() const { return notIntro_; }

    void OnBackClicked();
    void OnWinButtonClicked();

private:
    void Start() override;
    void OnApplicationPause(bool paused) override;

    bool notIntro_ = true;
};

} // namespace Vexa
