/*
 * Implements a component's enabled switch and hands coroutines and delayed calls to the schedulers
 * of its world, with the behaviour itself as the key. The scheduling calls reach that world
 * through the game object, so they need the behaviour to be attached. SetEnabled, the destructor
 * and RoutineOwnerName check for an owner and also work without one.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"

namespace engine {

// Its serialised field, "enabled", joins in engine/data/BehaviourFields.cpp, beside the JSON
// codecs.
ENGINE_REFLECT(Behaviour, Component, r) {}

Behaviour::Behaviour(const Behaviour& other)
    : Component(other), IRoutineOwner(other), enabled_(other.enabled_) {
    // Component's copy constructor leaves this pointer null, and asBehaviour() relies on it.
    behaviour_ = this;
}

Behaviour::~Behaviour() {
    if (GameObject* owner = gameObjectOrNull()) {
        if (liveRoutineCount() > 0)
            owner->world().routines().StopAll(this);
        if (usedInvokes_)
            owner->world().invokes().CancelInvoke(this);
    }
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Set before the world is told, so isActiveAndEnabled() already gives the new answer during
    // that call.
    enabled_ = enabled;
    if (GameObject* owner = gameObjectOrNull())
        owner->world().OnEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return Component::isActiveAndEnabled();
}

CoroutineHandle Behaviour::StartCoroutine(Routine routine) {
    return world().routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(CoroutineHandle handle) {
    world().routines().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
    world().routines().StopAll(this);
}

void Behaviour::Invoke(std::string name, std::function<void()> fn, float delay) {
    // Stays set even after CancelInvoke: the destructor may then search in vain, but it never
    // skips a pending call.
    usedInvokes_ = true;
    world().invokes().Invoke(this, std::move(name), std::move(fn), delay);
}

void Behaviour::InvokeRepeating(std::string name, std::function<void()> fn, float delay,
                                float rate) {
    usedInvokes_ = true;
    world().invokes().InvokeRepeating(this, std::move(name), std::move(fn), delay, rate);
}

void Behaviour::CancelInvoke() {
    world().invokes().CancelInvoke(this);
}

void Behaviour::CancelInvoke(std::string_view name) {
    world().invokes().CancelInvoke(this, name);
}

bool Behaviour::IsInvoking(std::string_view name) const {
    return world().invokes().IsInvoking(const_cast<Behaviour*>(this), name);
}

bool Behaviour::IsInvoking() const {
    return world().invokes().IsInvoking(const_cast<Behaviour*>(this));
}

bool Behaviour::RoutinesMayRun() const {
    return isActiveAndEnabled();
}

std::string Behaviour::RoutineOwnerName() const {
    // Gives text such as Mover on 'Crate', or the type name alone while unattached.
    std::string text = type().name;
    if (GameObject* owner = gameObjectOrNull())
        text += " on '" + owner->name() + "'";
    return text;
}

} // namespace engine
