#include "drink_scene/ToppingCounter.h"

#include <algorithm>
#include <string>

#include "drink_scene/IngameManager.h"

void ToppingCounter::OnFrame() {
    if (!text || !IngameManager::ins) return;
    const int added = std::min(IngameManager::ins->countAllTopping, IngameManager::kBuildToppings);
    if (added == shown_) return;
    shown_ = added;
    text->SetText(std::to_string(added) + "/" + std::to_string(IngameManager::kBuildToppings));
}
