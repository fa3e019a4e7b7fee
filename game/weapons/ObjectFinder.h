#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vexa {

// Puts its object on another one, found by tag: an aim point that must sit on the player (or a
// boss, or any tagged marker) at the moment it is used, such as the aim of a throw.
// JSON fields: targetTag, offset.
class ObjectFinder : public engine::Behaviour {
    ENGINE_OBJECT(ObjectFinder)
public:
    std::string targetTag = "Player";
    // Added to the found object's position, in world space.
    glm::vec3 offset{0.0f};

    // Moves the object onto the found one (plus the offset); false, with the object left where
    // it is, when no active object carries the tag. The object found is kept while it lives.
    bool UpdatePosition();
    engine::GameObject* found() const { return found_.get(); }

private:
    engine::Ref<engine::GameObject> found_;
};

} // namespace Vexa
