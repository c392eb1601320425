#pragma once
// Base of everything the UI draws (images, raw images, labels): a colour, whether it takes
// pointer hits, and the material it is drawn with. It fills a mesh for its rectangle each frame
// it is drawn; it also tells the layout its preferred size.

#include <string>

#include "platform/ui/LayoutSource.h"
#include "platform/ui/Material.h"
#include "platform/ui/UiMesh.h"

namespace qz {

class Textures;

// What a graphic needs while it fills its mesh.
struct MeshContext {
    Textures* textures = nullptr; // null when measuring without a renderer
    SDL_Renderer* renderer = nullptr;
    float scaleFactor = 1.0f; // screen pixels per canvas unit
};

class Graphic : public Component, public LayoutSource {
public:
    void OnEnable() override;
    void OnDisable() override;

    glm::vec4 color{1.0f};     // RGBA 0..1
    bool raycastTarget = true; // takes pointer hits inside its rectangle
    glm::vec4 stateTint{1.0f}; // multiplied in by a Button (pressed, disabled)
    Material material;         // this graphic's own material

    // The material to draw with: a copy of `material`. Derived graphics may change the copy.
    virtual Material GetMaterial() const { return material; }
    // Fills `mesh` for a rectangle placed at `rect`; leaves it empty when there is nothing to draw.
    virtual void FillMesh(const RectPlacement& rect, MeshContext& ctx, UiMesh& mesh) const = 0;

    // False when the pixels can change without the mesh changing (a live feed), so cached
    // compositions of it must be redone every frame.
    virtual bool StaticContent() const { return true; }

    RectTransform* rectTransform() const;
    glm::vec4 DrawColor() const { return color * stateTint; }

protected:
    // A picture this graphic showed and shows no more: offered for release at its next drawing, so
    // a picker paging through pictures does not keep every one it showed.
    void PictureReplaced(const std::string& path) { replaced_ = path; }
    // Offers the replaced picture for release; the first thing FillMesh does.
    void ReleaseReplaced(MeshContext& ctx) const;

private:
    mutable std::string replaced_;
};

} // namespace qz
