#pragma once
// Draws a picture in the world at its object's world position, angle and scale, centred on the
// object. Its size in world units is `size`, or when that is zero the picture's pixels divided by
// `pixelsPerUnit` (100, so a 192-pixel picture is 1.92 units and shows at 1.92 x 192 = 369 screen
// pixels through the size-5 camera).

#include <cstdint>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "platform/render/Sprite.h"
#include "platform/runtime/Component.h"

namespace qz {

class Textures;
struct OrthoView;

class SpriteRenderer : public Component {
public:
    void OnEnable() override;  // joins the list of sprites to draw
    void OnDisable() override; // leaves it
    void Describe(nlohmann::ordered_json& out) const override;

    Sprite sprite;
    glm::vec4 color{1.0f}; // RGBA 0..1, multiplies the picture
    glm::vec2 size{0.0f};  // world units; zero: from the picture's pixels
    float pixelsPerUnit = 100.0f;
    int sortingOrder = 0; // higher draws later (on top)
    bool flipX = false;
    bool flipY = false;

    void SetSprite(const std::string& path) { sprite = Sprite::Load(path); }
    // Size in world units before the object's scale.
    glm::vec2 WorldSize() const;
    // The four corners in world units, bottom-left first, counter-clockwise.
    void WorldCorners(glm::vec2 out[4]) const;
    void Draw(SDL_Renderer* renderer, Textures& textures, const OrthoView& view) const;
    // Appends the two triangles of this sprite, as seen through `view`, to a batch.
    void AppendQuad(const OrthoView& view, std::vector<SDL_Vertex>& vertices,
                    std::vector<int>& indices) const;

    // The enabled sprite renderers of every engine, in the order they were enabled.
    static const std::vector<SpriteRenderer*>& Enabled();
    // Counts enablings, so a sprite enabled later draws later among equals.
    uint64_t enabledSerial() const { return enabledSerial_; }

private:
    uint64_t enabledSerial_ = 0;
};

} // namespace qz
