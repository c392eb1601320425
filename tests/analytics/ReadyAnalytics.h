#pragma once
// The analytics start-up is not part of the game yet, so a normal run never sends an event. A
// test marks the service ready right after the launch, before the first frame, as the start-up
// will once the service answers its check.

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/FirebaseManager.h"
#include "support/GameHarness.h"

inline void MarkAnalyticsReady(GameHarness& game) {
    ASSERT_TRUE(FirebaseManager::ins) << "the loading scene makes the analytics manager";
    FirebaseManager::ins->fireBaseReady = true;
    game.app().analytics().SetReady(true);
}

// Names of the stored events, oldest first, leaving out those named in `except`.
inline std::vector<std::string> EventNames(GameHarness& game, std::initializer_list<std::string> except) {
    std::vector<std::string> names;
    for (const qz::StoredEvent& e : game.app().analytics().Events())
        if (std::find(except.begin(), except.end(), e.name) == except.end()) names.push_back(e.name);
    return names;
}

// The rewarded ad the mediation network keeps loading in the background reports each failed load.
inline constexpr const char* kBackgroundLoadFail = "reward_fail";

// Names of the stored events, oldest first, leaving out `except`.
inline std::vector<std::string> EventNames(GameHarness& game, const std::string& except = "") {
    std::vector<std::string> names;
    for (const qz::StoredEvent& e : game.app().analytics().Events())
        if (e.name != except) names.push_back(e.name);
    return names;
}
