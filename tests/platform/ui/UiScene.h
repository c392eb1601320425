#pragma once
// A real engine with the headless renderer, the render and UI systems and one canvas, for UI tests
// that lay out, hit-test and read drawn pixels back. Canvas units equal screen pixels here (scale
// 1); a canvas point (x, y) is drawn at screen pixel (x, 1920 - y).

#include <memory>

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/render/Camera2D.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Log.h"
#include "platform/ui/CreateRect.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace qz::test {

struct UiScene {
    UiScene() {
        Log::SetEcho(false);
        Input::Get().Reset();
        // A black background for pixel checks.
        engine.CreateObject("Main Camera").AddComponent<Camera2D>().background = {0, 0, 0, 1};
    }
    ~UiScene() { Input::Get().Reset(); }

    Engine engine;
    std::unique_ptr<Renderer> renderer = Renderer::CreateHeadless();
    RenderSystem render{engine, *renderer};
    UiSystem ui{engine};
    GameObject& canvas = ui::CreateCanvas(engine, "Canvas");

    void Frame() { engine.RunFrame(1.0f / 60.0f, false); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    void Draw() { render.Render(); }

    // A UI object under `parent` (the canvas when null) with a flat image of `color`.
    GameObject& Box(const std::string& name, const ui::RectSpec& def, glm::vec4 color = glm::vec4(1.0f),
                    GameObject* parent = nullptr) {
        GameObject& o = ui::CreateRect(engine, parent ? parent : &canvas, name, def);
        o.AddComponent<Image>().color = color;
        return o;
    }

    // Drawn colour at a canvas point.
    SDL_Color At(float x, float y) { return renderer->ReadPixel(int(x), int(1920.0f - y)); }

    // Pointer in Input's screen pixels (y down), as a backend writes it, then one frame.
    void PointerAt(bool held, glm::vec2 canvasPoint) {
        Input::Get().BeginFrame();
        Input::Get().SetPointer(held, {canvasPoint.x, 1920.0f - canvasPoint.y});
        Frame();
    }
    void Tap(glm::vec2 canvasPoint) {
        PointerAt(true, canvasPoint);
        PointerAt(false, canvasPoint);
    }
};

inline bool Near(SDL_Color c, int r, int g, int b, int tolerance = 8) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

} // namespace qz::test
