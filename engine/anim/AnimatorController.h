#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/ObjectMacros.h"
#include "engine/data/DataAsset.h"

namespace engine {

class LoadContext;

// One animated property of the animator's object or of a descendant. Curve times are the
// state's normalised time (0 = start, 1 = end).
struct AnimatorTrack {
    ENGINE_RECORD(AnimatorTrack)
public:
    // Child path below the animator's object ("Body/Gun"); empty for the object itself.
    std::string path;
    // position.x|y|z, rotation (z, degrees), scale.x|y|z, active (on while the value is above
    // 0.5, stepped between keys), or any float property of an IAnimatable component.
    std::string property;
    AnimationCurve curve;
};

// A named method called on the behaviours of the animator's object when the state's normalised
// time passes `time` (every cycle of a looping state).
struct AnimatorEvent {
    ENGINE_RECORD(AnimatorEvent)
public:
    float time = 0;
    std::string function;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;

    int functionId = -1; // set by the controller
};

struct AnimatorState {
    ENGINE_RECORD(AnimatorState)
public:
    std::string name;
    // Seconds for normalised time to run from 0 to 1 at speed 1.
    float duration = 1;
    bool loop = false;
    float speed = 1;
    // A float parameter multiplying the speed; empty for none.
    std::string speedParameter;
    std::vector<AnimatorTrack> tracks;
    std::vector<AnimatorEvent> events;
    // When set, the state hands over to `next` once its normalised time reaches `exitTime`.
    std::string next;
    float exitTime = 1;

    // Set by the controller.
    std::int32_t nameHash = 0;
    int nextIndex = -1;
    std::int32_t speedParameterHash = 0;
};

struct AnimatorLayer {
    ENGINE_RECORD(AnimatorLayer)
public:
    std::string name;
    // The state entered when the animator starts; the first state when empty.
    std::string defaultState;
    std::vector<AnimatorState> states;

    int defaultIndex = 0; // set by the controller

    int FindState(std::int32_t nameHash) const;
};

// The states of an animator, as a data asset (data/assets/animators/*.json):
//   {"type": "AnimatorController", "parameters": {"dir": 1},
//    "layers": [{"name": "Base", "defaultState": "Idle", "states": [
//        {"name": "Idle", "duration": 1, "loop": true, "tracks": [...], "events": [...]},
//        {"name": "Hit", "duration": 0.3, "next": "Idle"}]}]}
// Layers play at once; where two animate the same property the later layer wins.
class AnimatorController final : public DataAsset {
    ENGINE_OBJECT(AnimatorController)
public:
    // Float parameters with their starting values.
    std::map<std::string, float, std::less<>> parameters;
    std::vector<AnimatorLayer> layers;

    // The id Animator uses for state and parameter names.
    static std::int32_t Hash(std::string_view name);

    // Checks and indexes controllers built in code (loading does this per layer). Throws
    // DataError naming the controller and the place.
    void Prepare();

    // True the first time `problem` is noted: animators report a problem of their controller
    // once, however many copies play it.
    bool FirstReport(std::string problem) const {
        return reported_.insert(std::move(problem)).second;
    }

private:
    mutable std::set<std::string, std::less<>> reported_;
};

// A layer object: its fields, then the checks that tie its states together (unique names,
// existing default and next states, positive durations, event times in [0, 1]).
void ReadValue(const nlohmann::json& value, AnimatorLayer& out, LoadContext& ctx);

} // namespace engine
