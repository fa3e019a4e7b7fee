#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of a game object relative to its parent. The local-to-world
// matrix is cached and rebuilt lazily after a change anywhere up the parent chain.
class Transform final : public Component {
    ENGINE_OBJECT(Transform)
public:
    Transform() = default;

    // Hierarchy (children are owned by the game objects; see GameObject::children()).
    Transform* parent() const;
    Transform& root() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    // Slash-separated path of child names below this transform.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Keeps the world pose by default; with worldPositionStays false the local pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    // Local pose.
    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);
    // Rotation about z in degrees, counter-clockwise positive.
    float localEulerZ() const;
    void SetLocalEulerZ(float degrees);

    // World pose.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    float eulerZ() const;
    void SetEulerZ(float degrees);
    glm::vec3 lossyScale() const;
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    // Turns the object so that its up axis points along `direction` (z rotation only).
    void SetUp(const glm::vec3& direction);

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    // Directions ignore scale; vectors include it.
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 TransformVector(const glm::vec3& v) const;
    glm::vec3 InverseTransformVector(const glm::vec3& v) const;

    void Translate(const glm::vec3& delta, Space relativeTo = Space::Self);
    void RotateZ(float degrees, Space relativeTo = Space::Self);

    // Set whenever this transform or an ancestor moves; cleared by whoever consumes it (physics).
    bool hasChanged = false;

    static glm::quat EulerZ(float degrees);
    static float ZDegrees(const glm::quat& q);

private:
    friend class World;
    void MarkDirty();

    glm::vec3 localPosition_{0, 0, 0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1, 1, 1};
    mutable glm::mat4 localToWorld_{1};
    mutable bool dirty_ = true;
};

} // namespace engine
