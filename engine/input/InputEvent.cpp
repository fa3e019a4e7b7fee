/*
 * Builds input events and converts them to and from single lines of JSON, so that a run can be
 * stored and played back. The factories fill the fields that belong to their event type and leave
 * the rest at their defaults. ToJsonLine and ParseJsonLine mirror each other: both switch on the
 * type for its own fields, then handle finger number and position through the shared tests
 * IsFinger and HasPosition. A new event type, or a new field on one, has to be added to both
 * functions to survive a round trip.
 */
#include "engine/input/InputEvent.h"

#include <nlohmann/json.hpp>

#include "engine/core/DataError.h"

namespace engine {

InputEvent InputEvent::KeyEvent(Key key, bool down) {
    InputEvent e;
    e.type = InputEventType::Key;
    e.code = static_cast<int>(key);
    e.down = down;
    return e;
}

InputEvent InputEvent::Mouse(glm::vec2 position) {
    InputEvent e;
    e.type = InputEventType::MouseMove;
    e.position = position;
    return e;
}

InputEvent InputEvent::MouseButtonEvent(int button, bool down) {
    InputEvent e;
    e.type = InputEventType::MouseButton;
    e.code = button;
    e.down = down;
    return e;
}

// The type is stored as given: the caller picks one of the four Finger* values, since IsFinger
// decides later whether the finger number is written.
InputEvent InputEvent::Finger(InputEventType type, std::int64_t finger, glm::vec2 position) {
    InputEvent e;
    e.type = type;
    e.finger = finger;
    e.position = position;
    return e;
}

InputEvent InputEvent::PadButtonEvent(GamepadButton button, bool down) {
    InputEvent e;
    e.type = InputEventType::PadButton;
    e.code = static_cast<int>(button);
    e.down = down;
    return e;
}

InputEvent InputEvent::PadAxisEvent(GamepadAxis axis, float value) {
    InputEvent e;
    e.type = InputEventType::PadAxis;
    e.code = static_cast<int>(axis);
    e.value = value;
    return e;
}

// The connection state travels in `down`: true for connected, false for gone.
InputEvent InputEvent::PadConnectedEvent(bool connected) {
    InputEvent e;
    e.type = InputEventType::PadConnected;
    e.down = connected;
    return e;
}

InputEvent InputEvent::AxisEvent(std::string name, float value) {
    InputEvent e;
    e.type = InputEventType::Axis;
    e.axis = std::move(name);
    e.value = value;
    return e;
}

// The size travels in `position`, so HasPosition must list ScreenSize for it to be written and
// read.
InputEvent InputEvent::Screen(glm::vec2 size) {
    InputEvent e;
    e.type = InputEventType::ScreenSize;
    e.position = size;
    return e;
}

// The button's name travels in `axis`, the one string an event has; in JSON it appears under
// "button".
InputEvent InputEvent::NamedButton(std::string name, bool down) {
    InputEvent e;
    e.type = InputEventType::Button;
    e.axis = std::move(name);
    e.down = down;
    return e;
}

namespace {

bool IsFinger(InputEventType t) {
    return t == InputEventType::FingerDown || t == InputEventType::FingerMove ||
           t == InputEventType::FingerUp || t == InputEventType::FingerCancel;
}

bool HasPosition(InputEventType t) {
    return IsFinger(t) || t == InputEventType::MouseMove || t == InputEventType::ScreenSize;
}

// Turns the plain int of InputEvent::code back into the name of enum E. The caller picks E to
// match the event's type, because the code alone does not tell a key from a pad button.
template <class E> std::string_view NameOf(int code) {
    return EnumName(static_cast<E>(code));
}

// Typed access to the fields of one replay line. Each getter goes through Get, so an absent field
// and one of the wrong kind both end in Fail, with a message such as "run.jsonl:7: /down:
// missing". It keeps a reference to the JSON and a view of the source name, so both must outlive
// it.
class LineReader {
public:
    LineReader(const nlohmann::json& j, std::string_view source, int line)
        : j_(j), source_(source), line_(line) {}

    [[noreturn]] void Fail(std::string_view field, std::string_view what) const {
        throw DataError(std::string(source_) + ":" + std::to_string(line_) + ": /" +
                        std::string(field) + ": " + std::string(what));
    }
    const nlohmann::json& Get(const char* field) const {
        auto it = j_.find(field);
        if (it == j_.end())
            Fail(field, "missing");
        return *it;
    }
    std::string String(const char* field) const {
        const auto& v = Get(field);
        if (!v.is_string())
            Fail(field, "expected a string");
        return v.get<std::string>();
    }
    bool Bool(const char* field) const {
        const auto& v = Get(field);
        if (!v.is_boolean())
            Fail(field, "expected true or false");
        return v.get<bool>();
    }
    double Number(const char* field) const {
        const auto& v = Get(field);
        if (!v.is_number())
            Fail(field, "expected a number");
        return v.get<double>();
    }
    std::int64_t Integer(const char* field) const {
        const auto& v = Get(field);
        // A number written with a fraction, such as 12.0, parses as floating point and is refused
        // here.
        if (!v.is_number_integer())
            Fail(field, "expected an integer");
        return v.get<std::int64_t>();
    }
    glm::vec2 Vec2(const char* field) const {
        const auto& v = Get(field);
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            Fail(field, "expected [x, y]");
        return {v[0].get<float>(), v[1].get<float>()};
    }
    // Returns an int rather than E because the result goes into InputEvent::code, which holds
    // values of several enums.
    template <NamedEnum E> int Enum(const char* field) const {
        const std::string name = String(field);
        auto value = EnumFromName<E>(name);
        if (!value)
            Fail(field, "unknown name '" + name + "'");
        return static_cast<int>(*value);
    }

private:
    const nlohmann::json& j_;
    std::string_view source_;
    int line_;
};

} // namespace

std::string ToJsonLine(std::int64_t frame, const InputEvent& e) {
    nlohmann::json j;
    j["frame"] = frame;
    j["type"] = EnumName(e.type);
    switch (e.type) {
    case InputEventType::Key:
        j["key"] = NameOf<Key>(e.code);
        j["down"] = e.down;
        break;
    case InputEventType::MouseButton:
        j["button"] = e.code;
        j["down"] = e.down;
        break;
    case InputEventType::PadButton:
        j["button"] = NameOf<GamepadButton>(e.code);
        j["down"] = e.down;
        break;
    case InputEventType::PadAxis:
        j["axis"] = NameOf<GamepadAxis>(e.code);
        j["value"] = e.value;
        break;
    case InputEventType::PadConnected:
        j["down"] = e.down;
        break;
    case InputEventType::Axis:
        j["axis"] = e.axis;
        j["value"] = e.value;
        break;
    case InputEventType::Button:
        j["button"] = e.axis;
        j["down"] = e.down;
        break;
    default:
        break;
    }
    if (IsFinger(e.type))
        j["finger"] = e.finger;
    // The library turns two bare numbers in braces into an array, which is the [x, y] form that
    // Vec2 expects.
    if (HasPosition(e.type))
        j["position"] = {e.position.x, e.position.y};
    // Without an indent argument, dump puts everything on one line and escapes line breaks inside
    // strings, so one event stays one line.
    return j.dump();
}

void ParseJsonLine(std::string_view line, std::string_view source, int lineNumber,
                   std::int64_t& frame, InputEvent& e) {
    // The last argument turns the library's own exceptions off: bad text, an empty line included,
    // comes back as a discarded value and is reported below with source and line number.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        throw DataError(std::string(source) + ":" + std::to_string(lineNumber) +
                        ": not a JSON object");
    LineReader r(j, source, lineNumber);
    frame = r.Integer("frame");
    // Starts from a blank event, so nothing is left over when the caller reuses the same object
    // for many lines. Both outputs are filled as fields are read, so after a throw they may hold
    // part of the line.
    e = InputEvent{};
    e.type = static_cast<InputEventType>(r.Enum<InputEventType>("type"));
    switch (e.type) {
    case InputEventType::Key:
        e.code = r.Enum<Key>("key");
        e.down = r.Bool("down");
        break;
    case InputEventType::MouseButton: {
        const std::int64_t button = r.Integer("button");
        // Checked while still 64 bits wide; narrowed first, 4294967296 would become 0 and pass as
        // the left button.
        if (button < 0 || button >= kMouseButtonCount)
            r.Fail("button", "out of range");
        e.code = static_cast<int>(button);
        e.down = r.Bool("down");
        break;
    }
    case InputEventType::PadButton:
        e.code = r.Enum<GamepadButton>("button");
        e.down = r.Bool("down");
        break;
    case InputEventType::PadAxis:
        e.code = r.Enum<GamepadAxis>("axis");
        // A finite float widens to double without loss, so a value written by ToJsonLine comes
        // back unchanged.
        e.value = static_cast<float>(r.Number("value"));
        break;
    case InputEventType::PadConnected:
        e.down = r.Bool("down");
        break;
    case InputEventType::Axis:
        e.axis = r.String("axis");
        e.value = static_cast<float>(r.Number("value"));
        break;
    case InputEventType::Button:
        e.axis = r.String("button");
        e.down = r.Bool("down");
        break;
    default:
        break;
    }
    if (IsFinger(e.type))
        e.finger = r.Integer("finger");
    if (HasPosition(e.type))
        e.position = r.Vec2("position");
}

} // namespace engine
