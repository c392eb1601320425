#pragma once
// The toppings of the drink scene, by topping index: what the game puts in the cup and what the
// asset build draws. Adding a topping is adding an entry here (the player record keeps a lock
// for each index it knows; a new index starts locked).

#include <cstdint>
#include <vector>

namespace content {

// How a topping collides: a ball, or a box for cubes and jelly cubes.
enum class ToppingShape { Circle, Box };

// What the generated picture shows.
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

struct Topping {
    int index;           // the entry's place in the list
    const char* name;    // lower case, as a player would say it
    const char* picture; // the ball in the cup
    const char* icon;    // its button in the topping panel
    float radius;        // world units; the picture's circle is this ball
    ToppingShape shape;
    ToppingLook look;
    uint32_t color; // main colour, 0xRRGGBB
};

// A box topping's side, in radii: the cube drawn in the picture's circle.
inline constexpr float kToppingBoxSide = 1.6f;

const std::vector<Topping>& Toppings();

} // namespace content
