#pragma once

#include "engine/core/Behaviour.h"

namespace Vexa {

// The in-level pause button's action: its click opens the pause page.
class PauseButton final : public engine::Behaviour {
    ENGINE_OBJECT(PauseButton)
public:
    void ShowPausePage();
};

} // namespace Vexa
