#pragma once
// The game's pastel palette: every picture picks from these so the screens belong together.

#include "Canvas.h"

namespace assetgen::palette {

inline const Color kMilkTea = Hex(0xE9D3B4);
inline const Color kMilkTeaDeep = Hex(0xC9A27C);
inline const Color kTaro = Hex(0xC7A8E0);
inline const Color kTaroDeep = Hex(0x9C78C6);
inline const Color kMatcha = Hex(0xB5D98F);
inline const Color kMatchaDeep = Hex(0x86B866);
inline const Color kStrawberry = Hex(0xF7A8BE);
inline const Color kStrawberryDeep = Hex(0xE9799A);
inline const Color kMango = Hex(0xFFD77A);
inline const Color kMangoDeep = Hex(0xF5B845);
inline const Color kChocolate = Hex(0x8A5A44);
inline const Color kChocolateDeep = Hex(0x5E3B2C);
inline const Color kSky = Hex(0xA8D8F5);
inline const Color kSkyDeep = Hex(0x72B7E6);
inline const Color kCream = Hex(0xFFF6EA);
inline const Color kWhite = Hex(0xFFFFFF);
// The friendly dark used for outlines and icon ink: a warm brown, never black.
inline const Color kInk = Hex(0x6B4A3A);
inline const Color kShadow = Hex(0x5A3B2E, 0.28f);

} // namespace assetgen::palette
