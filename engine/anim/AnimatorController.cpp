/*
 * Turns controller data into a form that Animator can play without searching by name. The
 * reflected fields hold what the data says; PrepareLayer checks them and fills in the derived
 * ones, namely hashes, state indexes, event ids and event order. Reading a layer and calling
 * Prepare both go through it, differing in how they report the first problem. It can run again on
 * the same layer, since it computes the derived values anew.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/anim/AnimationEvents.h"
#include "engine/core/DataError.h"
#include "engine/data/JsonValue.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Reflect.h"

namespace engine {

ENGINE_REFLECT_RECORD(AnimatorTrack, r) {
    r.Field("path", &AnimatorTrack::path);
    r.Field("property", &AnimatorTrack::property);
    r.Field("curve", &AnimatorTrack::curve);
}

ENGINE_REFLECT_RECORD(AnimatorEvent, r) {
    r.Field("time", &AnimatorEvent::time);
    r.Field("function", &AnimatorEvent::function);
    r.Field("floatParameter", &AnimatorEvent::floatParameter);
    r.Field("intParameter", &AnimatorEvent::intParameter);
    r.Field("stringParameter", &AnimatorEvent::stringParameter);
}

// The indexes and hashes are not listed here: they are derived by PrepareLayer and are not read
// from data.
ENGINE_REFLECT_RECORD(AnimatorState, r) {
    r.Field("name", &AnimatorState::name);
    r.Field("duration", &AnimatorState::duration);
    r.Field("loop", &AnimatorState::loop);
    r.Field("speed", &AnimatorState::speed);
    r.Field("speedParameter", &AnimatorState::speedParameter);
    r.Field("tracks", &AnimatorState::tracks);
    r.Field("events", &AnimatorState::events);
    r.Field("next", &AnimatorState::next);
    r.Field("exitTime", &AnimatorState::exitTime);
}

ENGINE_REFLECT_RECORD(AnimatorLayer, r) {
    r.Field("name", &AnimatorLayer::name);
    r.Field("defaultState", &AnimatorLayer::defaultState);
    r.Field("states", &AnimatorLayer::states);
}

ENGINE_REFLECT(AnimatorController, DataAsset, r) {
    r.Field("parameters", &AnimatorController::parameters);
    r.Field("layers", &AnimatorController::layers);
}

std::int32_t AnimatorController::Hash(std::string_view name) {
    // FNV-1a: stable across runs and platforms.
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        // Plain char is signed on some platforms; without the cast, bytes above 127 would hash
        // differently there.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    // Hashes in the upper half of the range come out negative, so a negative value is an ordinary
    // hash and no sign of failure.
    return static_cast<std::int32_t>(h);
}

int AnimatorLayer::FindState(std::int32_t nameHash) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == nameHash)
            return static_cast<int>(i);
    return -1;
}

namespace {

// The first thing wrong in a layer. The caller puts the layer's own place in front of the pointer.
struct Problem {
    std::string pointer; // relative to the layer
    std::string message;
};

// At(2, "name") gives "/states/2/name"; an empty field gives the state itself, "/states/2".
std::string At(std::size_t state, std::string_view field) {
    std::string p = "/states/" + std::to_string(state);
    if (!field.empty())
        p += "/" + std::string(field);
    return p;
}

// Compares names, not hashes: PrepareLayer looks up `next` while later states still have no
// nameHash, so FindState could miss them.
int FindByName(const AnimatorLayer& layer, std::string_view name) {
    for (std::size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Activation switches at keys instead of gliding through 0.5 between them.
void MakeStepped(AnimationCurve& curve) {
    // With keys 0 at time 0 and 1 at time 1, a straight glide would pass ApplyPose's 0.5 threshold
    // halfway; stepped, the object switches at the second key. The wrap modes are carried over by
    // hand because the new curve is built from the keys alone.
    std::vector<Keyframe> keys = curve.keys();
    for (Keyframe& k : keys)
        k.inTangent = k.outTangent = std::numeric_limits<float>::infinity();
    AnimationCurve stepped(std::move(keys));
    stepped.preWrapMode = curve.preWrapMode;
    stepped.postWrapMode = curve.postWrapMode;
    curve = std::move(stepped);
}

// Checks a layer and fills in its indexes; the first problem found, if any.
std::optional<Problem> PrepareLayer(AnimatorLayer& layer) {
    if (layer.states.empty())
        return Problem{"/states", "a layer needs at least one state"};
    for (std::size_t i = 0; i < layer.states.size(); ++i) {
        AnimatorState& s = layer.states[i];
        if (s.name.empty())
            return Problem{At(i, "name"), "a state needs a name"};
        // The search returns the first match, so a repeat finds an earlier index: in Idle, Run,
        // Idle the third state gets 0 instead of 2.
        if (FindByName(layer, s.name) != static_cast<int>(i))
            return Problem{At(i, "name"), "state '" + s.name + "' is defined twice"};
        // Written as a negation so that NaN is refused too. Animator::Rate divides by this value.
        if (!(s.duration > 0))
            return Problem{At(i, "duration"), "the duration must be above 0"};
        // There is no upper limit, as time keeps counting past 1: a looping state with exit time 3
        // leaves after three cycles.
        if (s.exitTime < 0)
            return Problem{At(i, "exitTime"), "the exit time cannot be negative"};
        for (std::size_t t = 0; t < s.tracks.size(); ++t) {
            AnimatorTrack& track = s.tracks[t];
            if (track.property.empty())
                return Problem{At(i, "tracks/" + std::to_string(t) + "/property"),
                               "a track needs a property"};
            if (track.property == "active")
                MakeStepped(track.curve);
        }
        for (std::size_t e = 0; e < s.events.size(); ++e) {
            const AnimatorEvent& ev = s.events[e];
            const std::string base = "events/" + std::to_string(e);
            if (ev.function.empty())
                return Problem{At(i, base + "/function"), "an event needs a function"};
            // FireEvents adds the cycle number to this time, so it has to stay within one cycle.
            if (ev.time < 0 || ev.time > 1)
                return Problem{At(i, base + "/time"), "event times are normalised, in [0, 1]"};
        }
        // Cleared first, so a state whose `next` was emptied does not keep an old index. The name
        // may belong to a later state or to this one, which then restarts itself.
        s.nextIndex = -1;
        if (!s.next.empty()) {
            s.nextIndex = FindByName(layer, s.next);
            if (s.nextIndex < 0)
                return Problem{At(i, "next"), "no state named '" + s.next + "' in this layer"};
        }
        s.nameHash = AnimatorController::Hash(s.name);
        // 0 stands for "no parameter"; Animator::Setup and Rate test for it.
        s.speedParameterHash =
            s.speedParameter.empty() ? 0 : AnimatorController::Hash(s.speedParameter);
        for (AnimatorEvent& ev : s.events)
            ev.functionId = AnimationEvents::Intern(ev.function);
        // FireEvents relies on this order. The sort is stable, so events at the same time keep the
        // order of the data, and it follows the checks so that the index in an error is the one
        // written there.
        std::stable_sort(
            s.events.begin(), s.events.end(),
            [](const AnimatorEvent& a, const AnimatorEvent& b) { return a.time < b.time; });
    }
    layer.defaultIndex = 0;
    // Without a named default the layer starts in its first state.
    if (!layer.defaultState.empty()) {
        layer.defaultIndex = FindByName(layer, layer.defaultState);
        if (layer.defaultIndex < 0)
            return Problem{"/defaultState", "no state named '" + layer.defaultState + "'"};
    }
    return std::nullopt;
}

} // namespace

// Throws at the first problem, with its place in the message, such as "/layers/0/states/2/next".
// Layers before the faulty one are already prepared by then.
void AnimatorController::Prepare() {
    if (layers.empty())
        throw DataError("animator controller '" + name() + "': no layers");
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (auto problem = PrepareLayer(layers[i]))
            throw DataError("animator controller '" + name() + "': /layers/" + std::to_string(i) +
                            problem->pointer + ": " + problem->message);
}

void ReadValue(const nlohmann::json& value, AnimatorLayer& out, LoadContext& ctx) {
    // All fields must be read before the check, since `next` and `defaultState` may name any state
    // of the layer. A problem is then reported at its place in the document being loaded.
    ReadFields(AnimatorLayer::StaticType(), &out, value, ctx);
    if (auto problem = PrepareLayer(out))
        ctx.FailAt(ctx.pointer() + problem->pointer, problem->message);
}

} // namespace engine
