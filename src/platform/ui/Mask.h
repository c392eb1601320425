#pragma once
// Clips the object's children to its rectangle, for drawing and for pointer hits (clipping uses
// the rectangle's screen bounds, exact for the axis-aligned masks the game uses). The graphic on
// the same object is the mask's shape: it is drawn only with `showMaskGraphic`, and graphics
// below whose material compares the stencil (equal or not equal, see Material.h) are cut to it.

#include "platform/runtime/Component.h"

namespace qz {

class Mask : public Component {
public:
    bool showMaskGraphic = true;
};

} // namespace qz
