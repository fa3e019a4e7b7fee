/*
 * Runs the calls that data attached to a UI event, then the handlers added in code. Each data call
 * is resolved by method name on its target's type at the moment of the invocation, and a call that
 * cannot be resolved does not stop the ones after it.
 */
#include "engine/ui/UiEvent.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/data/JsonValue.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"

namespace engine::ui {

ENGINE_REFLECT_RECORD(UiEventCall, r) {
    r.Field("target", &UiEventCall::target);
    r.Field("method", &UiEventCall::method);
    r.Field("floatArgument", &UiEventCall::floatArgument);
    r.Field("intArgument", &UiEventCall::intArgument);
    r.Field("stringArgument", &UiEventCall::stringArgument);
}

void UiEvent::Invoke() {
    // By index: a call may add calls (they wait for the next invocation).
    const std::size_t count = persistentCalls.size();
    // `count` leaves out calls added meanwhile, and the size test covers removed ones: if the
    // first of three calls removes the other two, the loop stops at i = 1.
    for (std::size_t i = 0; i < count && i < persistentCalls.size(); ++i) {
        // A copy: the handler may change the list.
        const UiEventCall call = persistentCalls[i];
        Behaviour* target = call.target.get();
        if (!target)
            continue;
        const auto handler =
            AnimationEvents::Find(target->type(), AnimationEvents::Intern(call.method));
        if (!handler) {
            Log::Error("UI event: {0} on '{1}' has no method '{2}' that data may call",
                       target->type().name, target->gameObject().name(), call.method);
            continue;
        }
        AnimationEventArgs args;
        args.function = call.method;
        args.floatParameter = call.floatArgument;
        args.intParameter = call.intArgument;
        args.stringParameter = call.stringArgument;
        handler(*target, args);
    }
    handlers_.Invoke();
}

// Fills the data's calls and leaves the code's handlers in `out` untouched.
void ReadValue(const nlohmann::json& value, UiEvent& out, LoadContext& ctx) {
    engine::ReadValue(value, out.persistentCalls, ctx);
}

void RemapValue(UiEvent& value, const RefRemapper& remapper) {
    engine::RemapValue(value.persistentCalls, remapper);
}

} // namespace engine::ui
