#pragma once
// An image that draws everywhere except where its parent mask is: placed under a masking image it
// cuts a hole of the mask's shape into itself (the darkened cover around a highlighted button).

#include "platform/ui/Image.h"

class CutoutMask : public qz::Image {
public:
    // A fresh copy of the plain image's material whose stencil comparison is "not equal".
    qz::Material GetMaterial() const override;
};
