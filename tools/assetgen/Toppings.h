#pragma once
// The topping kinds of the drink scene, by topping index, and how each one is drawn.

#include "Canvas.h"

#include <cstdint>
#include <vector>

namespace assetgen {

enum class ToppingLook {
    Pearl,     // glossy tapioca ball
    JellyCube, // translucent rounded cube
    StarJelly,
    HeartJelly,
    RainbowJelly,
    Popping, // thin glossy skin with juice inside
    Strawberry,
    FruitCube,
    Watermelon,
    Pineapple,
    Kiwi,
    Citrus, // orange or lemon wheel
    PeachSlice,
    Banana,
    Berry, // blueberry
    Grape,
    Cherry,
    Lychee,
    Pudding,
    RedBean,
    Cookie,
    Cream,
    ChocoBall,
    Marshmallow,
    Mochi,
    IceCube,
    Flower, // jelly ball with a blossom inside
    Gummy,
};

struct ToppingKind {
    const char* name;
    float radius; // physics radius in world units; the picture's circle is this ball
    ToppingLook look;
    uint32_t color; // main colour, 0xRRGGBB
};

// All 46 kinds; the position in the list is the topping index.
const std::vector<ToppingKind>& ToppingKinds();

// Draws topping `index` as a piece whose bounding ball has `radius` pixels around `centre`.
void DrawTopping(Canvas& canvas, int index, glm::vec2 centre, float radius);

} // namespace assetgen
