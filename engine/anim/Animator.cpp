/*
 * Plays controller states: an advance moves each layer's normalised time on, fires the events
 * passed, follows exit times and writes the tracks' values to their targets. Update picks the
 * clock and calls Advance, which runs AdvanceLayer and then ApplyPose layer by layer. Binding is
 * lazy: Sync compares the `controller` field with boundController_ and rebuilds the layers when
 * they differ, so it runs before a state is played or advanced. Event handlers and activation
 * hooks can play another state, swap the controller or destroy the animator, so a Ref to self, the
 * bound pointer and playCount are checked after them.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

#include "engine/anim/Animatable.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"

namespace engine {

// After the other behaviours' Update, so states played and parameters set this frame show.
ENGINE_REFLECT(Animator, Behaviour, r) {
    r.Field("controller", &Animator::controller);
    r.Field("speed", &Animator::speed);
    r.Field("updateMode", &Animator::updateMode);
    r.Field("keepStateOnDisable", &Animator::keepStateOnDisable);
    r.ExecutionOrder(1000);
}

namespace {

// Chained exit-time hand-overs followed within one advance; more means a cycle of states
// shorter than the frame.
constexpr int kMaxTransitionsPerAdvance = 16;
// Cycles of a looping state whose events fire within one advance.
constexpr double kMaxEventCycles = 64;

// Data problems found while playing are reported once per controller and problem, not once
// per object: pooled copies share their controller.
template <class... Args>
void WarnOnce(const AnimatorController* c, std::string_view kind, std::string_view a,
              std::string_view b, std::string_view fmt, const Args&... args) {
    // The key joins the kind and both details, as in "state|Run|0", so a "Run" missing from layer
    // 0 and from layer 1 gives two reports. Without a controller to ask, a process-wide set behind
    // a mutex remembers the keys.
    std::string key(kind);
    key += '|';
    key += a;
    key += '|';
    key += b;
    if (c) {
        if (!c->FirstReport(std::move(key)))
            return;
    } else {
        static std::mutex mutex;
        static std::set<std::string, std::less<>> seen;
        std::lock_guard lock(mutex);
        if (!seen.insert(std::move(key)).second)
            return;
    }
    Log::Warning(fmt, args...);
}

// Floor rather than truncation, so time running backwards wraps the same way: 2.25 gives 0.25 and
// -0.25 gives 0.75.
double Fraction(double t) {
    return t - std::floor(t);
}

// One axis of a local position or scale, written only when it changes: a write marks the
// hierarchy below as moved.
void SetLocalAxis(Transform& t, const glm::vec3& (Transform::*get)() const,
                  void (Transform::*set)(const glm::vec3&), int axis, float value) {
    // The whole vector is read back first, so a track for x leaves y and z as other tracks or
    // scripts set them.
    glm::vec3 v = (t.*get)();
    if (v[axis] == value)
        return;
    v[axis] = value;
    (t.*set)(v);
}

} // namespace

// --- Controller and layers -------------------------------------------------------------------

void Animator::Awake() {
    Sync();
}

// Sync comes first, as a controller assigned while disabled needs its layers built before they can
// be reset. The played flag covers the whole animator: one Play while disabled cancels the reset
// for all layers, not just the one played. On the first enable resetOnEnable_ is still false, so
// the states entered by Setup stand.
void Animator::OnEnable() {
    Sync();
    if (resetOnEnable_ && !playedWhileDisabled_)
        ResetLayers();
    resetOnEnable_ = false;
    playedWhileDisabled_ = false;
    // Targets may have been moved or switched while the animator was off, so the pose is written
    // again even if the clip time has not changed.
    for (LayerState& l : layers_)
        l.poseDirty = true;
}

// The reset is only noted here and carried out by OnEnable, so the current state stays readable
// while disabled and a Play in between can still cancel it. keepStateOnDisable counts at the
// moment of disabling.
void Animator::OnDisable() {
    if (!keepStateOnDisable)
        resetOnEnable_ = true;
}

// Passing the controller already bound changes nothing and playback goes on; passing null clears
// the layers.
void Animator::SetController(AnimatorController* newController) {
    controller = newController;
    Sync();
}

void Animator::Sync() {
    if (controller.get() != boundController_)
        Setup();
}

// Drops all layer state, then builds it for the new controller. Parameters outlive the change:
// with "pace" set to 2 beforehand, a controller declaring it as 1 leaves it at 2. With no
// controller the layer list stays empty, which makes layerCount 0.
void Animator::Setup() {
    boundController_ = controller.get();
    layers_.clear();
    if (!boundController_)
        return;
    const AnimatorController& c = *boundController_;
    if (c.layers.empty())
        WarnOnce(&c, "layers", "", {}, "Animator on '{0}': controller '{1}' has no layers",
                 Describe(), c.name());
    layers_.resize(c.layers.size());
    for (std::size_t i = 0; i < c.layers.size(); ++i) {
        // The outer lists get their full size now, so BindingsFor can index by state and a
        // reference to one state's list holds while another state is bound.
        layers_[i].bindings.assign(c.layers[i].states.size(), {});
        layers_[i].bound.assign(c.layers[i].states.size(), false);
    }
    // Values already set survive a change of controller.
    for (const auto& [name, value] : c.parameters)
        if (!FindParameter(AnimatorController::Hash(name)))
            parameters_.push_back({AnimatorController::Hash(name), value});
    // A speed parameter nobody declared would freeze its state at 0.
    for (const AnimatorLayer& layer : c.layers)
        for (const AnimatorState& s : layer.states)
            if (s.speedParameterHash != 0 && !FindParameter(s.speedParameterHash))
                parameters_.push_back({s.speedParameterHash, 1});
    ResetLayers();
}

// A layer without states keeps state -1, which Advance and GetCurrentStateInfo skip. Going through
// EnterState raises playCount, so a reset made from an event handler is noticed by the running
// FireEvents.
void Animator::ResetLayers() {
    if (!boundController_)
        return;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const AnimatorLayer& layer = boundController_->layers[i];
        if (layer.states.empty())
            continue;
        EnterState(static_cast<int>(i), layer.defaultIndex, 0);
    }
}

// Counts the layers of the last Sync; a controller assigned straight to the field shows here after
// the next Play, Advance or state query.
int Animator::layerCount() const {
    return static_cast<int>(layers_.size());
}

// Expects valid indexes. The count rises even when the same state is entered again, since a
// restart must also stop the event loop and the time write of an advance in progress.
void Animator::EnterState(int layer, int state, double normalizedTime) {
    LayerState& l = layers_[layer];
    l.state = state;
    l.time = normalizedTime;
    l.entering = true;
    l.poseDirty = true;
    ++l.playCount;
}

// --- Play and parameters ---------------------------------------------------------------------

bool Animator::PlayState(int layer, int state, float normalizedTime) {
    // A negative state is FindState's "not found"; returning false lets Play go on to the next
    // layer or warn.
    if (layer < 0 || layer >= layerCount() || state < 0)
        return false;
    EnterState(layer, state, normalizedTime);
    // Tells the next OnEnable to leave the layers as they are instead of going back to the default
    // states.
    if (!isActiveAndEnabled())
        playedWhileDisabled_ = true;
    return true;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    Sync();
    if (!boundController_) {
        // With no controller to hold the report, the object's name is part of the key, so
        // differently named objects each get their warning.
        WarnOnce(nullptr, "nocontroller", Describe(), state,
                 "Animator on '{0}': cannot play '{1}' without a controller", Describe(), state);
        return;
    }
    const std::int32_t hash = AnimatorController::Hash(state);
    if (layer == -1) {
        for (int i = 0; i < layerCount(); ++i)
            if (PlayState(i, boundController_->layers[i].FindState(hash), normalizedTime))
                return;
    } else if (layer >= 0 && layer < layerCount() &&
               PlayState(layer, boundController_->layers[layer].FindState(hash), normalizedTime)) {
        return;
    }
    WarnOnce(boundController_, "state", state, std::to_string(layer),
             "Animator on '{0}': controller '{1}' has no state '{2}' in layer {3}", Describe(),
             boundController_->name(), state, layer);
}

void Animator::Play(std::int32_t stateHash, int layer, float normalizedTime) {
    Sync();
    if (boundController_) {
        if (layer == -1) {
            for (int i = 0; i < layerCount(); ++i)
                if (PlayState(i, boundController_->layers[i].FindState(stateHash), normalizedTime))
                    return;
        } else if (layer >= 0 && layer < layerCount() &&
                   PlayState(layer, boundController_->layers[layer].FindState(stateHash),
                             normalizedTime)) {
            return;
        }
    }
    // Reached with or without a controller: WarnOnce takes null and uses its shared set.
    WarnOnce(boundController_, "hash", std::to_string(stateHash), std::to_string(layer),
             "Animator on '{0}': no state with hash {1} in layer {2}", Describe(), stateHash,
             layer);
}

// Reads the `controller` field rather than the bound one, so the answer is current without a Sync.
bool Animator::HasState(int layer, std::int32_t stateHash) const {
    const AnimatorController* c = controller.get();
    if (!c || layer < 0 || layer >= static_cast<int>(c->layers.size()))
        return false;
    return c->layers[layer].FindState(stateHash) >= 0;
}

// The pointer goes into parameters_ and is good until the next parameter is added, which may move
// the list.
Animator::Parameter* Animator::FindParameter(std::int32_t id) {
    for (Parameter& p : parameters_)
        if (p.id == id)
            return &p;
    return nullptr;
}

const Animator::Parameter* Animator::FindParameter(std::int32_t id) const {
    for (const Parameter& p : parameters_)
        if (p.id == id)
            return &p;
    return nullptr;
}

void Animator::SetFloat(std::string_view name, float value) {
    SetFloat(AnimatorController::Hash(name), value);
}

void Animator::SetFloat(std::int32_t id, float value) {
    if (Parameter* p = FindParameter(id))
        p->value = value;
    else
        parameters_.push_back({id, value});
}

float Animator::GetFloat(std::string_view name) const {
    return GetFloat(AnimatorController::Hash(name));
}

float Animator::GetFloat(std::int32_t id) const {
    const Parameter* p = FindParameter(id);
    return p ? p->value : 0.0f;
}

// Cycles per second: speed 2, state speed 0.5 and a duration of 4 give 0.25, so the state takes
// four seconds. A negative result plays backwards. The division relies on PrepareLayer having
// refused durations that are not above 0.
double Animator::Rate(const AnimatorState& state) const {
    double rate = static_cast<double>(speed) * state.speed / state.duration;
    if (state.speedParameterHash != 0)
        rate *= GetFloat(state.speedParameterHash);
    return rate;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    // Binding is lazy; a controller assigned since the last frame counts at once.
    const_cast<Animator*>(this)->Sync();
    AnimatorStateInfo info;
    if (!boundController_ || layer < 0 || layer >= layerCount())
        return info;
    const LayerState& l = layers_[layer];
    if (l.state < 0)
        return info;
    const AnimatorState& s = boundController_->layers[layer].states[l.state];
    // A view of the controller's own string, so the info must not be kept longer than the
    // controller's data.
    info.name = s.name;
    info.nameHash = s.nameHash;
    info.normalizedTime = static_cast<float>(l.time);
    info.length = s.duration;
    // Leaves out the animator's own `speed`, which Rate does include.
    info.speed = s.speed * (s.speedParameterHash ? GetFloat(s.speedParameterHash) : 1.0f);
    info.loop = s.loop;
    return info;
}

// --- Time ------------------------------------------------------------------------------------

void Animator::Update() {
    const TimeState& clock = world().time();
    Advance(static_cast<float>(updateMode == AnimatorUpdateMode::UnscaledTime
                                   ? clock.unscaledDeltaTime
                                   : clock.deltaTime));
}

// Each layer is advanced and posed before the next one starts, so a later layer's events see the
// earlier layer's pose, and where two layers write the same property in one advance the later one
// stands.
void Animator::Advance(float deltaSeconds) {
    Sync();
    if (!boundController_)
        return;
    const Ref<Animator> self(this);
    const AnimatorController* bound = boundController_;
    for (int i = 0; i < layerCount(); ++i) {
        if (layers_[i].state < 0)
            continue;
        AdvanceLayer(i, deltaSeconds);
        // An event may have destroyed the animator or swapped its controller.
        if (!self || boundController_ != bound)
            return;
        ApplyPose(i);
        if (!self)
            return;
    }
}

// Returns false when an event took the layer over. The time is then left alone, because writing
// `to` would overwrite the start time that a handler's Play has just set.
bool Animator::AdvanceLayer(int layer, double dt) {
    const AnimatorLayer& def = boundController_->layers[layer];
    double remaining = dt;
    for (int transitions = 0;; ++transitions) {
        LayerState& l = layers_[layer];
        const AnimatorState& s = def.states[l.state];
        const double rate = Rate(s);
        const double from = l.time;
        const double to = from + remaining * rate;
        // A hand-over needs a positive rate, which also keeps the division below from meeting 0.
        // At the transition limit the state simply runs on to `to`, and the next advance can hand
        // over from there.
        const bool handOver = s.nextIndex >= 0 && rate > 0 && to >= s.exitTime &&
                              transitions < kMaxTransitionsPerAdvance;
        if (!handOver) {
            if (!FireEvents(layer, from, to, l.entering))
                return false;
            LayerState& after = layers_[layer];
            after.entering = false;
            after.time = to;
            return true;
        }
        // Play may have started the state beyond its exit time. Taking the later of the two keeps
        // the span from running backwards: started at 0.9 with exit time 0.5, it leaves at 0.9 and
        // uses up no time.
        const double exit = std::max(from, static_cast<double>(s.exitTime));
        if (!FireEvents(layer, from, exit, l.entering))
            return false;
        // Time left over goes to the next state, so chains do not lose part of a frame. At rate 2,
        // going from 0.9 to an exit at 1 uses 0.05 of a 0.1 second step and passes on 0.05. The
        // max guards against rounding below 0.
        remaining = std::max(0.0, remaining - (exit - from) / rate);
        EnterState(layer, s.nextIndex, 0);
    }
}

// The span leaves out `from` and includes `to`, so steps 0.2 to 0.4 and 0.4 to 0.6 fire an event
// at 0.4 once. `includeFrom` is for a state just entered, whose events at the start time would
// otherwise be missed.
bool Animator::FireEvents(int layer, double from, double to, bool includeFrom) {
    const AnimatorState& s = boundController_->layers[layer].states[layers_[layer].state];
    if (s.events.empty())
        return true;
    // Taken before a handler runs; a different value afterwards means the layer was played or
    // reset, and the rest of this state's events must not fire.
    const std::uint32_t playCount = layers_[layer].playCount;
    const AnimatorController* bound = boundController_;
    const Ref<Animator> self(this);
    // Calls the event if its time `t` lies in the span; false once the layer was taken over.
    auto visit = [&](const AnimatorEvent& ev, double t) {
        const bool inside = to >= from ? (t > from || (includeFrom && t == from)) && t <= to
                                       : (t < from || (includeFrom && t == from)) && t >= to;
        if (!inside)
            return true;
        if (!CallEvent(layer, ev))
            return false;
        return self && boundController_ == bound && layers_[layer].playCount == playCount;
    };
    const bool forward = to >= from;
    const double lo = std::min(from, to);
    const double hi = std::max(from, to);
    // Limits the work after a long step: looping from 0.2 to 100.5 visits cycles 36 to 100. A
    // state that does not loop has cycle 0 alone, so nothing fires once its time is past 1.
    const double firstCycle =
        s.loop ? std::max(std::floor(lo), std::floor(hi) - kMaxEventCycles) : 0;
    const double lastCycle = s.loop ? std::floor(hi) : 0;
    const int n = static_cast<int>(s.events.size());
    if (forward) {
        // Event k + time gives the place on the unwrapped time line: time 0.25 in cycle 3 is 3.25.
        // PrepareLayer sorted the events, so this order is chronological; playing backwards walks
        // both loops in reverse.
        for (double k = firstCycle; k <= lastCycle; ++k)
            for (int e = 0; e < n; ++e)
                if (!visit(s.events[e], k + s.events[e].time))
                    return false;
    } else {
        for (double k = lastCycle; k >= firstCycle; --k)
            for (int e = n - 1; e >= 0; --e)
                if (!visit(s.events[e], k + s.events[e].time))
                    return false;
    }
    return true;
}

// Calls the handler on the behaviours of the animator's own object that have one; children are not
// asked, and disabled behaviours are not left out. A handler that plays another state does not
// keep the remaining behaviours from getting this event. False means the animator itself is gone.
bool Animator::CallEvent(int layer, const AnimatorEvent& event) {
    const Ref<Animator> self(this);
    // Handlers may add, remove or destroy components: work on handles taken beforehand.
    std::vector<Ref<Behaviour>> targets;
    for (const auto& c : gameObject().components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isPendingDestroy())
            targets.emplace_back(b);
    const std::string& function = AnimationEvents::Name(event.functionId);
    AnimationEventArgs args{function, event.floatParameter, event.intParameter,
                            event.stringParameter, this};
    const AnimatorController* bound = boundController_;
    const AnimatorState& state = bound->layers[layer].states[layers_[layer].state];
    // Copied before the handlers run, as they may change the layer or the controller while the
    // warning below still needs this name.
    const std::string stateName = state.name;
    bool handled = false;
    for (const Ref<Behaviour>& ref : targets) {
        // Empty when an earlier handler destroyed this behaviour.
        Behaviour* b = ref.get();
        if (!b)
            continue;
        const AnimationEvents::Handler handler = AnimationEvents::Find(b->type(), event.functionId);
        if (!handler)
            continue;
        // Set before the call, so a handler that throws still counts as found and brings no
        // misleading warning.
        handled = true;
        try {
            handler(*b, args);
        } catch (...) {
            // One failing handler is reported and the others still get the event; the exception
            // does not leave the advance half done.
            world().ReportHookException(*b, "animation event");
        }
        if (!self)
            return false;
    }
    if (!handled)
        WarnOnce(bound, "event", stateName, function,
                 "Animator on '{0}': no behaviour has an animation event method '{1}' "
                 "(controller '{2}', state '{3}')",
                 Describe(), function, bound->name(), stateName);
    return true;
}

// --- Pose ------------------------------------------------------------------------------------

std::vector<Animator::Binding>& Animator::BindingsFor(int layer, int state) {
    LayerState& l = layers_[layer];
    // A separate flag, because an empty list is a valid result for a state without tracks. It also
    // marks failed lookups as done, so a missing child is not searched for on each pose; Rebind
    // clears it.
    if (!l.bound[state]) {
        const AnimatorState& s = boundController_->layers[layer].states[state];
        std::vector<Binding>& list = l.bindings[state];
        list.clear();
        list.resize(s.tracks.size());
        for (std::size_t t = 0; t < s.tracks.size(); ++t)
            Bind(list[t], s.tracks[t]);
        l.bound[state] = true;
    }
    return l.bindings[state];
}

// Resolves a track to its object and kind of write. The binding points into the controller's track
// list, so that list must not be resized while bindings are in use. An empty path means the
// animator's own object.
void Animator::Bind(Binding& binding, const AnimatorTrack& track) {
    binding.track = &track;
    binding.animatables.clear();
    GameObject* target = &gameObject();
    if (!track.path.empty()) {
        Transform* child = transform().Find(track.path);
        if (!child) {
            WarnOnce(boundController_, "path", track.path, track.property,
                     "Animator on '{0}': no child '{1}' for the track of '{2}' (controller '{3}')",
                     Describe(), track.path, track.property, boundController_->name());
            // ApplyPose skips a binding without an object, so the other tracks of the state still
            // play.
            binding.object = nullptr;
            return;
        }
        target = &child->gameObject();
    }
    binding.object = target;
    static const std::pair<std::string_view, Target> kBuiltIn[] = {
        {"position.x", Target::PositionX}, {"position.y", Target::PositionY},
        {"position.z", Target::PositionZ}, {"rotation", Target::Rotation},
        {"scale.x", Target::ScaleX},       {"scale.y", Target::ScaleY},
        {"scale.z", Target::ScaleZ},       {"active", Target::Active},
    };
    binding.target = Target::Custom;
    for (const auto& [name, kind] : kBuiltIn)
        if (track.property == name)
            binding.target = kind;
    if (binding.target != Target::Custom)
        return;
    // The interface pointer alone cannot tell whether its component still exists, so it is stored
    // with a Ref that ApplyPose checks before each call.
    std::vector<IAnimatable*> found;
    target->GetComponents(found);
    for (IAnimatable* a : found)
        binding.animatables.push_back({Ref<Component>(dynamic_cast<Component*>(a)), a});
    if (found.empty())
        WarnOnce(boundController_, "animatable", track.path, track.property,
                 "Animator on '{0}': nothing on '{1}' animates '{2}' (controller '{3}')",
                 Describe(), target->name(), track.property, boundController_->name());
}

// Clears flags but keeps the lists, because a hook may call this while ApplyPose is walking one.
// The dirty mark gets a finished state past ApplyPose's early return, so its tracks are bound and
// written again.
void Animator::Rebind() {
    for (LayerState& l : layers_) {
        std::fill(l.bound.begin(), l.bound.end(), false);
        l.poseDirty = true;
    }
}

void Animator::ApplyPose(int layer) {
    LayerState& l = layers_[layer];
    const AnimatorState& s = boundController_->layers[layer].states[l.state];
    // At time 2.25 a looping state shows 0.25, while one that does not loop holds its end at 1.
    const float clip = static_cast<float>(s.loop ? Fraction(l.time) : std::clamp(l.time, 0.0, 1.0));
    if (!l.poseDirty && l.appliedState == l.state && l.appliedClipTime == clip)
        return;
    // Cleared before the writes, so that a Rebind or Play made by a hook during them sets it again
    // and is not lost.
    l.poseDirty = false;
    l.appliedState = l.state;
    l.appliedClipTime = clip;
    const Ref<Animator> self(this);
    const AnimatorController* bound = boundController_;
    const int state = l.state;
    const std::uint32_t playCount = l.playCount;
    std::vector<Binding>& bindings = BindingsFor(layer, state);
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        Binding& b = bindings[i];
        GameObject* object = b.object.get();
        if (!object)
            continue;
        const float value = b.track->curve.Evaluate(clip);
        Transform& t = object->transform();
        switch (b.target) {
        case Target::PositionX:
        case Target::PositionY:
        case Target::PositionZ:
            // The subtraction gives the axis, PositionY being 1, and depends on x, y and z
            // standing together in that order in Target; the scale cases do the same.
            SetLocalAxis(t, &Transform::localPosition, &Transform::SetLocalPosition,
                         static_cast<int>(b.target) - static_cast<int>(Target::PositionX), value);
            break;
        case Target::Rotation:
            t.SetLocalEulerZ(value);
            break;
        case Target::ScaleX:
        case Target::ScaleY:
        case Target::ScaleZ:
            SetLocalAxis(t, &Transform::localScale, &Transform::SetLocalScale,
                         static_cast<int>(b.target) - static_cast<int>(Target::ScaleX), value);
            break;
        case Target::Active: {
            const bool on = value > 0.5f;
            // SetActive runs only on a real change, so hooks are not triggered by a repeated
            // value.
            if (object->activeSelf() == on)
                break;
            object->SetActive(on);
            // Activation hooks may have done anything: removed this animator, played another
            // state, rebound the tracks. The rest of the pose waits for the next frame then.
            if (!self || boundController_ != bound || layers_[layer].playCount != playCount ||
                !layers_[layer].bound[state])
                return;
            break;
        }
        case Target::Custom: {
            // The call stands left of `|| taken` so that each live component is offered the value,
            // even after one has accepted it.
            bool taken = false;
            for (const AnimatableRef& a : b.animatables)
                if (a.component.get())
                    taken = a.animatable->SetAnimatedFloat(b.track->property, value) || taken;
            // An empty list was already reported by Bind.
            if (!taken && !b.animatables.empty())
                WarnOnce(boundController_, "taken", b.track->path, b.track->property,
                         "Animator on '{0}': no component of '{1}' took '{2}' (controller '{3}')",
                         Describe(), object->name(), b.track->property, boundController_->name());
            break;
        }
        }
    }
}

std::string Animator::Describe() const {
    const GameObject* o = gameObjectOrNull();
    return o ? o->name() : std::string("(detached)");
}

} // namespace engine
