#include "core/CutoutMask.h"

qz::Material CutoutMask::GetMaterial() const {
    qz::Material m = qz::Image::GetMaterial();
    m.SetInt("_StencilComp", qz::Material::kCompareNotEqual);
    return m;
}
