#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

class Collider2D;

// A component with an enabled switch, per-phase hooks, contact callbacks, routines and invokes.
class Behaviour : public Component, public IRoutineOwner {
    ENGINE_OBJECT(Behaviour)
public:
    Behaviour() { behaviour_ = this; }
    Behaviour(const Behaviour& other);
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const override;

    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    CoroutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    void Invoke(std::string name, std::function<void()> fn, float delay);
    void InvokeRepeating(std::string name, std::function<void()> fn, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    bool hasStarted() const { return started_; }

    // IRoutineOwner
    bool RoutinesMayRun() const override;
    std::string RoutineOwnerName() const override;

protected:
    bool enabledFlag() const override { return enabled_; }

private:
    friend class World;
    friend class BehaviourList;
    friend struct BehaviourFields;

    bool enabled_ = true;
    bool started_ = false;
    // Whether it ever scheduled an invoke: most never do, and then destroying them need not
    // search the invoke scheduler.
    bool usedInvokes_ = false;
    // Slot in the world's pending-start list (-1: not waiting to start).
    int pendingStartIndex_ = -1;
    // Whether it has an entry (live or dormant) in each of the world's lists of its phases.
    bool inLists_ = false;
    // The dispatch during which it came back to its dormant entries (0: none): that dispatch
    // passes it over, as it would a newcomer.
    std::uint32_t revivedIn_ = 0;
    // Index of this behaviour in the world's FixedUpdate, Update and LateUpdate lists (-1: absent).
    std::array<int, 3> listIndex_{-1, -1, -1};
};

} // namespace engine
