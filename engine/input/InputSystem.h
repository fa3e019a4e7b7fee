#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/WorldSystem.h"
#include "engine/input/InputAxis.h"
#include "engine/input/InputButton.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSource.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

class ScriptedInput;
class World;

// The input state of one world, fed by one source at the start of every frame.
//
// Presses are latched twice: a key, button or finger that went down since the last poll is
// "down" for the whole of the next frame (Update, LateUpdate) and, separately, for the whole of
// the first physics step that follows it, however many frames pass before that step. Queries
// answer for the context they are made in (inside a physics step or not), so a tap between two
// frames is seen exactly once by FixedUpdate and once by Update.
class InputSystem final : public WorldSystem {
public:
    static constexpr int kMaxTouches = 10;

    InputSystem(World& world, std::unique_ptr<IInputSource> source);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The input system of `world` (null when it has none); used by the Input facade.
    static InputSystem* For(const World* world);

    World& world() const { return world_; }
    IInputSource& source() const { return *source_; }
    void SetSource(std::unique_ptr<IInputSource> source);
    // The source as a script, when it is one.
    ScriptedInput* scripted() const;

    // Axis definitions (the defaults until replaced).
    void SetAxes(std::vector<InputAxis> axes);
    const std::vector<InputAxis>& axes() const { return axes_; }
    // -1 when no axis has that name; the index stays valid until SetAxes.
    int FindAxis(std::string_view name) const;
    // Named button definitions (the defaults until replaced); at most kMaxButtons are kept.
    void SetButtons(std::vector<InputButton> buttons);
    const std::vector<InputButton>& buttons() const { return buttons_; }
    // -1 when no button has that name; the index stays valid until SetButtons.
    int FindButton(std::string_view name) const;
    // Changes at every SetAxes and SetButtons: holders of indexes know when to look again.
    std::uint32_t bindingsVersion() const { return bindingsVersion_; }

    // --- Queries --------------------------------------------------------------------------
    bool GetKey(Key key) const { return held_[Slot(key)]; }
    bool GetKeyDown(Key key) const { return Down(Slot(key)); }
    bool GetKeyUp(Key key) const { return Up(Slot(key)); }
    bool anyKey() const;
    bool anyKeyDown() const;

    // Smoothed for keys (sensitivity/gravity), dead zone applied to sticks; in [-1, 1].
    // An unknown axis reads 0.
    float GetAxis(std::string_view name) const { return GetAxis(FindAxis(name)); }
    float GetAxis(int axis) const;
    // Without smoothing: -1, 0 or 1 from keys, else the stick past its dead zone.
    float GetAxisRaw(std::string_view name) const { return GetAxisRaw(FindAxis(name)); }
    float GetAxisRaw(int axis) const;

    // 1 when a key or gamepad button of the axis's positive side went down since the last
    // frame, -1 for the negative side (checked second), else 0: catches a tap shorter than a
    // frame, which the axis's value misses. An unknown axis reads 0.
    int GetAxisPressDirection(int axis) const;

    // Named buttons latch like keys: down on the first frame (and step) any of their devices
    // pressed them while none held them before. An unknown button reads as not held; code on
    // a hot path keeps the index of FindButton.
    bool GetButton(std::string_view name) const { return GetButton(FindButton(name)); }
    bool GetButtonDown(std::string_view name) const { return GetButtonDown(FindButton(name)); }
    bool GetButtonUp(std::string_view name) const { return GetButtonUp(FindButton(name)); }
    bool GetButton(int button) const;
    bool GetButtonDown(int button) const;
    bool GetButtonUp(int button) const;

    // Screen pixels, y down.
    glm::vec2 mousePosition() const { return mousePosition_; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    int touchCount() const;
    // Index in [0, touchCount()); out of range gives a default touch.
    Touch GetTouch(int index) const;
    // Off: only the first finger is reported.
    bool multiTouchEnabled() const { return multiTouch_; }
    void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }
    // The left mouse button held down acts as a finger (the lowest free id, 0 when alone).
    bool mouseDragsAsTouch() const { return mouseAsTouch_; }
    void SetMouseDragsAsTouch(bool enabled) { mouseAsTouch_ = enabled; }

    // Escape, or the gamepad's B or Back button.
    bool GetBackKeyDown() const;

    bool gamepadConnected() const { return padConnected_; }
    bool GetGamepadButton(GamepadButton b) const { return held_[Slot(b)]; }
    bool GetGamepadButtonDown(GamepadButton b) const { return Down(Slot(b)); }
    bool GetGamepadButtonUp(GamepadButton b) const { return Up(Slot(b)); }
    float GetGamepadAxis(GamepadAxis axis) const;

    void Rumble(float low, float high, int milliseconds);

    // Window size in pixels as the source last reported it.
    glm::vec2 screenSize() const { return screenSize_; }

    // The events of the latest poll, in order (for recording).
    const std::vector<InputEvent>& lastEvents() const { return events_; }

    // --- WorldSystem ----------------------------------------------------------------------
    void PollInput(World& world) override;
    // After each step's FixedUpdate: the step has seen its presses.
    void SyncTransforms(World& world) override;

private:
    static constexpr int kMouseBase = kKeyCount;
    static constexpr int kPadBase = kMouseBase + kMouseButtonCount;
    static constexpr int kButtonBase = kPadBase + kGamepadButtonCount;
    static constexpr int kSlotCount = kButtonBase + InputButton::kMaxButtons;
    using Bits = std::bitset<kSlotCount>;

    static constexpr int Slot(Key k) { return static_cast<int>(k); }
    static constexpr int Slot(GamepadButton b) { return kPadBase + static_cast<int>(b); }
    static int MouseSlot(int button) { return kMouseBase + button; }
    static int ButtonSlot(int button) { return kButtonBase + button; }
    bool IsButton(int button) const {
        return button >= 0 && button < static_cast<int>(buttons_.size());
    }

    struct Finger {
        std::int64_t source = 0;
        int id = 0;
        glm::vec2 position{0, 0};
        glm::vec2 framePosition{0, 0}; // where the previous frame saw it
        glm::vec2 stepPosition{0, 0};  // where the previous step saw it
        bool down = true;
        bool canceled = false;
        bool frameBegan = true, frameEnded = false, frameDone = false;
        bool stepBegan = true, stepEnded = false, stepDone = false;
    };
    struct TouchView {
        std::array<Touch, kMaxTouches> touches{};
        int count = 0;
    };
    struct AxisState {
        float smoothed = 0;
        float virtualValue = 0;
    };

    bool Down(int slot) const;
    bool Up(int slot) const;
    bool InStep() const;
    // The step view a query inside a physics step reads: the committed one for the rest of
    // the step that committed it, else the one prepared for the coming step.
    bool InCommittedStep() const;
    const TouchView& CurrentTouches() const;

    void Apply(const InputEvent& e);
    void SetButton(int slot, bool down);
    // Named buttons follow the devices mapped to them (after every event).
    void RefreshButtons();
    void FingerDown(std::int64_t source, glm::vec2 position);
    void FingerMove(std::int64_t source, glm::vec2 position);
    void FingerUp(std::int64_t source, glm::vec2 position, bool canceled);
    Finger* LiveFinger(std::int64_t source);
    int FreeFingerId() const;
    void RemoveFinishedFingers();
    void BuildFrameTouches();
    void BuildStepTouches();
    void UpdateAxes(float dt);
    bool AnyHeld(const std::vector<Key>& keys, const std::vector<GamepadButton>& pad) const;
    bool AnyDown(const std::vector<Key>& keys, const std::vector<GamepadButton>& pad) const;
    float KeysRaw(const InputAxis& axis) const;
    float StickValue(const InputAxis& axis) const;

    World& world_;
    std::unique_ptr<IInputSource> source_;
    std::vector<InputEvent> events_;

    Bits held_;
    Bits frameDown_, frameUp_;
    Bits stepDown_, stepUp_;           // pending for the coming step
    Bits committedDown_, committedUp_; // what the step at committedTime_ saw
    double committedTime_ = -1;

    glm::vec2 mousePosition_{0, 0};
    glm::vec2 screenSize_{0, 0};
    std::vector<Finger> fingers_;
    TouchView frameTouches_, stepTouches_, committedTouches_;
    bool multiTouch_ = true;
    bool mouseAsTouch_ = true;

    bool padConnected_ = false;
    std::array<float, kGamepadAxisCount> padAxes_{};

    std::vector<InputAxis> axes_;
    std::vector<AxisState> axisStates_;
    std::vector<InputButton> buttons_;
    std::uint32_t bindingsVersion_ = 0;
    // Held by a script (the Button event), per named button.
    std::bitset<InputButton::kMaxButtons> scriptHeld_;
};

// The input service for the program: SDL events on the desktop, an empty script (fed by bots,
// tests and replays) headless or when SDL cannot start. Added to `world` and returned. The axes
// and buttons are the defaults (InputAxis::Defaults, InputButton::Defaults).
InputSystem& CreateInputSystem(World& world, bool headless);
// The same with the axes and buttons of <dataRoot>/project/input.json when that file exists (a
// file without "buttons" keeps the default buttons); a bad file throws DataError naming it and
// the JSON path.
InputSystem& CreateInputSystem(World& world, bool headless, const std::filesystem::path& dataRoot);

} // namespace engine
