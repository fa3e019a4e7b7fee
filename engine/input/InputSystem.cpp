/*
 * Turns the events of an input source into held states, press and release edges, touches and axis
 * values, and answers queries about them. PollInput runs once per frame: it applies the events in
 * order, then rebuilds the touch views and moves the axes. Edges and touches are kept twice, once
 * for frame code and once for physics steps, because a frame may contain no step or several.
 * SyncTransforms hands the step's copy over to a committed one, so queries before and after it in
 * the same step agree. Named buttons are worked out from the device slots and kept in the same bit
 * sets.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SystemRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputJson.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInputSource.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// The mouse acting as a finger; no real finger source uses this number.
constexpr std::int64_t kMouseFinger = std::numeric_limits<std::int64_t>::min();
// Fingers kept at once, the ended ones that a physics step has not seen yet included.
constexpr std::size_t kMaxFingers = 2 * InputSystem::kMaxTouches;

// Lands exactly on the target once it is within reach: from 0.9 to 1 with a maxDelta of 0.3 gives
// 1, not 1.2.
float MoveTowards(float from, float to, float maxDelta) {
    if (std::fabs(to - from) <= maxDelta)
        return to;
    return from + (to > from ? maxDelta : -maxDelta);
}

// Keeps the sign of the winner: 0.4, -0.7 and 0 give -0.7. On a tie the earlier argument stays, so
// 1 and -1 give 1.
float LargestMagnitude(float a, float b, float c) {
    float best = a;
    if (std::fabs(b) > std::fabs(best))
        best = b;
    if (std::fabs(c) > std::fabs(best))
        best = c;
    return best;
}

} // namespace

InputSystem::InputSystem(World& world, std::unique_ptr<IInputSource> source)
    : world_(world), source_(std::move(source)) {
    // PollInput and Rumble use source_ without a null check, so a null source is replaced by a
    // scripted one here and in SetSource.
    if (!source_)
        source_ = std::make_unique<ScriptedInput>();
    events_.reserve(64);
    fingers_.reserve(kMaxFingers);
    SetAxes(InputAxis::Defaults());
    SetButtons(InputButton::Defaults());
    SystemRegistry<InputSystem>::Add(this);
}

InputSystem::~InputSystem() {
    SystemRegistry<InputSystem>::Remove(this);
}

InputSystem* InputSystem::For(const World* world) {
    return SystemRegistry<InputSystem>::For(world);
}

void InputSystem::SetSource(std::unique_ptr<IInputSource> source) {
    source_ = source ? std::move(source) : std::make_unique<ScriptedInput>();
}

ScriptedInput* InputSystem::scripted() const {
    // Null when the current source is of another kind.
    return dynamic_cast<ScriptedInput*>(source_.get());
}

void InputSystem::SetAxes(std::vector<InputAxis> axes) {
    axes_ = std::move(axes);
    // axisStates_ runs parallel to axes_, index by index, so both change together. Smoothed and
    // virtual values start afresh, and indexes found earlier with FindAxis may now mean another
    // axis, which the raised version marks.
    axisStates_.assign(axes_.size(), AxisState{});
    ++bindingsVersion_;
}

int InputSystem::FindAxis(std::string_view name) const {
    for (std::size_t i = 0; i < axes_.size(); ++i)
        if (axes_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

void InputSystem::SetButtons(std::vector<InputButton> buttons) {
    if (buttons.size() > static_cast<std::size_t>(InputButton::kMaxButtons))
        buttons.resize(InputButton::kMaxButtons);
    // Cleared directly rather than through SetButton, so the old buttons leave no release edges.
    // RefreshButtons then raises a fresh press for a new button whose key is already held.
    for (int b = 0; b < InputButton::kMaxButtons; ++b)
        held_[ButtonSlot(b)] = false;
    scriptHeld_.reset();
    buttons_ = std::move(buttons);
    ++bindingsVersion_;
    RefreshButtons();
}

int InputSystem::FindButton(std::string_view name) const {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// --- Context ---------------------------------------------------------------------------------

bool InputSystem::InStep() const {
    return world_.time().inFixedStep;
}

bool InputSystem::InCommittedStep() const {
    // An exact comparison works because committedTime_ is a copy of fixedTime taken in
    // SyncTransforms; it stays true until the clock moves on to another step.
    return world_.time().fixedTime == committedTime_;
}

// Picks the edge set for the caller's place in the frame. Outside a step that is the frame's set.
// Inside one it is the pending step set until SyncTransforms has run, then the committed copy,
// since the pending set has been emptied by then.
bool InputSystem::Down(int slot) const {
    if (!InStep())
        return frameDown_[slot];
    return InCommittedStep() ? committedDown_[slot] : stepDown_[slot];
}

bool InputSystem::Up(int slot) const {
    if (!InStep())
        return frameUp_[slot];
    return InCommittedStep() ? committedUp_[slot] : stepUp_[slot];
}

const InputSystem::TouchView& InputSystem::CurrentTouches() const {
    if (!InStep())
        return frameTouches_;
    return InCommittedStep() ? committedTouches_ : stepTouches_;
}

// --- Queries ---------------------------------------------------------------------------------

bool InputSystem::anyKey() const {
    // Covers all slots, so a held mouse button, pad button or named button counts as well as a
    // key.
    return held_.any();
}

bool InputSystem::anyKeyDown() const {
    if (!InStep())
        return frameDown_.any();
    return InCommittedStep() ? committedDown_.any() : stepDown_.any();
}

bool InputSystem::GetButton(int button) const {
    // Held states have a single copy, the same for frame and step code; the edges are what is kept
    // apart.
    return IsButton(button) && held_[ButtonSlot(button)];
}

bool InputSystem::GetButtonDown(int button) const {
    return IsButton(button) && Down(ButtonSlot(button));
}

bool InputSystem::GetButtonUp(int button) const {
    return IsButton(button) && Up(ButtonSlot(button));
}

bool InputSystem::GetMouseButton(int button) const {
    return button >= 0 && button < kMouseButtonCount && held_[MouseSlot(button)];
}

bool InputSystem::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtonCount && Down(MouseSlot(button));
}

bool InputSystem::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtonCount && Up(MouseSlot(button));
}

int InputSystem::touchCount() const {
    return CurrentTouches().count;
}

Touch InputSystem::GetTouch(int index) const {
    const TouchView& view = CurrentTouches();
    if (index < 0 || index >= view.count)
        return Touch{};
    return view.touches[index];
}

bool InputSystem::GetBackKeyDown() const {
    return GetKeyDown(Key::Escape) || GetGamepadButtonDown(GamepadButton::B) ||
           GetGamepadButtonDown(GamepadButton::Back);
}

float InputSystem::GetGamepadAxis(GamepadAxis axis) const {
    const int i = static_cast<int>(axis);
    // Gives the reading without dead zone or inversion, which StickValue applies for named axes.
    // Without a connected pad it is 0, even if a PadAxis event has stored a value.
    if (!padConnected_ || i < 0 || i >= kGamepadAxisCount)
        return 0;
    return padAxes_[i];
}

float InputSystem::GetAxis(int axis) const {
    if (axis < 0 || axis >= static_cast<int>(axes_.size()))
        return 0;
    const AxisState& s = axisStates_[axis];
    // Keys, stick and scripted value compete rather than add up, so holding a key while pushing
    // the stick does not exceed either.
    return LargestMagnitude(s.smoothed, StickValue(axes_[axis]), s.virtualValue);
}

float InputSystem::GetAxisRaw(int axis) const {
    if (axis < 0 || axis >= static_cast<int>(axes_.size()))
        return 0;
    const InputAxis& a = axes_[axis];
    return LargestMagnitude(KeysRaw(a), StickValue(a), axisStates_[axis].virtualValue);
}

bool InputSystem::AnyHeld(const std::vector<Key>& keys,
                          const std::vector<GamepadButton>& pad) const {
    for (Key k : keys)
        if (held_[Slot(k)])
            return true;
    for (GamepadButton b : pad)
        if (held_[Slot(b)])
            return true;
    return false;
}

bool InputSystem::AnyDown(const std::vector<Key>& keys,
                          const std::vector<GamepadButton>& pad) const {
    for (Key k : keys)
        if (Down(Slot(k)))
            return true;
    for (GamepadButton b : pad)
        if (Down(Slot(b)))
            return true;
    return false;
}

int InputSystem::GetAxisPressDirection(int axis) const {
    if (axis < 0 || axis >= static_cast<int>(axes_.size()))
        return 0;
    const InputAxis& a = axes_[static_cast<std::size_t>(axis)];
    // The positive side is asked first, so it wins when both directions were pressed in the same
    // frame or step.
    if (AnyDown(a.positive, a.gamepadPositive))
        return 1;
    return AnyDown(a.negative, a.gamepadNegative) ? -1 : 0;
}

// Opposite directions cancel to 0, while several keys for one direction still count as 1.
float InputSystem::KeysRaw(const InputAxis& axis) const {
    float value = 0;
    if (AnyHeld(axis.positive, axis.gamepadPositive))
        value += 1;
    if (AnyHeld(axis.negative, axis.gamepadNegative))
        value -= 1;
    return value;
}

float InputSystem::StickValue(const InputAxis& axis) const {
    if (!padConnected_ || !axis.gamepadAxis)
        return 0;
    float v = padAxes_[static_cast<int>(*axis.gamepadAxis)];
    if (axis.invert)
        v = -v;
    const float magnitude = std::fabs(v);
    // Leaving here also protects the division below: readings are clamped to [-1, 1], so a dead
    // zone of 1 returns before its zero divisor is used.
    if (magnitude <= axis.deadZone)
        return 0;
    // Rescaling makes the value rise from 0 at the edge of the dead zone instead of jumping. With
    // a dead zone of 0.2, a reading of 0.6 gives 0.4 / 0.8 = 0.5.
    const float scaled = std::min(1.0f, (magnitude - axis.deadZone) / (1.0f - axis.deadZone));
    return v < 0 ? -scaled : scaled;
}

void InputSystem::Rumble(float low, float high, int milliseconds) {
    // Brings the arguments into the range that IInputSource::Rumble is declared to take.
    source_->Rumble(std::clamp(low, 0.0f, 1.0f), std::clamp(high, 0.0f, 1.0f),
                    std::max(0, milliseconds));
}

// --- Frame -----------------------------------------------------------------------------------

void InputSystem::PollInput(World& world) {
    events_.clear();
    // Just the frame edges are cleared. The step edges keep collecting until SyncTransforms takes
    // them, so a press in a frame without a physics step still reaches the next step.
    frameDown_.reset();
    frameUp_.reset();
    source_->Poll(world, events_);
    for (const InputEvent& e : events_) {
        Apply(e);
        // Refreshed after each event, not once at the end: if a key goes down and up in one poll,
        // its named button must also change twice to get both edges.
        RefreshButtons();
    }
    // Old fingers go first, then both views are rebuilt from the events just applied.
    RemoveFinishedFingers();
    BuildFrameTouches();
    BuildStepTouches();
    // Unscaled time is passed, so the time scale does not slow the smoothing of the axes.
    UpdateAxes(static_cast<float>(world.time().unscaledDeltaTime));
}

// Marks the pending step input as seen by the step at the current fixedTime. Edges move to the
// committed sets and the pending ones start empty, so when two steps run in one frame, just the
// first sees a press.
void InputSystem::SyncTransforms(World& world) {
    committedDown_ = stepDown_;
    committedUp_ = stepUp_;
    stepDown_.reset();
    stepUp_.reset();
    committedTouches_ = stepTouches_;
    for (Finger& f : fingers_) {
        if (f.stepDone)
            continue;
        // Moves a finger on by one stage per step. For a tap that began and ended between two
        // steps, the first step sees Began and the second sees its end; only then is the finger
        // done.
        if (f.stepBegan) {
            f.stepBegan = false;
        } else if (f.stepEnded) {
            f.stepDone = true;
        }
        // The base for the next step's deltaPosition.
        f.stepPosition = f.position;
    }
    committedTime_ = world.time().fixedTime;
    RemoveFinishedFingers();
    BuildStepTouches();
}

void InputSystem::Apply(const InputEvent& e) {
    switch (e.type) {
    case InputEventType::Key:
        if (e.code > 0 && e.code < kKeyCount)
            SetButton(e.code, e.down);
        break;
    case InputEventType::MouseMove:
        // Kept even when the mouse does not act as a finger, because MouseButton events carry no
        // position and use this one.
        mousePosition_ = e.position;
        if (mouseAsTouch_ && LiveFinger(kMouseFinger))
            FingerMove(kMouseFinger, e.position);
        break;
    case InputEventType::MouseButton:
        if (e.code < 0 || e.code >= kMouseButtonCount)
            break;
        SetButton(MouseSlot(e.code), e.down);
        if (e.code == 0 && mouseAsTouch_) {
            if (e.down)
                FingerDown(kMouseFinger, mousePosition_);
            else
                FingerUp(kMouseFinger, mousePosition_, false);
        }
        break;
    case InputEventType::FingerDown:
        FingerDown(e.finger, e.position);
        break;
    case InputEventType::FingerMove:
        FingerMove(e.finger, e.position);
        break;
    case InputEventType::FingerUp:
        FingerUp(e.finger, e.position, false);
        break;
    case InputEventType::FingerCancel:
        FingerUp(e.finger, e.position, true);
        break;
    case InputEventType::PadButton:
        if (e.code >= 0 && e.code < kGamepadButtonCount)
            SetButton(Slot(static_cast<GamepadButton>(e.code)), e.down);
        break;
    case InputEventType::PadAxis:
        if (e.code >= 0 && e.code < kGamepadAxisCount)
            padAxes_[e.code] = std::clamp(e.value, -1.0f, 1.0f);
        break;
    case InputEventType::PadConnected:
        if (!e.down) {
            // Released through SetButton so that held pad buttons get their release edges; the pad
            // can no longer report them itself.
            for (int b = 0; b < kGamepadButtonCount; ++b)
                SetButton(Slot(static_cast<GamepadButton>(b)), false);
            padAxes_.fill(0);
        }
        padConnected_ = e.down;
        break;
    case InputEventType::Axis: {
        const int axis = FindAxis(e.axis);
        if (axis < 0) {
            Log::Warning("Input: no axis named '{0}'", e.axis);
            break;
        }
        // Stays in force over later polls until another Axis event for this name changes it or
        // SetAxes resets it.
        axisStates_[axis].virtualValue = std::clamp(e.value, -1.0f, 1.0f);
        break;
    }
    case InputEventType::ScreenSize:
        screenSize_ = e.position;
        break;
    case InputEventType::Button: {
        const int button = FindButton(e.axis);
        if (button < 0) {
            Log::Warning("Input: no button named '{0}'", e.axis);
            break;
        }
        // Just notes the script's hold; the RefreshButtons call after this event turns it into a
        // held state and an edge.
        scriptHeld_[button] = e.down;
        break;
    }
    }
}

void InputSystem::RefreshButtons() {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const InputButton& b = buttons_[i];
        // Any one input is enough, so letting go of Space while Z is still down keeps "Fire" held
        // and gives no release edge.
        bool held = scriptHeld_[i] || AnyHeld(b.keys, b.gamepadButtons);
        for (int m : b.mouseButtons)
            held = held || held_[MouseSlot(m)];
        SetButton(ButtonSlot(static_cast<int>(i)), held);
    }
}

// The one place where edges are made, and only on a real change. A press and a release within one
// poll leave the slot up with both its down and its up bit set.
void InputSystem::SetButton(int slot, bool down) {
    if (held_[slot] == down)
        return; // key repeat, or a release already seen
    held_[slot] = down;
    if (down) {
        frameDown_.set(slot);
        stepDown_.set(slot);
    } else {
        frameUp_.set(slot);
        stepUp_.set(slot);
    }
}

// --- Fingers ---------------------------------------------------------------------------------

InputSystem::Finger* InputSystem::LiveFinger(std::int64_t source) {
    // Ended fingers may still be in the list with the same source number, waiting to be shown, so
    // `down` has to be tested too.
    for (Finger& f : fingers_)
        if (f.down && f.source == source)
            return &f;
    return nullptr;
}

// Gives the lowest free id: with 0 and 1 in use the next finger gets 2, but once the frames have
// seen 0 end, it gets 0. The loop ends because the list is finite.
int InputSystem::FreeFingerId() const {
    // Ids are those of the frame view: a finger whose end only a physics step has yet to see
    // no longer holds its id.
    for (int id = 0;; ++id) {
        const bool used = std::any_of(fingers_.begin(), fingers_.end(),
                                      [id](const Finger& f) { return f.id == id && !f.frameDone; });
        if (!used)
            return id;
    }
}

void InputSystem::FingerDown(std::int64_t source, glm::vec2 position) {
    // A second press from a source that is already down counts as a move, so a source has at most
    // one live finger.
    if (LiveFinger(source)) {
        FingerMove(source, position);
        return;
    }
    if (fingers_.size() >= kMaxFingers) {
        // No physics step has run for a while (time scale 0): forget the oldest finger that
        // the frames have finished with.
        auto oldest = std::find_if(fingers_.begin(), fingers_.end(),
                                   [](const Finger& f) { return f.frameDone; });
        // With no such finger to drop, the new one is ignored. A finger still pressed is not
        // dropped, since frameDone is set only after it has ended.
        if (oldest == fingers_.end())
            return;
        fingers_.erase(oldest);
    }
    Finger f;
    f.source = source;
    f.id = FreeFingerId();
    f.position = f.framePosition = f.stepPosition = position;
    fingers_.push_back(f);
}

void InputSystem::FingerMove(std::int64_t source, glm::vec2 position) {
    if (Finger* f = LiveFinger(source))
        f->position = position;
}

void InputSystem::FingerUp(std::int64_t source, glm::vec2 position, bool canceled) {
    Finger* f = LiveFinger(source);
    if (!f)
        return;
    // The finger stays in the list so that frames and steps can each report its end. With `down`
    // false, LiveFinger skips it, and a new press from the same source starts a separate finger.
    f->position = position;
    f->down = false;
    f->canceled = canceled;
    f->frameEnded = true;
    f->stepEnded = true;
}

void InputSystem::RemoveFinishedFingers() {
    // Both sides must have seen the end; removing it earlier would hide the last phase from the
    // slower one.
    std::erase_if(fingers_, [](const Finger& f) { return f.frameDone && f.stepDone; });
}

// Builds the frame's touches and moves each finger's frame state on, so it must run exactly once
// per poll; a second call would turn Began into Stationary.
void InputSystem::BuildFrameTouches() {
    frameTouches_.count = 0;
    for (Finger& f : fingers_) {
        if (f.frameDone)
            continue;
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        if (f.frameBegan) {
            // Even when it was lifted in the same poll: Began now, Ended next frame.
            f.frameBegan = false;
            t.phase = TouchPhase::Began;
        } else {
            t.deltaPosition = f.position - f.framePosition;
            if (f.frameEnded) {
                f.frameDone = true;
                t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            } else {
                t.phase =
                    t.deltaPosition != glm::vec2(0) ? TouchPhase::Moved : TouchPhase::Stationary;
            }
        }
        f.framePosition = f.position;
        const int limit = multiTouch_ ? kMaxTouches : 1;
        // The limit is tested last, so fingers that do not fit still advance and finish instead of
        // staying in the list.
        if (frameTouches_.count < limit)
            frameTouches_.touches[frameTouches_.count++] = t;
    }
}

// Unlike the frame version it leaves the fingers unchanged; SyncTransforms moves them on. It can
// therefore be repeated at each poll, and a finger stays Began until a step has seen it.
void InputSystem::BuildStepTouches() {
    stepTouches_.count = 0;
    const int limit = multiTouch_ ? kMaxTouches : 1;
    for (const Finger& f : fingers_) {
        if (f.stepDone)
            continue;
        if (stepTouches_.count >= limit)
            break;
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        if (f.stepBegan) {
            t.phase = TouchPhase::Began;
        } else {
            // Measured from where the last step left the finger, so movement over several frames
            // without a step adds up.
            t.deltaPosition = f.position - f.stepPosition;
            if (f.stepEnded)
                t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            else
                t.phase =
                    t.deltaPosition != glm::vec2(0) ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        stepTouches_.touches[stepTouches_.count++] = t;
    }
}

void InputSystem::UpdateAxes(float dt) {
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        const InputAxis& a = axes_[i];
        AxisState& s = axisStates_[i];
        const float target = KeysRaw(a);
        // Going from right at 0.6 to left with a sensitivity of 3 and a dt of 0.1, the value is
        // set to 0 and then moves to -0.3. Without snap it would still be 0.3.
        if (a.snap && target != 0 && s.smoothed != 0 && (target > 0) != (s.smoothed > 0))
            s.smoothed = 0;
        // A target of 0 means no keys or opposing keys, and both fall back at the gravity rate.
        const float rate = target != 0 ? a.sensitivity : a.gravity;
        s.smoothed = rate <= 0 ? target : MoveTowards(s.smoothed, target, rate * dt);
    }
}

// --- Factory ---------------------------------------------------------------------------------

InputSystem& CreateInputSystem(World& world, bool headless) {
    std::unique_ptr<IInputSource> source;
    if (!headless) {
        source = SdlInputSource::Create();
        if (!source)
            Log::Warning("Input: SDL input is unavailable; only scripted input works");
    }
    if (!source)
        source = std::make_unique<ScriptedInput>();
    auto system = std::make_unique<InputSystem>(world, std::move(source));
    // Taken before the pointer is handed to the world; moving a unique_ptr leaves the object where
    // it is, so the reference stays good.
    InputSystem& ref = *system;
    world.AddSystem(std::move(system));
    return ref;
}

InputSystem& CreateInputSystem(World& world, bool headless, const std::filesystem::path& dataRoot) {
    const std::filesystem::path file = dataRoot / "project" / "input.json";
    if (!std::filesystem::exists(file))
        return CreateInputSystem(world, headless);
    // Read in full before the system exists, so a bad file leaves the world without one.
    constexpr std::string_view shownAs = "project/input.json";
    const nlohmann::json json = input_json::LoadDocument(file, shownAs);
    std::vector<InputAxis> axes = InputAxis::Parse(json, shownAs);
    // Without a "buttons" field the built-in buttons apply, while an empty list means no named
    // buttons. InputButton::Parse alone returns an empty list in both cases, so the difference is
    // made here.
    std::vector<InputButton> buttons =
        json.contains("buttons") ? InputButton::Parse(json, shownAs) : InputButton::Defaults();
    InputSystem& system = CreateInputSystem(world, headless);
    system.SetAxes(std::move(axes));
    system.SetButtons(std::move(buttons));
    return system;
}

} // namespace engine
