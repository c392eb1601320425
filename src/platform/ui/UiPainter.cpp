#include "platform/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Geometry.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Mask.h"

namespace qz {
namespace {

// Canvas units (y up, origin bottom-left) to screen pixels (y down).
glm::mat3 CanvasToScreen(const Canvas& c) {
    float s = c.scaleFactor();
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(s, 0.0f, 0.0f);
    m[1] = glm::vec3(0.0f, -s, 0.0f);
    m[2] = glm::vec3(0.0f, c.screenSize().y, 1.0f);
    return m;
}

SDL_Rect ScreenBounds(const RectPlacement& p, const glm::mat3& canvasToScreen) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (glm::vec2 c : p.Corners()) {
        glm::vec2 s = glm::vec2(canvasToScreen * glm::vec3(c, 1.0f));
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    int x0 = int(std::floor(lo.x + 0.001f)), y0 = int(std::floor(lo.y + 0.001f));
    int x1 = int(std::ceil(hi.x - 0.001f)), y1 = int(std::ceil(hi.y - 0.001f));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect MeshBounds(const UiMesh& mesh) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const SDL_Vertex& v : mesh.vertices) {
        lo = glm::min(lo, glm::vec2(v.position.x, v.position.y));
        hi = glm::max(hi, glm::vec2(v.position.x, v.position.y));
    }
    int x0 = int(std::floor(lo.x)), y0 = int(std::floor(lo.y));
    int x1 = int(std::ceil(hi.x)), y1 = int(std::ceil(hi.y));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
    return out;
}

// FNV-1a over the bytes that decide what a composition looks like.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T> void Value(const T& v) { Bytes(&v, sizeof v); }
    void Mesh(const UiMesh& m) {
        Value(m.texture);
        if (!m.vertices.empty()) Bytes(m.vertices.data(), m.vertices.size() * sizeof(SDL_Vertex));
        if (!m.indices.empty()) Bytes(m.indices.data(), m.indices.size() * sizeof(int));
    }
};

} // namespace

UiPainter::UiPainter(Renderer& renderer) : renderer_(renderer) {}

UiPainter::~UiPainter() {
    for (auto& [g, c] : cache_)
        if (c.texture) SDL_DestroyTexture(c.texture);
    if (scratchA_) SDL_DestroyTexture(scratchA_);
    if (scratchB_) SDL_DestroyTexture(scratchB_);
}

void UiPainter::BeginFrame() {
    for (auto& [g, c] : cache_)
        c.used = false;
}

void UiPainter::Draw(Engine& engine, bool behindWorld, const std::vector<SDL_Rect>* within) {
    LayoutRebuilder::RebuildIfDirty(engine);
    SDL_SetRenderDrawBlendMode(renderer_.sdl(), SDL_BLENDMODE_BLEND);
    const SDL_Rect screen{0, 0, Renderer::kWidth, Renderer::kHeight};
    // The whole screen is drawn unclipped, as without rectangles.
    const bool whole = !within || (within->size() == 1 && SDL_RectEquals(&within->front(), &screen));
    for (Canvas* canvas : Canvas::Sorted(engine)) {
        if (canvas->behindWorld != behindWorld) continue;
        RectTransform* root = canvas->rectTransform();
        if (!root) continue;
        if (whole) {
            masks_.clear();
            Visit(canvas->gameObject(), root->Placement(), CanvasToScreen(*canvas), State{});
            continue;
        }
        for (const SDL_Rect& rect : *within) {
            State clipped;
            clipped.hasClip = true;
            clipped.clip = rect;
            masks_.clear();
            Visit(canvas->gameObject(), root->Placement(), CanvasToScreen(*canvas), clipped);
        }
    }
    FlushBatch();
    SDL_RenderSetClipRect(renderer_.sdl(), nullptr);
}

void UiPainter::EndFrame() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (!it->second.used) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

void UiPainter::Visit(GameObject& object, const RectPlacement& parent, const glm::mat3& canvasToScreen,
                      State state) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    RectTransform* rt = object.GetComponent<RectTransform>();
    if (!rt) return; // not part of the UI tree
    RectPlacement placement = object.parent() ? rt->PlaceIn(parent) : parent;

    if (const CanvasGroup* g = object.GetComponent<CanvasGroup>(); g && g->enabled())
        state.alpha = g->ignoreParentGroups ? g->alpha : state.alpha * g->alpha;
    if (state.alpha <= 0.0f) return; // fully faded: nothing below shows

    const Canvas* canvas = rt->GetCanvas();
    float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const Mask* mask = object.GetComponent<Mask>();
    if (mask && !mask->enabled()) mask = nullptr;
    const Graphic* maskGraphic = nullptr;

    const auto& comps = object.components();
    for (size_t i = 0; i < comps.size(); ++i) {
        auto* g = dynamic_cast<const Graphic*>(comps[i].get());
        if (!g || !g->ActiveAndEnabled()) continue;
        if (mask && !maskGraphic) {
            maskGraphic = g;
            if (!mask->showMaskGraphic) continue;
        }
        DrawGraphic(*g, placement, canvasToScreen, state, scale);
    }

    size_t maskDepth = masks_.size();
    if (mask) {
        masks_.push_back({maskGraphic, placement, canvasToScreen, state.hasClip, state.clip});
        SDL_Rect bounds = ScreenBounds(placement, canvasToScreen);
        state.clip = state.hasClip ? Intersect(state.clip, bounds) : bounds;
        state.hasClip = true;
        state.mask = int(masks_.size()) - 1;
    }
    for (size_t i = 0; i < object.children().size(); ++i)
        Visit(*object.children()[i], placement, canvasToScreen, state);
    masks_.resize(maskDepth);
}

void UiPainter::DrawGraphic(const Graphic& g, const RectPlacement& rect, const glm::mat3& toScreen,
                            const State& state, float scaleFactor) {
    mesh_.Clear();
    mesh_.localToScreen = toScreen * rect.toCanvas;
    MeshContext ctx{&renderer_.textures(), renderer_.sdl(), scaleFactor};
    g.FillMesh(rect, ctx, mesh_);
    if (mesh_.empty()) return;
    // A graphic wholly off the screen or outside its clip (a panel slid away) draws nothing.
    SDL_Rect visible = Intersect(MeshBounds(mesh_), {0, 0, Renderer::kWidth, Renderer::kHeight});
    if (state.hasClip) visible = Intersect(visible, state.clip);
    if (visible.w <= 0 || visible.h <= 0) return;
    if (mesh_.picture) renderer_.textures().MapToPicture(*mesh_.picture, mesh_.vertices);
    mesh_.MultiplyAlpha(state.alpha);

    int comp = g.GetMaterial().StencilComp();
    if (state.mask >= 0 && masks_[size_t(state.mask)].graphic &&
        (comp == Material::kCompareNotEqual || comp == Material::kCompareEqual)) {
        const MaskFrame& m = masks_[size_t(state.mask)];
        // A cut-out shows outside the mask too, so only the clip from above the mask applies.
        bool keepInside = comp == Material::kCompareEqual;
        bool hasClip = keepInside ? state.hasClip : m.hadClip;
        SDL_Rect clip = keepInside ? state.clip : m.clipBefore;
        DrawComposed(g, mesh_, m, keepInside, hasClip, clip, scaleFactor);
        return;
    }
    DrawMesh(mesh_, state.hasClip, state.clip);
}

void UiPainter::DrawMesh(const UiMesh& mesh, bool hasClip, const SDL_Rect& clip) {
    if (hasClip && (clip.w <= 0 || clip.h <= 0)) return;
    const bool opaque = renderer_.textures().IsOpaque(mesh.texture) && AllOpaque(mesh.vertices);
    auto sameClip = [&] {
        return batch_.hasClip == hasClip &&
               (!hasClip || (batch_.clip.x == clip.x && batch_.clip.y == clip.y && batch_.clip.w == clip.w &&
                             batch_.clip.h == clip.h));
    };
    if (!batch_.indices.empty() && (batch_.texture != mesh.texture || batch_.opaque != opaque || !sameClip()))
        FlushBatch();
    if (batch_.indices.empty()) {
        batch_.texture = mesh.texture;
        batch_.hasClip = hasClip;
        batch_.clip = clip;
        batch_.opaque = opaque;
    }
    const int base = int(batch_.vertices.size());
    batch_.vertices.insert(batch_.vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    for (int i : mesh.indices)
        batch_.indices.push_back(base + i);
}

void UiPainter::FlushBatch() {
    if (batch_.indices.empty()) return;
    SDL_Renderer* r = renderer_.sdl();
    SDL_RenderSetClipRect(r, batch_.hasClip ? &batch_.clip : nullptr);
    DrawGeometry(r, batch_.texture, batch_.vertices, batch_.indices, batch_.opaque);
    batch_.vertices.clear();
    batch_.indices.clear();
}

bool UiPainter::EnsureScratch() {
    if (scratchA_ && scratchB_) return true;
    SDL_Renderer* r = renderer_.sdl();
    auto make = [&] {
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                           Renderer::kWidth, Renderer::kHeight);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        return t;
    };
    if (!scratchA_) scratchA_ = make();
    if (!scratchB_) scratchB_ = make();
    if (!scratchA_ || !scratchB_) {
        Log::Error("masked drawing needs offscreen textures, which could not be made: {}", SDL_GetError());
        return false;
    }
    return true;
}

std::vector<uint32_t> UiPainter::RenderOffscreen(SDL_Texture* target, const UiMesh& mesh,
                                                 const SDL_Rect& region) {
    SDL_Renderer* r = renderer_.sdl();
    SDL_SetRenderTarget(r, target);
    SDL_RenderSetClipRect(r, &region);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderFillRect(r, &region);
    // Copy (no blending) so the target holds the graphic's own colour and alpha.
    SDL_BlendMode before = SDL_BLENDMODE_BLEND;
    if (mesh.texture) {
        SDL_GetTextureBlendMode(mesh.texture, &before);
        SDL_SetTextureBlendMode(mesh.texture, SDL_BLENDMODE_NONE);
    }
    DrawGeometry(r, mesh.texture, mesh.vertices, mesh.indices);
    if (mesh.texture) SDL_SetTextureBlendMode(mesh.texture, before);
    std::vector<uint32_t> pixels(size_t(region.w) * size_t(region.h));
    if (SDL_RenderReadPixels(r, &region, SDL_PIXELFORMAT_RGBA8888, pixels.data(), region.w * 4) != 0) {
        Log::Error("masked drawing could not read its pixels back: {}", SDL_GetError());
        pixels.assign(pixels.size(), 0u);
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    return pixels;
}

void UiPainter::DrawComposed(const Graphic& g, const UiMesh& mesh, const MaskFrame& mask, bool keepInside,
                             bool hasClip, const SDL_Rect& clip, float scaleFactor) {
    FlushBatch(); // what came before is drawn first, and the offscreen passes change the target
    SDL_Rect screen{0, 0, Renderer::kWidth, Renderer::kHeight};
    SDL_Rect region = Intersect(MeshBounds(mesh), screen);
    if (hasClip) region = Intersect(region, clip);
    if (region.w <= 0 || region.h <= 0) return;

    UiMesh maskMesh;
    maskMesh.localToScreen = mask.toScreen * mask.placement.toCanvas;
    MeshContext ctx{&renderer_.textures(), renderer_.sdl(), scaleFactor};
    mask.graphic->FillMesh(mask.placement, ctx, maskMesh);
    if (maskMesh.picture) renderer_.textures().MapToPicture(*maskMesh.picture, maskMesh.vertices);

    Hasher h;
    h.Mesh(mesh);
    h.Mesh(maskMesh);
    h.Value(keepInside);
    h.Value(region);
    Cached& entry = cache_[&g];
    entry.used = true;
    bool fresh = entry.texture && entry.key == h.h && g.StaticContent() && mask.graphic->StaticContent();
    if (!fresh && EnsureScratch()) {
        std::vector<uint32_t> px = RenderOffscreen(scratchA_, mesh, region);
        std::vector<uint32_t> shape(px.size(), 0u);
        if (!maskMesh.empty()) shape = RenderOffscreen(scratchB_, maskMesh, region);
        renderer_.UseScreenTarget();
        for (size_t i = 0; i < px.size(); ++i) {
            uint32_t a = px[i] & 0xFFu, m = shape[i] & 0xFFu;
            uint32_t keep = keepInside ? m : 255u - m;
            px[i] = (px[i] & 0xFFFFFF00u) | ((a * keep + 127u) / 255u);
        }
        if (!entry.texture || entry.region.w != region.w || entry.region.h != region.h) {
            if (entry.texture) SDL_DestroyTexture(entry.texture);
            entry.texture = SDL_CreateTexture(renderer_.sdl(), SDL_PIXELFORMAT_RGBA8888,
                                              SDL_TEXTUREACCESS_STATIC, region.w, region.h);
            if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        }
        if (entry.texture) SDL_UpdateTexture(entry.texture, nullptr, px.data(), region.w * 4);
        entry.key = h.h;
        entry.region = region;
        ++compositions_;
    }
    if (!entry.texture) return;
    SDL_RenderSetClipRect(renderer_.sdl(), hasClip ? &clip : nullptr);
    CountDraw(entry.texture);
    SDL_RenderCopy(renderer_.sdl(), entry.texture, nullptr, &entry.region);
}

} // namespace qz
