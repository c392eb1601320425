#pragma once
// The analytics start-up opens the gate once the service's dependency check answers (at the
// second frame). A test can open it at once, right after the launch, or have the check answer
// with another status so that only the test decides.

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

// The dependency check of this run answers `status`; call it right after the launch.
inline void AnswerDependencyCheck(GameHarness& game, qz::DependencyStatus status) {
    game.app().analytics().SetDependencyStatus(status);
}

// Names of the stored events, oldest first, leaving out those named in `except`.
inline std::vector<std::string> EventNames(GameHarness& game,
                                           std::initializer_list<std::string> except = {}) {
    std::vector<std::string> names;
    for (const qz::StoredEvent& e : game.app().analytics().Events())
        if (std::find(except.begin(), except.end(), e.name) == except.end()) names.push_back(e.name);
    return names;
}

// The rewarded ad the mediation network keeps loading in the background reports each failed load.
inline constexpr const char* kBackgroundLoadFail = "reward_fail";
