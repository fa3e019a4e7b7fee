#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

// The desktop window: resizable, high-DPI aware, titled. It watches SDL's event queue (without
// taking events from it: the input service reads them) for the quit request, so the close
// button stops the program.
class SdlWindow {
public:
    // Null when SDL has no display to open a window on; `error` says why.
    static std::unique_ptr<SdlWindow> Open(const std::string& title, glm::ivec2 size,
                                           std::function<void()> onQuit, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    // In logical pixels (what SDL reports mouse positions in).
    glm::ivec2 logicalSize() const;
    // Lets SDL deliver the window system's events (the quit watch sees them as they arrive).
    void PumpEvents();

private:
    SdlWindow(SDL_Window* window, std::function<void()> onQuit);
    static int Watch(void* self, SDL_Event* event);

    SDL_Window* window_;
    std::function<void()> onQuit_;
};

} // namespace engine
