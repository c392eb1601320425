#pragma once
// The drink scene's backgrounds, by background index (the background panel's buttons in order):
// the full-screen picture, its thumbnail and the scene the asset build draws. Adding a background
// is adding an entry here.

#include <vector>

namespace content {

// The scene the generated picture shows.
enum class BackgroundLook {
    CafeCounter,
    PastelBedroom,
    Beach,
    NightCity,
    Park,
    Kitchen,
    StarrySky,
    CandyLand
};

struct Background {
    int index; // the entry's place in the list
    const char* name;
    const char* picture; // full screen, behind the drink
    const char* icon;    // its button in the background panel
    BackgroundLook look;
};

const std::vector<Background>& Backgrounds();

} // namespace content
