#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/log/EnumNames.h"

namespace engine {

class IAnimatable;

// Normal follows game time (stops while the time scale is 0); UnscaledTime follows real time.
enum class AnimatorUpdateMode { Normal, UnscaledTime };
ENGINE_ENUM_NAMES(AnimatorUpdateMode, Normal, UnscaledTime);

struct AnimatorStateInfo {
    std::string_view name; // empty when the layer plays nothing
    std::int32_t nameHash = 0;
    // 0 at the start, 1 at the end; keeps rising past 1 (a looping state counts its cycles,
    // a finished one holds its last pose).
    float normalizedTime = 0;
    float length = 0; // seconds at speed 1
    float speed = 0;  // the state's speed times its parameter
    bool loop = false;

    bool IsName(std::string_view stateName) const { return name == stateName; }
};

// Plays the states of an AnimatorController on its object and descendants: every frame (after
// the other behaviours' Update) each layer's normalised time advances by
// delta × speed × state speed (× its speed parameter) / duration; events passed on the way call
// their methods, an exit time hands over to the next state, and the tracks set the pose.
// Writes happen only when a layer's pose changes, so a finished state stops writing.
class Animator : public Behaviour {
    ENGINE_OBJECT(Animator)
public:
    Ref<AnimatorController> controller;
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    // Off: a disabled animator starts again from its default states when enabled (unless a
    // state was played while it was disabled).
    bool keepStateOnDisable = false;

    static std::int32_t StringToHash(std::string_view name) {
        return AnimatorController::Hash(name);
    }

    void SetController(AnimatorController* newController);
    int layerCount() const;

    // Starts `state` at `normalizedTime` (again, if it is playing). Layer -1: the first layer
    // that has the state. An unknown state or layer is a warning (once) and changes nothing.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    void Play(std::int32_t stateHash, int layer = 0, float normalizedTime = 0);
    bool HasState(int layer, std::int32_t stateHash) const;

    // Parameters the controller does not declare are created on first set; reading one that
    // was never set gives 0.
    void SetFloat(std::string_view name, float value);
    void SetFloat(std::int32_t id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(std::int32_t id) const;

    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;

    // Finds the tracks' targets again (after children or components were added or replaced).
    void Rebind();
    // Advances by `deltaSeconds` now, as a frame would (tests, previews).
    void Advance(float deltaSeconds);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class Target : std::uint8_t {
        PositionX,
        PositionY,
        PositionZ,
        Rotation,
        ScaleX,
        ScaleY,
        ScaleZ,
        Active,
        Custom
    };
    struct AnimatableRef {
        Ref<Component> component;
        IAnimatable* animatable;
    };
    struct Binding {
        const AnimatorTrack* track = nullptr;
        Ref<GameObject> object;
        Target target = Target::Custom;
        std::vector<AnimatableRef> animatables;
    };
    struct LayerState {
        int state = -1;
        double time = 0;
        bool entering = true; // the next advance includes events at the start time
        bool poseDirty = true;
        float appliedClipTime = 0;
        int appliedState = -1;
        std::uint32_t playCount = 0; // changes with every Play, to notice one made by an event
        // Bindings per state, found on first use.
        std::vector<std::vector<Binding>> bindings;
        std::vector<bool> bound;
    };
    struct Parameter {
        std::int32_t id;
        float value;
    };

    // Follows a change of `controller`: layers restart at their default states.
    void Sync();
    void Setup();
    void ResetLayers();
    bool PlayState(int layer, int state, float normalizedTime);
    void EnterState(int layer, int state, double normalizedTime);
    bool AdvanceLayer(int layer, double dt);
    // Fires the events of the layer's state between `from` and `to` (normalised); false when
    // an event changed the layer's state or took the animator away.
    bool FireEvents(int layer, double from, double to, bool includeFrom);
    bool CallEvent(int layer, const AnimatorEvent& event);
    void ApplyPose(int layer);
    std::vector<Binding>& BindingsFor(int layer, int state);
    void Bind(Binding& binding, const AnimatorTrack& track);
    double Rate(const AnimatorState& state) const;
    Parameter* FindParameter(std::int32_t id);
    const Parameter* FindParameter(std::int32_t id) const;
    std::string Describe() const;

    const AnimatorController* boundController_ = nullptr;
    std::vector<LayerState> layers_;
    std::vector<Parameter> parameters_;
    bool playedWhileDisabled_ = false;
    bool resetOnEnable_ = false;
};

} // namespace engine
