#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class LoadContext;
class RefRemapper;
} // namespace engine

namespace engine::ui {

// One call a UI event makes that data set up: a method of a behaviour, by name, among those
// registered with ENGINE_ANIMATION_EVENT (the engine's table of methods data may call), with
// the argument of the kind the method takes.
struct UiEventCall {
    ENGINE_RECORD(UiEventCall)
public:
    Ref<Behaviour> target;
    std::string method;
    float floatArgument = 0;
    int intArgument = 0;
    std::string stringArgument;
};

// A UI notification (a button's click): the calls set up in data, then the handlers code
// added. A copy (an instantiated template) takes the data's calls, pointed at the copied
// objects, but not the handlers, which belong to whoever added them to the original.
//
// JSON: [{"target": {"ref": "/Window", "component": "MenuEvents"}, "method": "OnPlayClicked"}]
class UiEvent {
public:
    UiEvent() = default;
    UiEvent(const UiEvent& other) : persistentCalls(other.persistentCalls) {}
    UiEvent& operator=(const UiEvent& other) {
        persistentCalls = other.persistentCalls;
        return *this;
    }

    std::vector<UiEventCall> persistentCalls;

    int AddListener(std::function<void()> handler) { return handlers_.Add(std::move(handler)); }
    void RemoveListener(int id) { handlers_.Remove(id); }
    void RemoveAllListeners() { handlers_.Clear(); }
    // A call whose target is gone is skipped; one naming a method the target's type does not
    // register is logged as an error.
    void Invoke();

private:
    Event<> handlers_;
};

void ReadValue(const nlohmann::json& value, UiEvent& out, LoadContext& ctx);
void RemapValue(UiEvent& value, const RefRemapper& remapper);

} // namespace engine::ui
