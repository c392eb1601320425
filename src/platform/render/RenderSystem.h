#pragma once
// The drawing phase of the frame: clears to the main camera's background, draws the world's
// sprite renderers through the camera (by sorting order, then texture), then the UI
// canvases on top, and ends the renderer's frame (screenshot, present).

#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/UiPainter.h"

namespace qz {

class SpriteRenderer;
struct OrthoView;

class RenderSystem : public FrameSystem {
public:
    // Joins the engine's frame; leaves it when destroyed (if the engine still exists).
    RenderSystem(Engine& engine, Renderer& renderer);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void Render() override;
    void OnSceneUnloaded() override;
    // The world's sprites alone, through `view`, into the frame begun (the benchmarks time it).
    void DrawSprites(const OrthoView& view);

    // Draws the current state now and saves it (a headless run's screenshot).
    bool Screenshot(const std::string& path);

    Renderer& renderer() { return renderer_; }
    UiPainter& ui() { return ui_; }

private:
    Engine& engine_;
    Renderer& renderer_;
    UiPainter ui_;
    struct Entry {
        SpriteRenderer* sprite;
        SDL_Texture* texture;
        const std::string* key; // Textures::TextureKey of its picture
    };
    // Kept between frames so their memory is reused.
    std::vector<Entry> sprites_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace qz
