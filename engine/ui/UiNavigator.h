#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/NavigationSearch.h"
#include "engine/ui/UiNavigationSettings.h"

namespace engine {
class InputSystem;
class World;
} // namespace engine

namespace engine::ui {

class Button;
class Canvas;

// Keyboard and gamepad use of the buttons on screen. The buttons in reach (the scope) are the
// live, interactable, navigable buttons of the topmost canvas that has any, in the event
// system's order (so a window over a level, or over another window, takes the keys).
//
// Input (named in data/project/input.json): the "UiHorizontal" and "UiVertical" axes (arrows,
// d-pad, left stick past `stickThreshold`) move the focus to the nearest button that way and
// repeat while held (`repeatDelay`, then every `repeatInterval`, on unscaled time); at the
// last button in a direction the focus stays. "FocusNext" (Tab) and "FocusPrevious" (Shift+Tab)
// step through the buttons in reading order and wrap around. "Submit" (Return, keypad Enter,
// pad A) presses the focused button through the event system, as a click would.
//
// The first of these inputs only shows the focus: on the button the scope last had, else the
// one marked "defaultFocus", else the top-left one. A mouse or finger press hides it again until
// the next key; a button pressed that way becomes its canvas's focus. Each canvas remembers its
// focus, so closing a window returns the focus to the button it had below; a focused button
// that goes away or is switched off hands the focus to the remaining button nearest to where it
// was. A focused button inside a scroll view is scrolled into view. While the focus shows, the
// button takes its highlighted tint and the ring (FocusRing) frames it.
//
// Added with the event system (EventSystem::Install), after it, so it sees the frame's
// layout. Settings come from the data store's asset ui/navigation when the world has one.
class UiNavigator final : public WorldSystem {
public:
    explicit UiNavigator(World& world);
    ~UiNavigator() override;
    UiNavigator(const UiNavigator&) = delete;
    UiNavigator& operator=(const UiNavigator&) = delete;

    // Creates the navigator for `world` (added to it) unless it has one.
    static UiNavigator& Install(World& world);
    // The navigator of `world`, or of the current world; null when there is none.
    static UiNavigator* For(const World* world);
    static UiNavigator* current();
    World& world() const { return world_; }

    // The focused button of the scope, shown or not; null without a scope or before any input.
    Button* focused() const;
    // Whether the focus is shown (after a key, until a pointer press).
    bool focusShown() const { return shown_; }
    // The root canvas whose buttons are in reach, as of the latest look; null for none.
    Canvas* scope() const;
    const FocusRing& ring() const { return ring_; }

    // What the inputs do, for bots and tools; each first looks at the screen as it is now.
    // False when nothing happened (no scope, nothing that way).
    bool Move(NavDirection direction);
    bool Step(bool forward);
    bool Submit();
    // Focuses `button` (shown) when it is in reach.
    bool Focus(Button* button);

    const UiNavigationSettings& settings() const;
    // Replaces the settings (null: those from the data, else the built-in ones).
    void SetSettings(const UiNavigationSettings* settings) { override_ = settings; }

    // WorldSystem
    void PollInput(World& world) override;

private:
    // One canvas's remembered focus.
    struct Memory {
        Ref<Canvas> canvas;
        Ref<Button> button;
        glm::vec2 lastCenter{0.0f};
        bool hasCenter = false;
    };
    enum class Intent { None, Move, Next, Previous, Submit };

    void ResolveBindings(const InputSystem& input);
    Intent ReadIntent(const InputSystem& input, NavDirection& direction);
    bool ReadDirection(const InputSystem& input, NavDirection& direction) const;
    bool PressedDirection(const InputSystem& input, NavDirection& direction) const;
    bool PointerPressed(const InputSystem& input) const;

    // Finds the scope and its buttons; false when no canvas has any. Within the input poll the
    // event system's canvases of the frame serve, elsewhere they are collected afresh.
    bool Look(bool inPoll = false);
    // A button pressed with the mouse or a finger becomes its canvas's focus (not shown).
    void RememberPointerPresses(const InputSystem& input);
    Memory& MemoryFor(Canvas& canvas);
    // The index of the scope's focused button after a look, fixing it up when it went away.
    int CurrentIndex();
    int DefaultIndex();
    void SetFocusIndex(int index);
    void Apply(Intent intent, NavDirection direction);
    void ScrollIntoView(Button& button) const;
    void UpdateVisuals();
    void SetFocusedFlag(Button* button);
    void LoadDataSettings();

    World& world_;
    FocusRing ring_;
    UiNavigationSettings builtIn_;
    const UiNavigationSettings* override_ = nullptr;
    const UiNavigationSettings* data_ = nullptr;
    bool dataLooked_ = false;

    // Indexes of the named axes and buttons, as of bindingsVersion_.
    std::uint32_t bindingsVersion_ = ~0u;
    int horizontal_ = -1, vertical_ = -1;
    int submit_ = -1, next_ = -1, previous_ = -1;

    // The held direction and when it next repeats.
    bool holding_ = false;
    NavDirection held_ = NavDirection::Up;
    double nextRepeat_ = 0.0;

    bool shown_ = false;
    Ref<Canvas> scope_;
    Ref<Button> flagged_;
    std::vector<Memory> memories_;
    // The scope's buttons and their screen rectangles, refilled by every look.
    std::vector<Button*> buttons_;
    std::vector<Rect> rects_;
    std::vector<Button*> scratch_;
    std::vector<Canvas*> roots_;
    std::vector<int> order_;
    float scopeScale_ = 1.0f;
};

} // namespace engine::ui
