#pragma once
// Draws the canvases onto the renderer's screen: each canvas's tree in hierarchy order (an
// object's graphics before its children), canvases by sorting order. Canvas groups fade their
// subtree, masks clip theirs to the mask's screen bounds, and graphics whose material compares
// the stencil are composed against the nearest mask's shape: drawn offscreen, their alpha cut by
// the mask's alpha (kept where it is, or removed where it is for a cut-out), then put on screen.
// Those compositions are cached per graphic until its mesh or its mask's mesh changes.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/ui/RectPlacement.h"
#include "platform/ui/UiMesh.h"

namespace qz {

class Canvas;
class Engine;
class GameObject;
class Graphic;
class Renderer;

class UiPainter {
public:
    explicit UiPainter(Renderer& renderer);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // One frame's drawing: BeginFrame, then Draw for the canvases behind the world, the world's
    // sprites, Draw for the canvases over it, then EndFrame (which frees what no canvas drew).
    void BeginFrame();
    // Lays out what changed, then draws the canvases with `behindWorld` as given; with `within`,
    // only inside those screen rectangles (none: nothing), each drawn in turn.
    void Draw(Engine& engine, bool behindWorld, const std::vector<SDL_Rect>* within = nullptr);
    void EndFrame();

    // Compositions made since the start (tests check the cache holds for still frames).
    uint64_t compositions() const { return compositions_; }

private:
    struct MaskFrame {
        const Graphic* graphic; // the mask's shape; null: a rectangle-only mask
        RectPlacement placement;
        glm::mat3 toScreen;
        bool hadClip; // the clip in force outside the mask
        SDL_Rect clipBefore;
    };
    struct State {
        float alpha = 1.0f;
        bool hasClip = false;
        SDL_Rect clip{0, 0, 0, 0};
        int mask = -1; // index into masks_ of the nearest mask above
    };
    struct Cached {
        uint64_t key = 0;
        SDL_Texture* texture = nullptr;
        SDL_Rect region{0, 0, 0, 0};
        bool used = false;
    };

    void Visit(GameObject& object, const RectPlacement& parent, const glm::mat3& canvasToScreen, State state);
    void DrawGraphic(const Graphic& g, const RectPlacement& rect, const glm::mat3& toScreen,
                     const State& state, float scaleFactor);
    // Adds the mesh to the batch of graphics drawn in one call: those that follow one another
    // with the same texture, clip and opacity.
    void DrawMesh(const UiMesh& mesh, bool hasClip, const SDL_Rect& clip);
    void FlushBatch();
    void DrawComposed(const Graphic& g, const UiMesh& mesh, const MaskFrame& mask, bool keepInside,
                      bool hasClip, const SDL_Rect& clip, float scaleFactor);
    std::vector<uint32_t> RenderOffscreen(SDL_Texture* target, const UiMesh& mesh, const SDL_Rect& region);
    bool EnsureScratch();

    Renderer& renderer_;
    std::vector<MaskFrame> masks_;
    UiMesh mesh_; // reused between graphics
    struct Batch {
        SDL_Texture* texture = nullptr;
        bool hasClip = false;
        SDL_Rect clip{};
        bool opaque = false;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    Batch batch_;
    SDL_Texture* scratchA_ = nullptr;
    SDL_Texture* scratchB_ = nullptr;
    std::unordered_map<const Graphic*, Cached> cache_;
    uint64_t compositions_ = 0;
};

} // namespace qz
