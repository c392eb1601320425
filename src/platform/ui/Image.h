#pragma once
// A picture in a UI rectangle: drawn whole (simple), nine-sliced by `border`, or filled in part
// (progress bars, countdown rings) by `fillAmount` along `fillMethod` from `fillOrigin`. Without
// a sprite it draws its colour as a flat rectangle.

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace qz {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// Values of Image::fillOrigin per fill method.
namespace FillOrigin {
constexpr int kLeft = 0, kRight = 1;                                                // Horizontal
constexpr int kBottom = 0, kTop = 1;                                                // Vertical
constexpr int kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3; // Radial360
} // namespace FillOrigin

class Image : public Graphic {
public:
    void Describe(nlohmann::ordered_json& out) const override;

    const Sprite& sprite() const { return sprite_; }
    void SetSprite(const Sprite& sprite);
    void SetSprite(const std::string& path) { SetSprite(Sprite::Load(path)); }

    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;     // 0..1, Filled only
    bool fillClockwise = true;   // Radial360 only
    bool preserveAspect = false; // Simple and Filled: fit the picture's shape inside the rectangle
    glm::vec4 border{0.0f};      // Sliced: left, bottom, right, top, picture pixels

    // Sizes the rectangle to the picture's pixels (anchors collapse to anchorMin).
    void SetNativeSize();

    float PreferredSize(Axis axis) const override;
    void FillMesh(const RectPlacement& rect, MeshContext& ctx, UiMesh& mesh) const override;

private:
    Sprite sprite_;
};

} // namespace qz
