/*
 * Opens the program's SDL window and turns its close request into one callback. Open starts SDL's
 * video subsystem and creates the window; the constructor then hooks Watch into SDL's events, and
 * the destructor undoes these steps in reverse.
 */
#include "engine/render/sdl/SdlWindow.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title, glm::ivec2 size,
                                           std::function<void()> onQuit, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!window) {
        // Copied before SDL_QuitSubSystem, which could replace SDL's error text.
        if (error)
            *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, 90, 160);
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, std::move(onQuit)));
}

SdlWindow::SdlWindow(SDL_Window* window, std::function<void()> onQuit)
    : window_(window), onQuit_(std::move(onQuit)) {
    SDL_AddEventWatch(&SdlWindow::Watch, this);
}

SdlWindow::~SdlWindow() {
    // SDL matches the callback and `this` together. The watch goes first, so no event can reach a
    // half-destroyed object.
    SDL_DelEventWatch(&SdlWindow::Watch, this);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 SdlWindow::logicalSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void SdlWindow::PumpEvents() {
    SDL_PumpEvents();
}

int SdlWindow::Watch(void* self, SDL_Event* event) {
    auto* window = static_cast<SdlWindow*>(self);
    const bool closed = event->type == SDL_WINDOWEVENT &&
                        event->window.event == SDL_WINDOWEVENT_CLOSE &&
                        event->window.windowID == SDL_GetWindowID(window->window_);
    // Closing the last window makes SDL send both a close event and SDL_QUIT, so `onQuit_` must
    // tolerate a second call.
    if ((event->type == SDL_QUIT || closed) && window->onQuit_)
        window->onQuit_();
    return 0;
}

} // namespace engine
