/*
 * Keeps a local position, rotation and scale, and derives the world pose through the chain of
 * parents. The hierarchy is read from the GameObject, with the scene's root list serving as the
 * siblings of a root. World setters convert their value into the parent's space, and changes flag
 * the whole subtree through MarkDirty; localToWorldMatrix rebuilds a flagged matrix when it is
 * next read. Code that writes a local field directly must call MarkDirty afterwards, or this
 * transform and its descendants keep stale matrices.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"

namespace engine {

// The pose is read and written by the loader's "transform" block, not as fields.
ENGINE_REFLECT(Transform, Component, r) {}

glm::quat Transform::EulerZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

float Transform::ZDegrees(const glm::quat& q) {
    // Angle of the rotated x axis in the xy plane, in [0, 360).
    const glm::vec3 x = q * glm::vec3(1, 0, 0);
    float degrees = glm::degrees(std::atan2(x.y, x.x));
    // atan2 yields negative angles for the lower half plane: -90 becomes 270.
    if (degrees < 0)
        degrees += 360.0f;
    return degrees;
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

Transform& Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent())
        t = p;
    return const_cast<Transform&>(*t);
}

int Transform::childCount() const {
    return static_cast<int>(gameObject().children().size());
}

// Counts children pending destruction too, unlike Find. An index out of range gives null.
Transform* Transform::GetChild(int index) const {
    const auto& children = gameObject().children();
    if (index < 0 || static_cast<std::size_t>(index) >= children.size())
        return nullptr;
    return &children[static_cast<std::size_t>(index)]->transform();
}

// Walks the path one segment at a time from this transform: "../Gun" goes to the parent, then to
// its child "Gun". Empty segments and "." are skipped, so a leading or doubled slash changes
// nothing and an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            current = current->parent();
            if (!current)
                return nullptr;
            continue;
        }
        const Transform* next = nullptr;
        for (const auto& child : current->gameObject().children())
            if (child->name() == part && !child->isPendingDestroy()) {
                // The first live child of that name is taken without backtracking: if a later
                // namesake holds the rest of the path, the search still fails.
                next = &child->transform();
                break;
            }
        if (!next)
            return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

// The walk starts at this transform itself, so a transform counts as a child of itself. SetParent
// relies on that to refuse parenting an object to itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor)
            return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    const GameObject& self = gameObject();
    const auto* siblings =
        self.parent() ? &self.parent()->children_ : (self.scene_ ? &self.scene_->roots_ : nullptr);
    if (!siblings)
        return 0;
    for (std::size_t i = 0; i < siblings->size(); ++i)
        if ((*siblings)[i].get() == &self)
            return static_cast<int>(i);
    return 0;
}

// The index is the final position, clamped to the list. With A, B, C, D, moving A to 2 erases it
// first and then inserts it into B, C, D, giving B, C, A, D. Order does not affect the pose, so
// nothing is marked dirty.
void Transform::SetSiblingIndex(int index) {
    GameObject& self = gameObject();
    auto* siblings =
        self.parent() ? &self.parent()->children_ : (self.scene_ ? &self.scene_->roots_ : nullptr);
    if (!siblings || siblings->empty())
        return;
    const auto from = static_cast<std::size_t>(GetSiblingIndex());
    const auto to =
        static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings->size()) - 1));
    // Ownership is moved out first, so the erase drops an empty pointer instead of destroying the
    // object.
    auto moved = std::move((*siblings)[from]);
    siblings->erase(siblings->begin() + static_cast<std::ptrdiff_t>(from));
    siblings->insert(siblings->begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = gameObject();
    if (newParent == parent())
        return;
    if (newParent && newParent->IsChildOf(*this))
        return; // would make a cycle
    // The world pose has to be read before Reparent, while the old parent chain still defines it.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    self.world().Reparent(self, newParent ? &newParent->gameObject() : nullptr);
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1);
        // A parent scale of 0 cannot be divided out, so the world value is kept as the local one.
        // Otherwise a world scale of 6 under a parent scale of 2 gives 3.
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
    }
    // localScale_ was written directly, after the setters above had marked the subtree, so it is
    // marked again.
    MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    // Normalizing here keeps rounding errors from building up over repeated relative turns.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}

float Transform::localEulerZ() const {
    return ZDegrees(localRotation_);
}

void Transform::SetLocalEulerZ(float degrees) {
    SetLocalRotation(EulerZ(degrees));
}

// Under a parent this is the translation column of the world matrix, so reading it may rebuild the
// matrices of dirty ancestors.
glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? glm::vec3(localToWorldMatrix()[3]) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& p) {
    const Transform* par = parent();
    SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
    const Transform* p = parent();
    // Undoes the parent's rotation: under a parent at 90 degrees about z, a world angle of 30 is
    // stored as -60.
    SetLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}

float Transform::eulerZ() const {
    return ZDegrees(rotation());
}

void Transform::SetEulerZ(float degrees) {
    SetRotation(EulerZ(degrees));
}

// Multiplies scales per axis up the chain and ignores rotations, so it is only approximate when a
// rotated child sits under an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    // Neither local value depends on the other, so the subtree is marked once; and not at all
    // when nothing moves (a pooled copy is often placed again where it was given back).
    const Transform* par = parent();
    const glm::vec3 position = par ? par->InverseTransformPoint(p) : p;
    const glm::quat rotation = glm::normalize(par ? glm::inverse(par->rotation()) * q : q);
    // The comparison is exact. On this return hasChanged is left as it was.
    if (position == localPosition_ && rotation == localRotation_)
        return;
    localPosition_ = position;
    localRotation_ = rotation;
    MarkDirty();
}

// Turns the local y axis towards the direction, ignoring its z. atan2 measures from the x axis,
// hence the 90 degrees taken off: (0, 1) gives 0 and (1, 0) gives -90. Directions of length 1e-5
// or less leave the rotation alone.
void Transform::SetUp(const glm::vec3& direction) {
    const glm::vec2 d(direction);
    if (glm::dot(d, d) <= 1e-10f)
        return;
    SetEulerZ(glm::degrees(std::atan2(d.y, d.x)) - 90.0f);
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Applied right to left: scale, rotation, translation. With scale 2, a 90 degree z turn
        // and position (5, 0, 0), the local point (1, 0, 0) lands at (5, 2, 0).
        glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) *
                          glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1), localScale_);
        const Transform* p = parent();
        // The recursion refreshes dirty ancestors first, so a clean matrix implies clean ones all
        // the way up.
        localToWorld_ = p ? p->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return localToWorld_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1));
}

// Undoes rotation only, so the length is kept; InverseTransformVector also undoes scale.
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}

// With w = 0 the translation drops out, while rotation and scale still apply.
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0));
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(v, 0));
}

void Transform::Translate(const glm::vec3& delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

// Multiplying on the right turns about the object's own z axis, on the left about the world's. The
// two differ once the object is tilted out of the xy plane.
void Transform::RotateZ(float degrees, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * EulerZ(degrees));
    else
        SetRotation(EulerZ(degrees) * rotation());
}

// Does not stop at nodes that are already dirty, so hasChanged is set again throughout the subtree
// even where it was cleared without the matrix being rebuilt.
void Transform::MarkDirty() {
    hasChanged = true;
    dirty_ = true;
    // Leaves (most of a tree) are marked here rather than in a call of their own.
    for (const auto& child : gameObject().children()) {
        Transform& t = child->transform();
        if (child->children().empty()) {
            t.hasChanged = true;
            t.dirty_ = true;
        } else {
            t.MarkDirty();
        }
    }
}

} // namespace engine
