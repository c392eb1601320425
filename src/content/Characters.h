#pragma once
// The characters of the video call, in list order: their names, portraits and call clips. The
// game lists them; tools/assetgen draws the portraits and encodes the clips from the same table.

namespace content {

struct Character {
    const char* name;
    const char* icon;  // portrait, resource path
    const char* video; // call clip, resource path
    int look;          // the animal drawn: 0 bear, 1 bunny, 2 cat, 3 panda
    unsigned color;    // the backdrop of the portrait and the clip, 0xRRGGBB
};

inline constexpr Character kCharacters[] = {
    {"Mochi", "ui/avatar_1", "video/mochi", 0, 0xA8D8F5},
    {"Suki", "ui/avatar_2", "video/suki", 1, 0xB5D98F},
    {"Mango", "ui/avatar_3", "video/mango", 2, 0xC7A8E0},
    {"Bao", "ui/avatar_4", "video/bao", 3, 0xF7A8BE},
};

} // namespace content
