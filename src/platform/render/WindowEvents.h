#pragma once
// The window's event pump, the first part of the frame's event phase: the left mouse button or a
// finger becomes the primary pointer (in screen pixels), focus and minimise become the engine's
// focus and pause notifications, closing the window asks the loop to stop, F12 saves a
// screenshot into the working folder, and every key event goes to the listeners (the keyboard
// tilt hooks in here).

#include <functional>
#include <vector>

#include <SDL.h>

#include "platform/render/Renderer.h"
#include "platform/runtime/Engine.h"

namespace qz {

class WindowEvents : public FrameSystem {
public:
    using KeyListener = std::function<void(const SDL_KeyboardEvent&)>;

    // Joins the engine's frame; add it before the UiSystem so the UI sees this frame's pointer.
    WindowEvents(Engine& engine, Renderer& renderer);
    ~WindowEvents() override;
    WindowEvents(const WindowEvents&) = delete;
    WindowEvents& operator=(const WindowEvents&) = delete;

    void PollEvents() override;
    // Handles one event as PollEvents does (tests feed events through it).
    void Handle(const SDL_Event& event);

    // Returns an id for RemoveKeyListener.
    int AddKeyListener(KeyListener listener);
    void RemoveKeyListener(int id);

    bool quitRequested() const { return quit_; }

private:
    Engine& engine_;
    Renderer& renderer_;
    std::vector<std::pair<int, KeyListener>> keyListeners_;
    int nextListenerId_ = 1;
    bool quit_ = false;
    bool minimized_ = false;
    SDL_FingerID finger_ = -1; // the finger that is the primary pointer, -1 for none
};

} // namespace qz
