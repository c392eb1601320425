#pragma once
// One entry point per family of generated files; main runs them all in order.

#include "AssetWriter.h"

namespace assetgen {

// Loading screen, menu, panels, buttons, badges and prompts ("ui/...").
void WriteUiPictures(AssetWriter& out);
// The liquid's surface band, bubbles and the pour stream ("ui/...").
void WriteDrinkScenePictures(AssetWriter& out);
// Chat bubbles, question chips, typing indicator and character portraits ("ui/...").
void WriteChatPictures(AssetWriter& out);
// Round icon buttons ("icon/...") and the reminders' large icon ("notify/large_icon").
void WriteIcons(AssetWriter& out);
// Topping balls and their panel buttons ("topping/...", "topping_icon/...").
void WriteToppings(AssetWriter& out);
// Cups and full-screen milk ("drink/...", "milk/...").
void WriteDrinks(AssetWriter& out);
// Drink-scene backdrops and their thumbnails ("Bg/...", "bg_icon/...").
void WriteBackgrounds(AssetWriter& out);
// The local test ads' app icon and the consent form's emblem ("ads/...").
void WriteAdPictures(AssetWriter& out);
// The gallery's empty slot, milk options, pour streams and the slot machine ("milk_option/...",
// "pour/...", "ui/diy_slot", "ui/slot_machine").
void WriteDiyPictures(AssetWriter& out);
// The characters' call clips ("video/...").
void WriteClips(AssetWriter& out);
// Music and effects ("sound/...").
void WriteSounds(AssetWriter& out);

} // namespace assetgen
