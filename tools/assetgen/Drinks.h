#pragma once
// The fourteen drinks by milk index: how each cup looks and the colour of its milk.

#include "Canvas.h"

#include <cstdint>
#include <vector>

namespace assetgen {

struct DrinkRecipe {
    const char* name;
    std::vector<uint32_t> layers; // liquid colours from the top of the cup down
    bool layered;                 // distinct layers, else one soft gradient
    bool domeLid;                 // dome lid, else a flat sealed lid
    bool creamTop;                // a foam or cream cap on the liquid
    bool syrupStreaks;            // brown-sugar stripes down the walls
    uint32_t straw;               // straw colour
    uint32_t sleeve;              // paper sleeve colour, 0 for none
    std::vector<int> pile;        // topping indices heaped on the bottom, used in turn
    std::vector<int> floating;    // topping indices drifting in the middle
};

const std::vector<DrinkRecipe>& DrinkRecipes();

// The cup picture of drink `index` at `scale` times its 600 x 900 size.
Canvas DrawDrinkPicture(int index, float scale);

} // namespace assetgen
