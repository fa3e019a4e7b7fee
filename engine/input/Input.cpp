/*
 * Forwards static input calls to the InputSystem of the current world. The system is looked up
 * again on each call and nothing is cached here, so a change of world takes effect with the next
 * call. Queries go through Ask, which supplies a fallback value when there is no system; the two
 * commands, SetMultiTouchEnabled and Rumble, do nothing in that case.
 */
#include "engine/input/Input.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace engine {

// May return null, so callers must test the result before using it.
InputSystem* Input::system() {
    return InputSystem::For(World::CurrentOrNull());
}

namespace {
// R is deduced from the fallback alone and the answer is converted to it. The fallback must
// therefore have the query's own type: with 0 instead of 0.0f, an axis value of 0.7 would come
// back as 0.
template <class F, class R> R Ask(F&& f, R none) {
    InputSystem* s = Input::system();
    return s ? f(*s) : none;
}
} // namespace

bool Input::GetKey(Key key) {
    return Ask([&](InputSystem& s) { return s.GetKey(key); }, false);
}
bool Input::GetKeyDown(Key key) {
    return Ask([&](InputSystem& s) { return s.GetKeyDown(key); }, false);
}
bool Input::GetKeyUp(Key key) {
    return Ask([&](InputSystem& s) { return s.GetKeyUp(key); }, false);
}
bool Input::anyKey() {
    return Ask([](InputSystem& s) { return s.anyKey(); }, false);
}
bool Input::anyKeyDown() {
    return Ask([](InputSystem& s) { return s.anyKeyDown(); }, false);
}
float Input::GetAxis(std::string_view name) {
    return Ask([&](InputSystem& s) { return s.GetAxis(name); }, 0.0f);
}
float Input::GetAxisRaw(std::string_view name) {
    return Ask([&](InputSystem& s) { return s.GetAxisRaw(name); }, 0.0f);
}
bool Input::GetButton(std::string_view name) {
    return Ask([&](InputSystem& s) { return s.GetButton(name); }, false);
}
bool Input::GetButtonDown(std::string_view name) {
    return Ask([&](InputSystem& s) { return s.GetButtonDown(name); }, false);
}
bool Input::GetButtonUp(std::string_view name) {
    return Ask([&](InputSystem& s) { return s.GetButtonUp(name); }, false);
}
// The fallback (0, 0) looks the same as a real position there; system() tells the two apart.
glm::vec2 Input::mousePosition() {
    return Ask([](InputSystem& s) { return s.mousePosition(); }, glm::vec2(0));
}
bool Input::GetMouseButton(int button) {
    return Ask([&](InputSystem& s) { return s.GetMouseButton(button); }, false);
}
bool Input::GetMouseButtonDown(int button) {
    return Ask([&](InputSystem& s) { return s.GetMouseButtonDown(button); }, false);
}
bool Input::GetMouseButtonUp(int button) {
    return Ask([&](InputSystem& s) { return s.GetMouseButtonUp(button); }, false);
}
int Input::touchCount() {
    return Ask([](InputSystem& s) { return s.touchCount(); }, 0);
}
// Without a system the index is ignored and a value-initialized Touch is returned.
Touch Input::GetTouch(int index) {
    return Ask([&](InputSystem& s) { return s.GetTouch(index); }, Touch{});
}
// The one yes-or-no query here that falls back to true.
bool Input::multiTouchEnabled() {
    return Ask([](InputSystem& s) { return s.multiTouchEnabled(); }, true);
}
// Without a system the setting is dropped, not kept for a later one, so multiTouchEnabled() still
// answers true after a call with false.
void Input::SetMultiTouchEnabled(bool enabled) {
    if (InputSystem* s = system())
        s->SetMultiTouchEnabled(enabled);
}
bool Input::GetBackKeyDown() {
    return Ask([](InputSystem& s) { return s.GetBackKeyDown(); }, false);
}
bool Input::gamepadConnected() {
    return Ask([](InputSystem& s) { return s.gamepadConnected(); }, false);
}
bool Input::GetGamepadButton(GamepadButton button) {
    return Ask([&](InputSystem& s) { return s.GetGamepadButton(button); }, false);
}
bool Input::GetGamepadButtonDown(GamepadButton button) {
    return Ask([&](InputSystem& s) { return s.GetGamepadButtonDown(button); }, false);
}
bool Input::GetGamepadButtonUp(GamepadButton button) {
    return Ask([&](InputSystem& s) { return s.GetGamepadButtonUp(button); }, false);
}
float Input::GetGamepadAxis(GamepadAxis axis) {
    return Ask([&](InputSystem& s) { return s.GetGamepadAxis(axis); }, 0.0f);
}
void Input::Rumble(float low, float high, int milliseconds) {
    if (InputSystem* s = system())
        s->Rumble(low, high, milliseconds);
}
// Can be zero in both directions, so check it before dividing by it, for example when scaling a
// position.
glm::vec2 Input::screenSize() {
    return Ask([](InputSystem& s) { return s.screenSize(); }, glm::vec2(0));
}

} // namespace engine
