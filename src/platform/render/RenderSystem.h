#pragma once
// The drawing phase of the frame: clears to the main camera's background, draws the canvases
// behind the world where the world's opaque sprites leave them showing, the world's sprite
// renderers through the camera (by sorting order, then texture), then the UI canvases on top,
// and ends the renderer's frame (screenshot, present).

#include <string>
#include <vector>

#include "platform/render/OpaqueCover.h"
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
    // Sorts the world's sprites into batches (one call each) and notes the opaque ones' quads.
    void PrepareSprites(const OrthoView& view);
    void DrawPreparedSprites();

    Engine& engine_;
    Renderer& renderer_;
    UiPainter ui_;
    struct Entry {
        SpriteRenderer* sprite;
        SDL_Texture* texture;
        const std::string* key; // Textures::TextureKey of its picture
    };
    struct Batch {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    // Kept between frames so their memory is reused; the first batchCount_ batches are this frame's.
    std::vector<Entry> sprites_;
    std::vector<Batch> batches_;
    size_t batchCount_ = 0;
    OpaqueCover cover_;
};

} // namespace qz
