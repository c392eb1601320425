#pragma once
// The ready-made drinks, by drink index: what the picker shows (name, badge), the pictures the
// game uses and what the asset build draws. Adding a drink is adding an entry here.

#include <cstdint>
#include <vector>

namespace content {

// How the cup picture looks.
struct DrinkLook {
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

struct Drink {
    int index;           // the entry's place in the list
    const char* name;    // as the picker shows it
    const char* badge;   // the badge picture under it
    const char* caption; // the badge's text
    const char* picture; // the cup
    const char* milk;    // the full-screen liquid of the drink scene
    DrinkLook look;
};

const std::vector<Drink>& Drinks();

} // namespace content
