#pragma once
// A button handler of the drink scene's controller. It reaches the controller when tapped, so a
// tap after the scene is gone does nothing.

#include <functional>

#include "drink_scene/IngameManager.h"

template <class F> std::function<void()> OnScene(F f) {
    return [f] {
        if (IngameManager::ins) f(*IngameManager::ins);
    };
}
