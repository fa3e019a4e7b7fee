#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputSource.h"
#include "engine/input/Key.h"

struct _SDL_GameController;

namespace engine {

// Keys from SDL scancodes; Key::None for keys the game does not know. The Android back key
// reads as Escape.
Key KeyFromScancode(int scancode);

// Input from the SDL event queue: keyboard, mouse, touch screens and game controllers (added
// and removed while running; the first one connected is the active pad). This is the one
// reader of the SDL event queue; others watch it with SDL_AddEventWatch. A quit request ends
// the world's loop; window events other than a size change are left alone.
class SdlInputSource final : public IInputSource {
public:
    // Null (with the reason logged) when SDL's event or controller subsystem cannot start.
    static std::unique_ptr<SdlInputSource> Create();
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    // Where the game's screen sits in the window. Without a mapping positions are window pixels
    // (y down) and the screen is the whole window; the renderer's mapping gives play-area pixels
    // from the bottom left, the cameras' convention, and the letterboxed play area's size.
    struct ScreenMapping {
        std::function<glm::vec2(glm::vec2 windowPoint)> windowToScreen;
        std::function<glm::vec2()> screenSize;
    };
    void SetScreenMapping(ScreenMapping mapping) { mapping_ = std::move(mapping); }

    void Poll(World& world, std::vector<InputEvent>& out) override;
    void Rumble(float low, float high, int milliseconds) override;

private:
    struct Pad {
        _SDL_GameController* controller;
        std::int32_t instanceId;
    };

    SdlInputSource() = default;
    void AddPad(int deviceIndex, std::vector<InputEvent>& out);
    void RemovePad(std::int32_t instanceId, std::vector<InputEvent>& out);
    bool IsActivePad(std::int32_t instanceId) const;
    void NoteWindow(std::uint32_t windowId);
    void ReportScreenSize(std::vector<InputEvent>& out);
    void MouseAt(glm::vec2 position, std::vector<InputEvent>& out);
    glm::vec2 ToScreen(glm::vec2 windowPoint) const;

    std::vector<Pad> pads_;
    std::uint32_t windowId_ = 0;
    ScreenMapping mapping_;
    glm::vec2 window_{0, 0};
    glm::vec2 screen_{0, 0};
    glm::vec2 mouse_{-1, -1};
};

} // namespace engine
