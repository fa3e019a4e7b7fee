#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vexa {

// A window that can be opened: its template and the name it is opened by.
struct WindowDesc {
    ENGINE_RECORD(WindowDesc)
public:
    engine::Ref<engine::GameObject> WindowPrefab;
    std::string name;
};

// The open windows by name. Entries enumerate in slot order: a new entry takes the slot freed
// most recently, else a new slot at the end (the back key closes the last slot).
class OpenedWindowTable {
public:
    struct Entry {
        std::string name;
        engine::Ref<engine::GameObject> window;
    };

    // Replaces the window of an open name in place.
    void Set(std::string_view name, engine::GameObject* window);
    bool Remove(std::string_view name);
    // Whether the name has an entry (the window itself may be gone with its scene).
    bool Contains(std::string_view name) const { return Slot(name).has_value(); }
    engine::GameObject* Find(std::string_view name) const;
    std::size_t size() const;
    // Open entries in slot order.
    std::vector<const Entry*> Entries() const;

private:
    std::optional<std::size_t> Slot(std::string_view name) const;

    std::vector<std::optional<Entry>> slots_;
    std::vector<std::size_t> freeSlots_; // the most recently freed last
};

// Every screen of the front end is a window: a template instantiated by name and destroyed
// when closed. Lives on the game manager's object. It also answers the back key (read every
// frame) and shows short tips.
//
// JSON fields: "Windows" (each {"name", "WindowPrefab"}), "tipComponent",
// "notEnoughCoinsTips".
class WindowManager : public engine::Behaviour {
    ENGINE_OBJECT(WindowManager)
public:
    // The names the back key knows.
    static constexpr std::string_view kMainUI = "MainUI";
    static constexpr std::string_view kInLevelUI = "InLevelUI";
    static constexpr std::string_view kPausePage = "PausePage";
    // The intro's scene, where the back key does nothing.
    static constexpr std::string_view kIntroScene = "IntroMaster";

    // The game manager's window manager, or null.
    static WindowManager* Current();

    std::vector<WindowDesc> Windows;
    OpenedWindowTable OpenedWindows;
    // The tip pop-up's template (its first text shows the tip).
    engine::Ref<engine::GameObject> tipComponent;
    std::string notEnoughCoinsTips;

    // Instantiates every descriptor named `name`; the last copy becomes the window (an older
    // window of the name stays on screen, forgotten). Null, logged, when no descriptor has it.
    engine::GameObject* OpenWindow(std::string_view name);
    // Destroys and forgets the window; nothing when it is not open.
    void CloseWindow(std::string_view name);
    // The live window of that name, or null.
    engine::GameObject* FindWindow(std::string_view name) const;

    // Replaces the tip on screen by a new one showing `tip`; nothing without a tip template.
    void ShowTip(std::string_view tip);
    // The tip on screen, or null.
    engine::GameObject* currentTip() const { return tipObj_.get(); }

    // What the back key does: nothing in the intro or during the tutorial; with several windows
    // open, close the one in the last slot (showing "MainUI" again when it is in the slot
    // before); otherwise, in a level, open the pause page.
    void ClickBack();

private:
    void Update() override;
    bool BackKeyIgnored() const;

    engine::Ref<engine::GameObject> tipObj_;
};

} // namespace Vexa
