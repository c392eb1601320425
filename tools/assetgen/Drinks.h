#pragma once
// The cup pictures of the content's drinks.

#include "Canvas.h"
#include "content/Drinks.h"

namespace assetgen {

// The cup picture of drink `index` at `scale` times its 600 x 900 size.
Canvas DrawDrinkPicture(int index, float scale);

} // namespace assetgen
