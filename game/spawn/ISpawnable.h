#pragma once

namespace engine {
class GameObject;
}

namespace Vexa {

// Components of an object a random spawner dropped, told which object dropped them (the attack
// warning marker points at its attacker this way).
class ISpawnable {
public:
    virtual ~ISpawnable() = default;

    virtual void OnSpawned(engine::GameObject* spawner) = 0;
};

} // namespace Vexa
