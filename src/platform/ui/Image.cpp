/*
 * Turns a sprite and its fill settings into quads or triangles for the UI mesh. FillMesh settles
 * the texture first, then takes one path: nine slices, a whole quad, or a partial fill by
 * `fillMethod`. Aspect fitting shrinks the rectangle before the whole and partial paths, so a fill
 * measures the fitted picture and not the full rectangle. Changing the sprite marks the layout,
 * because the preferred size is the picture's size.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Textures.h"
#include "platform/ui/LayoutRebuilder.h"

namespace qz {
namespace {

// Builds a fan of triangles around the centre. `amount` must lie above 0 and below 1, as FillMesh
// ensures: the sweep is a divisor here. A quarter clockwise from the top gives start 90 and sweep
// -90; the corner at 45 falls inside, so the angles are 90, 45, 0 and two triangles result.
void AddRadialFill(UiMesh& mesh, glm::vec2 min, glm::vec2 size, int origin, float amount, bool clockwise,
                   glm::vec4 color) {
    // Angles in degrees, counter-clockwise from +x; the wedge starts at the origin side.
    static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    float start = kStart[std::clamp(origin, 0, 3)];
    float sweep = 360.0f * amount * (clockwise ? -1.0f : 1.0f);
    std::vector<float> angles{start};
    // Corners of the square lie at 45 + 90k degrees; the boundary is straight between them.
    for (int k = -8; k <= 8; ++k) {
        float corner = 45.0f + 90.0f * float(k);
        // Share of the sweep at which this corner lies; dividing by the signed sweep makes one
        // test serve both directions.
        float t = (corner - start) / sweep;
        if (t > 0.0f && t < 1.0f) angles.push_back(corner);
    }
    angles.push_back(start + sweep);
    std::sort(angles.begin() + 1, angles.end() - 1,
              [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
    auto point = [&](float deg) {
        float r = glm::radians(deg);
        glm::vec2 d{std::cos(r), std::sin(r)};
        // Dividing by the larger component pushes the point out to the square's edge: 45 degrees
        // lands on (1, 1), which is uv (1, 1).
        glm::vec2 p = d / std::max(std::abs(d.x), std::abs(d.y)); // on the square [-1, 1]^2
        glm::vec2 uv = p * 0.5f + 0.5f;
        return std::pair{min + uv * size, uv};
    };
    int centre = mesh.AddVertex(min + size * 0.5f, glm::vec2(0.5f), color);
    auto [p0, uv0] = point(angles[0]);
    int prev = mesh.AddVertex(p0, uv0, color);
    for (size_t i = 1; i < angles.size(); ++i) {
        auto [p, uv] = point(angles[i]);
        int cur = mesh.AddVertex(p, uv, color);
        mesh.AddTriangle(centre, prev, cur);
        prev = cur;
    }
}

void AddSliced(UiMesh& mesh, glm::vec2 min, glm::vec2 size, glm::vec2 picture, glm::vec4 border,
               glm::vec4 color) {
    float l = border.x, b = border.y, r = border.z, t = border.w;
    // Borders larger than the rectangle shrink together so the corners still meet.
    if (l + r > size.x && l + r > 0) {
        // With 20 + 20 in a width of 30, k is 0.75 and both sides become 15.
        float k = size.x / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > size.y && b + t > 0) {
        float k = size.y / (b + t);
        b *= k;
        t *= k;
    }
    glm::vec2 max = min + size;
    const float xs[4] = {min.x, min.x + l, max.x - r, max.x};
    const float ys[4] = {min.y, min.y + b, max.y - t, max.y};
    // Texture cuts use the unshrunk border, so a shrunk corner shows its whole picture part
    // squeezed, not cropped. The divisions need a picture size above zero, which the caller
    // checks.
    const float us[4] = {0.0f, border.x / picture.x, 1.0f - border.z / picture.x, 1.0f};
    const float vs[4] = {0.0f, border.y / picture.y, 1.0f - border.w / picture.y, 1.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips empty cells, such as the middle column when the side borders take the full
            // width.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]},
                         color);
        }
}

} // namespace

void Image::Describe(nlohmann::ordered_json& out) const {
    out["sprite"] = sprite_.path;
    if (type == ImageType::Filled) out["fill"] = fillAmount;
}

void Image::SetSprite(const Sprite& sprite) {
    if (sprite == sprite_) return;
    // The old picture is offered for release only if the path differs; otherwise the new sprite
    // still uses it.
    if (!sprite_.empty() && sprite_.path != sprite.path) PictureReplaced(sprite_.path);
    sprite_ = sprite;
    LayoutRebuilder::MarkDirty();
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || sprite_.empty()) return;
    // The size delta equals the size only when the anchors meet, so they are collapsed too.
    rt->SetAnchors(rt->anchorMin(), rt->anchorMin());
    rt->SetSizeDelta(glm::vec2(sprite_.size));
}

float Image::PreferredSize(Axis axis) const {
    return sprite_.empty() ? 0.0f : float(sprite_.size[int(axis)]);
}

void Image::FillMesh(const RectPlacement& rect, MeshContext& ctx, UiMesh& mesh) const {
    ReleaseReplaced(ctx);
    mesh.texture = (!sprite_.empty() && ctx.textures) ? ctx.textures->Get(sprite_.path) : nullptr;
    if (mesh.texture) mesh.picture = &sprite_.path;
    glm::vec2 min = rect.Min(), size = rect.size;
    if (size.x <= 0 || size.y <= 0) return;
    glm::vec4 col = DrawColor();
    bool hasPicture = !sprite_.empty() && sprite_.size.x > 0 && sprite_.size.y > 0;

    if (type == ImageType::Sliced && hasPicture && border != glm::vec4(0.0f)) {
        AddSliced(mesh, min, size, glm::vec2(sprite_.size), border, col);
        return;
    }
    if (preserveAspect && hasPicture) {
        float pictureRatio = float(sprite_.size.x) / float(sprite_.size.y);
        // A picture wider than the rectangle keeps the width and loses height. A 200 x 100 picture
        // in 100 x 100 gets h = 50, and a pivot of 0.5 moves it up by 25.
        if (pictureRatio > size.x / size.y) {
            float h = size.x / pictureRatio;
            min.y += (size.y - h) * rect.pivot.y;
            size.y = h;
        } else {
            float w = size.y * pictureRatio;
            min.x += (size.x - w) * rect.pivot.x;
            size.x = w;
        }
    }
    if (type != ImageType::Filled || fillAmount >= 1.0f) {
        mesh.AddQuad(min, min + size, {0, 0}, {1, 1}, col);
        return;
    }
    float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (f <= 0.0f) return;
    switch (fillMethod) {
    case FillMethod::Horizontal: {
        // Position and uv use the same fractions, so the fill uncovers the picture instead of
        // squeezing it: 0.25 from the right gives u0 = 0.75 and draws 0.75 to 1.
        float u0 = fillOrigin == FillOrigin::kRight ? 1.0f - f : 0.0f;
        mesh.AddQuad({min.x + u0 * size.x, min.y}, {min.x + (u0 + f) * size.x, min.y + size.y}, {u0, 0},
                     {u0 + f, 1}, col);
        break;
    }
    case FillMethod::Vertical: {
        float v0 = fillOrigin == FillOrigin::kTop ? 1.0f - f : 0.0f;
        mesh.AddQuad({min.x, min.y + v0 * size.y}, {min.x + size.x, min.y + (v0 + f) * size.y}, {0, v0},
                     {1, v0 + f}, col);
        break;
    }
    case FillMethod::Radial360:
        AddRadialFill(mesh, min, size, fillOrigin, f, fillClockwise, col);
        break;
    }
}

} // namespace qz
