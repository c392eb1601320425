#include "platform/ui/RawImage.h"

#include "platform/render/Pictures.h"
#include "platform/render/Textures.h"
#include "platform/ui/LayoutRebuilder.h"

namespace qz {

void RawImage::Describe(nlohmann::ordered_json& out) const {
    if (!texturePath_.empty()) out["texture"] = texturePath_;
}

void RawImage::SetTexturePath(const std::string& path) {
    if (path == texturePath_ && !hasSource_) return;
    if (!texturePath_.empty() && texturePath_ != path) PictureReplaced(texturePath_);
    texturePath_ = path;
    source_.reset();
    hasSource_ = false;
    LayoutRebuilder::MarkDirty();
}

void RawImage::SetTextureSource(std::shared_ptr<TextureSource> source) {
    source_ = source;
    hasSource_ = source != nullptr;
    if (!texturePath_.empty()) PictureReplaced(texturePath_);
    texturePath_.clear();
    LayoutRebuilder::MarkDirty();
}

void RawImage::ClearTexture() {
    texturePath_.clear();
    source_.reset();
    hasSource_ = false;
    LayoutRebuilder::MarkDirty();
}

bool RawImage::HasTexture() const {
    return (hasSource_ && !source_.expired()) || !texturePath_.empty();
}

glm::ivec2 RawImage::TextureSize() const {
    if (hasSource_) {
        auto s = source_.lock();
        return s ? s->PixelSize() : glm::ivec2(0);
    }
    return texturePath_.empty() ? glm::ivec2(0) : Pictures::Size(texturePath_);
}

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    glm::ivec2 size = TextureSize();
    if (!rt || size.x <= 0 || size.y <= 0) return;
    rt->SetAnchors(rt->anchorMin(), rt->anchorMin());
    rt->SetSizeDelta(glm::vec2(size));
}

void RawImage::FillMesh(const RectPlacement& rect, MeshContext& ctx, UiMesh& mesh) const {
    mesh.texture = nullptr;
    ReleaseReplaced(ctx);
    if (hasSource_) {
        auto s = source_.lock();
        if (!s) return; // the feed is gone: nothing to show
        mesh.texture = ctx.renderer ? s->GetTexture(ctx.renderer) : nullptr;
        if (!mesh.texture) return;
    } else if (!texturePath_.empty() && ctx.textures) {
        mesh.texture = ctx.textures->Get(texturePath_);
        mesh.picture = &texturePath_;
    }
    glm::vec2 uvMin{uvRect.x, uvRect.y};
    glm::vec2 uvMax = uvMin + glm::vec2(uvRect.z, uvRect.w);
    mesh.AddQuad(rect.Min(), rect.Max(), uvMin, uvMax, DrawColor());
}

} // namespace qz
