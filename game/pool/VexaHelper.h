#pragma once

namespace engine {
class GameObject;
}

namespace Vexa {

class VexaHelper {
public:
    VexaHelper() = delete;

    // Destroys `gameObject` (deferred, with whatever children remain) after giving the active
    // pooled objects attached below it back to their pools, so a dying enemy does not take the
    // projectiles stuck to it down with it. A pooled `gameObject` itself is not given back.
    static void Destroy(engine::GameObject* gameObject);
};

} // namespace Vexa
