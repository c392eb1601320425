#pragma once
// The menu as a player meets it: booted to the home screen, with short ways to read what the
// screen shows and what the game asked of the haptics and the music channel.

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "menu/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "support/GameHarness.h"

struct MenuGame {
    GameHarness game;

    // Boots to the menu; `record` (JSON) is the stored player record and `analytics` the analytics
    // service's settings file, when not empty.
    explicit MenuGame(const std::string& record = "", const std::string& analytics = "") {
        if (!record.empty()) SeedStore(game.dataDir(), "PLAYER_DATA", record);
        if (!analytics.empty()) std::ofstream(game.dataDir() + "/analytics.json") << analytics;
        game.BootToMenu();
        game.Frames(2); // the menu controller's first frame has run
    }

    UIManager& ui() {
        qz::GameObject* root = game.Find("Main");
        EXPECT_TRUE(root && root->GetComponent<UIManager>()) << "the menu scene has no UIManager";
        return *root->GetComponent<UIManager>();
    }
    qz::Animator& Animator(const std::string& path) {
        qz::GameObject* o = game.Find(path);
        EXPECT_TRUE(o && o->GetComponent<qz::Animator>()) << "no animator at " << path;
        return *o->GetComponent<qz::Animator>();
    }
    PlayerData& record() { return *DataManager::ins->playerData; }
    GameManager& flow() { return *GameManager::ins; }
    size_t Haptics() { return game.app().haptics().Calls().size(); }
    bool Clickable(const std::string& name) { return qz::FindClickable(game.engine(), name) != nullptr; }
    // The picture the picker shows.
    std::string Picture() { return game.Describe("content_playMode")["sprite"].get<std::string>(); }

    // Taps the gear and lets the drop-down unfold.
    void OpenDropdown() {
        game.Tap("btn_setting");
        game.Wait(0.4);
    }
};
