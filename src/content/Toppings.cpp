/*
 * Keeps the topping table in one constant vector and gives out a reference to it. A topping's
 * index is its identity: it is the row's position, the number at the end of both picture paths and
 * what a drink's `pile` and `floating` lists hold. The collision shape and the drawn look are
 * separate columns, so neither follows from the other and both must be chosen for a new row.
 */
#include "content/Toppings.h"

namespace content {

namespace {

using L = ToppingLook;
using S = ToppingShape;

// Add new rows at the end. A row put in the middle shifts all those after it, so their `index`
// values and paths would need renumbering, and topping numbers stored elsewhere, such as the locks
// in the player record, would mean other toppings. Radii run from 0.12 (red bean) to 0.26 (ice
// cube, among others). For a box the side is the radius times `kToppingBoxSide`: mango jelly at
// 0.2 gets 0.32 world units, the ice cube 0.416. Cube-like names do not settle the shape: the
// watermelon cube is a box, the pineapple chunk a circle.
const std::vector<Topping> kToppings = {
    {0, "black pearl", "topping/0", "topping_icon/0", 0.18f, S::Circle, L::Pearl, 0x3B2620},
    {1, "brown sugar pearl", "topping/1", "topping_icon/1", 0.18f, S::Circle, L::Pearl, 0x9A552E},
    {2, "white pearl", "topping/2", "topping_icon/2", 0.18f, S::Circle, L::Pearl, 0xF1EBE2},
    {3, "strawberry pearl", "topping/3", "topping_icon/3", 0.18f, S::Circle, L::Pearl, 0xF49AB4},
    {4, "honey pearl", "topping/4", "topping_icon/4", 0.18f, S::Circle, L::Pearl, 0xF4C04E},
    {5, "taro pearl", "topping/5", "topping_icon/5", 0.18f, S::Circle, L::Pearl, 0xB592D8},
    {6, "matcha pearl", "topping/6", "topping_icon/6", 0.18f, S::Circle, L::Pearl, 0x9CCB74},
    {7, "sky pearl", "topping/7", "topping_icon/7", 0.16f, S::Circle, L::Pearl, 0x8FCBEF},
    {8, "lychee jelly", "topping/8", "topping_icon/8", 0.2f, S::Box, L::JellyCube, 0xF3EEE2},
    {9, "mango jelly", "topping/9", "topping_icon/9", 0.2f, S::Box, L::JellyCube, 0xFFC24F},
    {10, "coffee jelly", "topping/10", "topping_icon/10", 0.2f, S::Box, L::JellyCube, 0x7A4A2E},
    {11, "grass jelly", "topping/11", "topping_icon/11", 0.2f, S::Box, L::JellyCube, 0x3A3330},
    {12, "star jelly", "topping/12", "topping_icon/12", 0.22f, S::Circle, L::StarJelly, 0xFFD35C},
    {13, "heart jelly", "topping/13", "topping_icon/13", 0.22f, S::Circle, L::HeartJelly, 0xFF8FB1},
    {14, "rainbow jelly", "topping/14", "topping_icon/14", 0.2f, S::Circle, L::RainbowJelly, 0xF7A8BE},
    {15, "coconut jelly", "topping/15", "topping_icon/15", 0.19f, S::Box, L::JellyCube, 0xFBFAF5},
    {16, "aloe vera", "topping/16", "topping_icon/16", 0.17f, S::Box, L::JellyCube, 0xD6EFBF},
    {17, "strawberry popping ball", "topping/17", "topping_icon/17", 0.16f, S::Circle, L::Popping, 0xFF6F91},
    {18, "mango popping ball", "topping/18", "topping_icon/18", 0.16f, S::Circle, L::Popping, 0xFF9F40},
    {19, "passion fruit popping ball", "topping/19", "topping_icon/19", 0.16f, S::Circle, L::Popping,
     0xF5CB3A},
    {20, "blueberry popping ball", "topping/20", "topping_icon/20", 0.16f, S::Circle, L::Popping, 0x6F8EF0},
    {21, "green apple popping ball", "topping/21", "topping_icon/21", 0.16f, S::Circle, L::Popping, 0x9EDB62},
    {22, "peach popping ball", "topping/22", "topping_icon/22", 0.16f, S::Circle, L::Popping, 0xFFAE96},
    {23, "strawberry", "topping/23", "topping_icon/23", 0.24f, S::Circle, L::Strawberry, 0xF2545B},
    {24, "mango cube", "topping/24", "topping_icon/24", 0.2f, S::Box, L::FruitCube, 0xFFB938},
    {25, "kiwi slice", "topping/25", "topping_icon/25", 0.25f, S::Circle, L::Kiwi, 0x8CC84B},
    {26, "blueberry", "topping/26", "topping_icon/26", 0.13f, S::Circle, L::Berry, 0x5566C8},
    {27, "lychee", "topping/27", "topping_icon/27", 0.2f, S::Circle, L::Lychee, 0xFBF6EE},
    {28, "orange slice", "topping/28", "topping_icon/28", 0.26f, S::Circle, L::Citrus, 0xFF9F2E},
    {29, "peach slice", "topping/29", "topping_icon/29", 0.22f, S::Circle, L::PeachSlice, 0xFFB48F},
    {30, "grape", "topping/30", "topping_icon/30", 0.15f, S::Circle, L::Grape, 0x9B6BD1},
    {31, "watermelon cube", "topping/31", "topping_icon/31", 0.22f, S::Box, L::Watermelon, 0xFF6B7A},
    {32, "pineapple chunk", "topping/32", "topping_icon/32", 0.2f, S::Circle, L::Pineapple, 0xFFD84D},
    {33, "cherry", "topping/33", "topping_icon/33", 0.16f, S::Circle, L::Cherry, 0xE3344B},
    {34, "lemon slice", "topping/34", "topping_icon/34", 0.25f, S::Circle, L::Citrus, 0xFFE45C},
    {35, "banana slice", "topping/35", "topping_icon/35", 0.2f, S::Circle, L::Banana, 0xFFF0B5},
    {36, "egg pudding", "topping/36", "topping_icon/36", 0.25f, S::Circle, L::Pudding, 0xFFDC80},
    {37, "red bean", "topping/37", "topping_icon/37", 0.12f, S::Circle, L::RedBean, 0x8E2F3A},
    {38, "chocolate cookie", "topping/38", "topping_icon/38", 0.24f, S::Circle, L::Cookie, 0x3E2C27},
    {39, "whipped cream", "topping/39", "topping_icon/39", 0.26f, S::Circle, L::Cream, 0xFFF8EE},
    {40, "chocolate ball", "topping/40", "topping_icon/40", 0.16f, S::Circle, L::ChocoBall, 0x6B3A24},
    {41, "marshmallow", "topping/41", "topping_icon/41", 0.2f, S::Circle, L::Marshmallow, 0xFFC4D6},
    {42, "mochi", "topping/42", "topping_icon/42", 0.22f, S::Circle, L::Mochi, 0xFFF4F4},
    {43, "ice cube", "topping/43", "topping_icon/43", 0.26f, S::Box, L::IceCube, 0xDDF3FF},
    {44, "sakura jelly", "topping/44", "topping_icon/44", 0.24f, S::Circle, L::Flower, 0xFFC2D6},
    {45, "gummy bear", "topping/45", "topping_icon/45", 0.22f, S::Circle, L::Gummy, 0xFF9A8A},
};

} // namespace

// The reference stays valid until the program's static objects are destroyed, so callers may keep
// pointers to entries. The vector is filled during static initialisation; a global in another
// source file must not call this from its own initialiser, as the order between source files is
// not fixed. Valid positions are 0 to 45, and `operator[]` does not check them, so an index from a
// saved record or a drink needs a range check first.
const std::vector<Topping>& Toppings() {
    return kToppings;
}

} // namespace content
