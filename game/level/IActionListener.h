#pragma once

namespace engine {
class Component;
}

namespace Vexa {

// A component that acts when an event hands itself over (a firing event reaching an enemy, a
// path-driven controller or an action listener). Each listener decides which events it acts on.
class IActionListener {
public:
    virtual ~IActionListener() = default;
    // `cmp` is the triggering event.
    virtual void OnEventTriggered(engine::Component* cmp) = 0;
};

} // namespace Vexa
