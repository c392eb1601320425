#pragma once
// A texture in a UI rectangle, shown through `uvRect` (x, y, width, height in 0..1 of the texture,
// y up). The texture is a picture by resource path or a TextureSource owned elsewhere (a camera
// feed, a video); the source wins when both are set. Without either it draws its colour.

#include <memory>
#include <string>

#include "platform/render/TextureSource.h"
#include "platform/ui/Graphic.h"

namespace qz {

class RawImage : public Graphic {
public:
    void Describe(nlohmann::ordered_json& out) const override;

    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    const std::string& texturePath() const { return texturePath_; }
    void SetTexturePath(const std::string& path);
    // Held weakly: the owner keeps the source alive; a destroyed source shows nothing.
    void SetTextureSource(std::shared_ptr<TextureSource> source);
    void ClearTexture();
    bool HasTexture() const;
    // Pixel size of what it shows (0 x 0 without a texture).
    glm::ivec2 TextureSize() const;
    // Sizes the rectangle to the texture's pixels.
    void SetNativeSize();

    float PreferredSize(Axis axis) const override { return float(TextureSize()[int(axis)]); }
    void FillMesh(const RectPlacement& rect, MeshContext& ctx, UiMesh& mesh) const override;
    bool StaticContent() const override { return !hasSource_; }

private:
    std::string texturePath_;
    std::weak_ptr<TextureSource> source_;
    bool hasSource_ = false;
};

} // namespace qz
