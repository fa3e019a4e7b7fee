#pragma once

#include "engine/core/Behaviour.h"

namespace Vexa {

// Signs the player in to the game service when the first scene starts; a successful sign-in
// starts a cloud synchronisation at the next frame. The game goes on without the service when
// the sign-in fails.
class SocialPlatform : public engine::Behaviour {
    ENGINE_OBJECT(SocialPlatform)
public:
    // Logs in to the cloud save and signs the player in unless signed in already; on success a
    // synchronisation follows at the next frame, on failure "Authentication failed" is logged.
    static void SignInAndSync();

private:
    void Start() override;
};

} // namespace Vexa
