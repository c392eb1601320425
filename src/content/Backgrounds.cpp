/*
 * Holds the background table and hands out a read-only reference to the one copy.
 */
#include "content/Backgrounds.h"

namespace content {

namespace {

using L = BackgroundLook;

// Each `index` must equal the row's position; the picture numbers run one ahead, so index 3 uses
// Bg/4 and bg_icon/4.
const std::vector<Background> kBackgrounds = {
    {0, "cafe counter", "Bg/1", "bg_icon/1", L::CafeCounter},
    {1, "pastel bedroom", "Bg/2", "bg_icon/2", L::PastelBedroom},
    {2, "beach", "Bg/3", "bg_icon/3", L::Beach},
    {3, "night city", "Bg/4", "bg_icon/4", L::NightCity},
    {4, "park", "Bg/5", "bg_icon/5", L::Park},
    {5, "kitchen", "Bg/6", "bg_icon/6", L::Kitchen},
    {6, "starry sky", "Bg/7", "bg_icon/7", L::StarrySky},
    {7, "candy land", "Bg/8", "bg_icon/8", L::CandyLand},
};

} // namespace

const std::vector<Background>& Backgrounds() {
    return kBackgrounds;
}

} // namespace content
