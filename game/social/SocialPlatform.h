#pragma once

#include "engine/core/Behaviour.h"

namespace Vexa {

// Signs the player in to the game service when the first scene starts; a successful sign-in
// starts a cloud synchronisation at the next frame. The game goes on without the service when
// the sign-in fails.
class SocialPlatform : public engine::Behaviour {
    ENGINE_OBJECT(SocialPlatform)
private:
    void Start() override;
};

} // namespace Vexa
