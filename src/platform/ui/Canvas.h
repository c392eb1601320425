#pragma once
// The root of a UI tree: it gives its rectangle the size of the screen in reference units and
// draws its subtree; several canvases draw in `sortingOrder` (then hierarchy order), higher on
// top. A canvas with `behindWorld` draws before the world's sprites (a background picture or a
// camera feed); the others draw over the world. The scale factor is screen pixels per reference pixel,
// matched between width and height as `matchWidthOrHeight` says (0 width, 1 height); on the 1080 x 1920
// screen it is 1.

#include <vector>

#include <glm/glm.hpp>

#include "platform/runtime/Component.h"

namespace qz {

class RectTransform;

class Canvas : public Component {
public:
    void OnCreate() override; // adds the RectTransform if the object has none
    void OnEnable() override;
    void OnDisable() override;

    int sortingOrder = 0;
    bool behindWorld = false;

    glm::vec2 referenceResolution() const { return referenceResolution_; }
    glm::vec2 screenSize() const { return screenSize_; }
    float matchWidthOrHeight() const { return match_; }
    void SetReferenceResolution(glm::vec2 r);
    void SetScreenSize(glm::vec2 s);
    void SetMatchWidthOrHeight(float m);

    float scaleFactor() const;
    // Size of the canvas rectangle in reference units.
    glm::vec2 Size() const { return screenSize_ / scaleFactor(); }
    RectTransform* rectTransform() const;

    // Root canvases that draw, in drawing order: those behind the world first.
    static std::vector<Canvas*> Sorted(Engine& engine);

private:
    glm::vec2 referenceResolution_{1080.0f, 1920.0f};
    glm::vec2 screenSize_{1080.0f, 1920.0f}; // screen pixels
    float match_ = 0.5f;
};

} // namespace qz
