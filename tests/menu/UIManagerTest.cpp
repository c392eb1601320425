/*
 * Exercises the menu's home screen: its switches, the settings popup, navigation between screens,
 * the ads shown on the way, and the daily reward. The helpers reduce the screen to one answer,
 * which screen shows or whether a switch is on, and report a mixed state as a failure or an empty
 * name. Most checks pair what the screen shows with the player record, since the drop-down and the
 * popup are two views of the same settings. Steps within a test build on each other, so their
 * order matters.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "ads/AdsSDK.h"
#include "ads/MaxManager.h"
#include "menu/MenuGame.h"
#include "platform/audio/AudioSystem.h"
#include "platform/device/Haptics.h"
#include "platform/runtime/Log.h"
#include "platform/services/LocalMediation.h"
#include "platform/services/MediationSdk.h"
#include "platform/services/Services.h"
#include "platform/storage/Prefs.h"

namespace {

// The settings and daily reward popups are left out, as they are checked on their own and are not
// screens that replace one another.
const char* kScreens[] = {"mainMenu", "playMode", "DIY_mode", "chatMode", "videoMode"};

// The one screen that shows, or "" when none or several do.
std::string ShownScreen(MenuGame& m) {
    std::string shown;
    for (const char* s : kScreens)
        if (m.game.IsActive(s)) {
            // A second active screen gives "", which matches no screen name, so overlapping
            // screens fail the comparison.
            if (!shown.empty()) return "";
            shown = s;
        }
    return shown;
}

bool IndicatorOn(MenuGame& m, const std::string& button) {
    bool on = m.game.IsActive(button + "/on");
    bool off = m.game.IsActive(button + "/off");
    // Both objects are read because a switch showing on and off together, or neither, would go
    // unnoticed if only "on" were looked at.
    EXPECT_NE(on, off) << button << ": exactly one indicator shows";
    return on;
}

} // namespace

TEST(MainMenu, StartsOnTheHomeScreenWithThePickerOnDrinkZeroAndRequestsTheBanner) {
    MenuGame m;
    EXPECT_EQ(ShownScreen(m), "mainMenu");
    EXPECT_FALSE(m.game.IsActive("setting"));
    EXPECT_FALSE(m.game.IsActive("dailyReward"));
    EXPECT_EQ(m.flow().indexMilk, 0);
    EXPECT_EQ(m.Picture(), "drink/0");
    EXPECT_FLOAT_EQ(m.game.Find("content_playMode")->transform.localPosition.y, 200.0f);
    EXPECT_TRUE(AdsManager::ins->_isShowBanner);
    EXPECT_LT(AdsManager::ins->time_banner_interval, 0.1f); // requested as the menu started, not at boot
    EXPECT_EQ(m.Animator("settingAnimator").CurrentStateName(), "default");
    EXPECT_FALSE(m.Clickable("btnSound")) << "the folded drop-down takes no taps";
}

TEST(MainMenu, SoundButtonWithMusicOffInTheRecordStartsTheMusicFromItsBeginning) {
    MenuGame m(R"({"isNew": false, "isMusic": false, "isSound": false})");
    qz::AudioSource& music = *SoundManager::ins->backgroundSound;
    EXPECT_FALSE(IndicatorOn(m, "settingAnimator/btnSound"));
    EXPECT_FALSE(music.isPlaying());

    m.OpenDropdown();
    size_t haptics = m.Haptics();
    m.game.Tap("btnSound");
    EXPECT_TRUE(IndicatorOn(m, "settingAnimator/btnSound"));
    EXPECT_TRUE(m.record().isMusic);
    EXPECT_TRUE(m.record().isSound);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.clip, "sound/music");
    // Close to zero shows that the clip started at this tap and had not been running silently
    // since the menu opened.
    EXPECT_LT(music.time(), 0.05f);
    EXPECT_EQ(m.Haptics(), haptics + 1); // vibration is on in this record

    m.game.Wait(1);
    m.game.Tap("btnSound");
    EXPECT_FALSE(IndicatorOn(m, "settingAnimator/btnSound"));
    EXPECT_FALSE(m.record().isMusic);
    // One button drives both flags, so music and sound have to change together in each direction.
    EXPECT_FALSE(m.record().isSound);
    EXPECT_FALSE(music.isPlaying());
}

TEST(MainMenu, VibrationButtonConfirmsTurningOnWithOneHeavyHapticAndTurnsOffSilently) {
    MenuGame m(R"({"isNew": false, "isVibrate": false})");
    EXPECT_FALSE(IndicatorOn(m, "settingAnimator/btnVibration"));
    m.OpenDropdown();
    // A reference to the growing call list, so later sizes include new calls; the count to compare
    // with is copied beforehand.
    const auto& calls = m.game.app().haptics().Calls();
    size_t before = calls.size();

    m.game.Tap("btnVibration");
    EXPECT_TRUE(m.record().isVibrate);
    EXPECT_TRUE(IndicatorOn(m, "settingAnimator/btnVibration"));
    // The confirming haptic comes although vibration was off until this tap, so the setting has to
    // be switched on before the haptic is asked for.
    ASSERT_EQ(calls.size(), before + 1);
    EXPECT_EQ(calls.back().kind, qz::HapticCallKind::Haptic);
    EXPECT_EQ(calls.back().type, qz::HapticType::HeavyImpact);

    m.game.Tap("btnVibration");
    EXPECT_FALSE(m.record().isVibrate);
    EXPECT_FALSE(IndicatorOn(m, "settingAnimator/btnVibration"));
    // Switching off adds no call: the count is still the one from switching on.
    EXPECT_EQ(calls.size(), before + 1);

    // The change reaches the store at the next save occasion.
    m.game.Run(R"([{"pause": true}])");
    EXPECT_EQ(m.game.Record()["isVibrate"], false);
}

TEST(MainMenu, GearFiresOpenThenCloseAndTheHomeScreenStartsFoldedAgain) {
    MenuGame m;
    qz::Animator& dropdown = m.Animator("settingAnimator");
    m.game.Tap("btn_setting");
    // The triggers are read before a frame runs, because the animator uses them up when it changes
    // state.
    EXPECT_TRUE(dropdown.IsTriggerSet("open"));
    EXPECT_FALSE(dropdown.IsTriggerSet("close"));
    m.game.Wait(0.4);
    EXPECT_EQ(dropdown.CurrentStateName(), "open");
    EXPECT_TRUE(m.Clickable("btnSound"));

    m.game.Tap("btn_setting");
    EXPECT_TRUE(dropdown.IsTriggerSet("close"));
    // The opposite trigger must be clear, or a leftover one could move the drop-down again after
    // this change.
    EXPECT_FALSE(dropdown.IsTriggerSet("open"));
    m.game.Wait(0.4);
    EXPECT_EQ(dropdown.CurrentStateName(), "close");
    EXPECT_FALSE(m.Clickable("btnSound"));

    // Left open, then away and back: the next tap opens it again.
    m.OpenDropdown();
    m.game.Tap("Btn_OpenPlayMode");
    m.game.Tap("Btn_BackToMenu");
    m.game.Frames(1);
    // Coming home folds the drop-down, and the gear's open or closed memory must be reset with it.
    // Otherwise the next tap would fire "close" on a drop-down that is already folded.
    EXPECT_EQ(dropdown.CurrentStateName(), "default");
    m.game.Tap("btn_setting");
    EXPECT_TRUE(dropdown.IsTriggerSet("open"));
    EXPECT_FALSE(dropdown.IsTriggerSet("close"));
    m.game.Wait(0.4);
    EXPECT_EQ(dropdown.CurrentStateName(), "open");
}

TEST(MainMenu, ModeButtonsShowTheirScreenAloneAndBackReturnsHome) {
    struct Case {
        const char* button;
        const char* screen;
    };
    const Case cases[] = {
        {"Btn_OpenPlayMode", "playMode"},
        {"Btn_DIYMode", "DIY_mode"},
        {"Btn_ChatMode", "chatMode"},
        {"Btn_VideoMode", "videoMode"},
    };
    // One menu serves all the cases, so each also shows that the previous trip left the home
    // screen usable.
    MenuGame m;
    for (const Case& c : cases) {
        m.game.Tap(c.button);
        EXPECT_EQ(ShownScreen(m), c.screen) << c.button;
        // The gear belongs to the home screen and must not take taps while another screen shows.
        EXPECT_FALSE(m.Clickable("btn_setting")) << c.button;
        m.game.Frames(1);
        m.game.Tap("Btn_BackToMenu");
        EXPECT_EQ(ShownScreen(m), "mainMenu") << c.button;
        m.game.Frames(1);
    }
}

TEST(MainMenu, TouchFeedbackComesFromTheButtonsThatGiveIt) {
    struct Case {
        const char* button;
        size_t haptics;
    };
    // In order, each from where the one before left the player.
    const Case cases[] = {
        {"btn_setting", 0},    {"btnSound", 1},         {"btnSound", 1},       {"ShowSetting", 1},
        {"Btn_Close", 1},      {"Btn_OpenPlayMode", 1}, {"Btn_Next(true)", 1}, {"Btn_Next(false)", 1},
        {"Btn_BackToMenu", 1}, {"Btn_DIYMode", 1},      {"Btn_BackToMenu", 1}, {"Btn_ChatMode", 1},
        {"Btn_BackToMenu", 1}, {"Btn_VideoMode", 1},    {"Btn_BackToMenu", 1},
    };
    // The sequence cannot be reordered freely: the gear has to open the drop-down before btnSound
    // can be tapped, and the popup must be open before Btn_Close.
    MenuGame m;
    for (const Case& c : cases) {
        size_t before = m.Haptics();
        m.game.Tap(c.button);
        EXPECT_EQ(m.Haptics() - before, c.haptics) << c.button;
        // Gives the drop-down time to unfold before the next button is tapped.
        m.game.Wait(0.4);
    }
}

TEST(MainMenu, SettingsPopupOpensFromTheDropDownAndShowsTheSettingsAsTheyAreNow) {
    // Music is not named in this record and starts out on, so the drop-down tap below switches it
    // off.
    MenuGame m(R"({"isNew": false, "isVibrate": false})");
    m.OpenDropdown();
    m.game.Tap("btnSound"); // music off, from the drop-down
    m.game.Tap("ShowSetting");
    ASSERT_TRUE(m.game.IsActive("setting"));
    EXPECT_FALSE(IndicatorOn(m, "setting/panel/btnSound"));
    EXPECT_FALSE(IndicatorOn(m, "setting/panel/btnVibration"));

    // The drop-down behind the popup is still open: a path reaches the popup's switch, not its.
    ASSERT_TRUE(m.game.IsActive("settingAnimator/btnVibration"));
    m.game.Run(R"([{"tap": "panel/btnVibration"}])");
    EXPECT_TRUE(m.record().isVibrate);
    EXPECT_TRUE(IndicatorOn(m, "setting/panel/btnVibration"));
    // The drop-down still draws the old value although the record has changed; it does not follow
    // while the popup is open.
    EXPECT_FALSE(IndicatorOn(m, "settingAnimator/btnVibration")); // the drop-down's was not tapped
    m.game.Run(R"([{"tap": "setting/panel/btnSound"}])");
    EXPECT_TRUE(m.record().isMusic);
    EXPECT_TRUE(IndicatorOn(m, "setting/panel/btnSound"));
    EXPECT_FALSE(IndicatorOn(m, "settingAnimator/btnSound"));
    // Switches music off again, so that the drop-down tap after closing has to turn it on.
    m.game.Run(R"([{"tap": "setting/panel/btnSound"}])");
    m.game.Tap("Btn_Close");
    EXPECT_FALSE(m.game.IsActive("setting"));

    // Changed in the drop-down while the popup is closed: the popup shows it when it opens again.
    m.game.Tap("btnSound");
    // The tap flips the value in the record, not one remembered by the drop-down: off in the
    // popup, then on here.
    EXPECT_TRUE(m.record().isMusic);
    m.game.Tap("ShowSetting");
    EXPECT_TRUE(IndicatorOn(m, "setting/panel/btnSound"));
    // Opening the popup brings its switches up to date, which must not count as pressing them.
    EXPECT_TRUE(m.record().isMusic);
}

// The other way round: switched off in the popup, the drop-down shows it off, and one tap there
// turns it on again. Both views follow the record whichever one changes it.
TEST(MainMenu, TheDropDownShowsWhatThePopupChanged) {
    // Music and vibration are both on by default here, as one tap on each turns them off.
    MenuGame m(R"({"isNew": false})");
    m.OpenDropdown();
    m.game.Tap("ShowSetting");
    ASSERT_TRUE(m.game.IsActive("setting"));
    m.game.Tap("setting/panel/btnSound");
    m.game.Tap("setting/panel/btnVibration");
    ASSERT_FALSE(m.record().isMusic);
    ASSERT_FALSE(m.record().isVibrate);
    m.game.Tap("Btn_Close");
    m.game.Frames(1);
    m.game.Tap("btn_setting"); // folds the drop-down away...
    m.game.Wait(0.4);
    m.OpenDropdown(); // ...and opens it again
    EXPECT_FALSE(IndicatorOn(m, "settingAnimator/btnSound"));
    EXPECT_FALSE(IndicatorOn(m, "settingAnimator/btnVibration"));
    m.game.Tap("settingAnimator/btnSound");
    // A drop-down with its own idea of the setting would still hold "on" and need two taps to get
    // here.
    EXPECT_TRUE(m.record().isMusic);
    m.game.Frames(1);
    EXPECT_TRUE(IndicatorOn(m, "settingAnimator/btnSound"));
    m.game.Tap("ShowSetting");
    m.game.Frames(1);
    EXPECT_TRUE(IndicatorOn(m, "setting/panel/btnSound"));
    // Vibration was not touched again, so turning music back on must leave it off.
    EXPECT_FALSE(IndicatorOn(m, "setting/panel/btnVibration"));
}

TEST(MainMenu, EveryNavigationWaitsForTheInterstitialItOffers) {
    struct Case {
        const char* button;
        std::function<bool(MenuGame&)> arrived;
    };
    // Builds a check for one screen. The inner lambda keeps a copy of the pointer, which stays
    // valid because string literals live as long as the program.
    auto shows = [](const char* screen) {
        return [screen](MenuGame& m) { return ShownScreen(m) == screen; };
    };
    const Case cases[] = {
        {"ShowSetting", [](MenuGame& m) { return m.game.IsActive("setting"); }},
        {"Btn_Close", [](MenuGame& m) { return !m.game.IsActive("setting"); }},
        {"Btn_OpenPlayMode", shows("playMode")},
        {"Btn_BackToMenu", shows("mainMenu")},
        {"Btn_DIYMode", shows("DIY_mode")},
        {"Btn_BackToMenu", shows("mainMenu")},
        {"Btn_ChatMode", shows("chatMode")},
        {"Btn_BackToMenu", shows("mainMenu")},
        {"Btn_VideoMode", shows("videoMode")},
        {"Btn_BackToMenu", shows("mainMenu")},
    };
    MenuGame m;
    m.game.app().adSettings().interstitial = qz::AdFill::Fill;
    AdsSDK::ins->timeAdsCapping = 0; // an ad at every navigation, also right after the last one
    qz::LocalMediation& network = m.game.app().mediation();
    // Until a load (or a retry of the loads that found no fill at start) brings an interstitial.
    auto waitForAd = [&] {
        for (int i = 0; i < 60 * 20 && !MaxManager::ins->IsLoadedInterstitial(); ++i)
            m.game.Frames(1);
        ASSERT_TRUE(MaxManager::ins->IsLoadedInterstitial());
    };
    m.OpenDropdown();
    for (const Case& c : cases) {
        // The previous navigation used up an interstitial, so a new one must be loaded before the
        // next tap.
        waitForAd();
        m.game.Tap(c.button);
        // Closing the popup is the exception: it has to take effect at once, with no ad and no
        // frames run.
        if (std::string(c.button) == "Btn_Close") {
            EXPECT_EQ(network.Screen(), nullptr) << "closing the popup offers no ad";
            EXPECT_TRUE(c.arrived(m));
            continue;
        }
        ASSERT_NE(network.Screen(), nullptr) << c.button << ": the ad covers the screen";
        m.game.Frames(2);
        EXPECT_FALSE(c.arrived(m)) << c.button << " changed the screen before the ad closed";
        // The ad's close button is locked at first, so the wait goes a little past the lock before
        // tapping it.
        m.game.Wait(qz::TestAdScreen::kInterstitialLock + 0.1);
        m.game.Tap("adClose");
        m.game.Frames(4);
        EXPECT_TRUE(c.arrived(m)) << c.button;
    }

    // The drink button too: the drink scene loads only after the ad.
    waitForAd();
    m.game.Tap("Btn_OpenPlayMode");
    m.game.Wait(qz::TestAdScreen::kInterstitialLock + 0.1);
    m.game.Tap("adClose");
    // Opening the picker already cost one ad, so the drink button needs another to be ready.
    waitForAd();
    m.game.Frames(4);
    m.game.Tap("Btn_Drink");
    m.game.Frames(5);
    // Five frames would be enough to load the scene without an ad, so still being in Main shows
    // that the load is held back.
    EXPECT_EQ(m.game.Scene(), "Main");
    m.game.Wait(qz::TestAdScreen::kInterstitialLock + 0.1);
    m.game.Tap("adClose");
    m.game.Frames(6);
    EXPECT_EQ(m.game.Scene(), "Game");
}

TEST(MainMenu, LeavingTheDIYBuilderOpensTheMenuOnTheGalleryOnce) {
    MenuGame m;
    m.flow().exitFromDIY = true;
    m.game.engine().LoadScene("Main");
    m.game.Frames(3);
    EXPECT_EQ(ShownScreen(m), "DIY_mode");
    // The flag is used up by this visit. Left set, it would send the later, ordinary return to the
    // gallery as well.
    EXPECT_FALSE(m.flow().exitFromDIY);

    m.game.engine().LoadScene("Main");
    m.game.Frames(3);
    EXPECT_EQ(ShownScreen(m), "mainMenu");
}

TEST(MainMenu, DailyRewardShowsOnlyWhenTheStoredTimeIsOneWholeDayAgo) {
    // The popup needs a gap of at least 24 and less than 48 hours: 47.5 h is 1.98 days and counts
    // as one, while 49 h is 2.04 days and counts as two. Being a day late therefore gives no
    // reward.
    struct Case {
        const char* stored; // empty: no key
        bool shown;
    };
    // The harness's clock starts at 2026-12-22T10:00:00.
    const Case cases[] = {
        {"2026-12-21T09:00:00", true},  // 25 h
        {"2026-12-20T10:30:00", true},  // 47.5 h
        {"2026-12-21T11:00:00", false}, // 23 h
        {"2026-12-20T09:00:00", false}, // 49 h
        {"2026-12-23T10:00:00", false}, // in the future
        {"", false},                    // never stored
        {"yesterday at noon", false},   // not a date: a warning, no popup
    };
    for (const Case& c : cases) {
        MenuGame m;
        // An empty entry leaves the key unset, which tests a missing time and not an empty one.
        // The value is written after the menu has booted, so only the routine started below is
        // meant to react to it.
        if (*c.stored) {
            ASSERT_TRUE(qz::Prefs::Store().SetString("daily_reward_time", c.stored));
        }
        UIManager& ui = m.ui();
        // The routine is started directly with a delay of 1 s and a reward of 3. Waiting 0.9 s and
        // then 0.2 s checks both sides of that delay, at 0.9 s and 1.1 s.
        ui.StartRoutine(ui.IE_CheckDailyReward(1.0f, 3));
        m.game.Wait(0.9);
        EXPECT_FALSE(m.game.IsActive("dailyReward")) << c.stored << ": not before the delay";
        m.game.Wait(0.2);
        EXPECT_EQ(m.game.IsActive("dailyReward"), c.shown) << c.stored;
        if (c.shown) {
            EXPECT_EQ(m.game.Describe("numberRewardTxt")["text"], "+3 spin");
            m.game.Tap("CloseRewardPopup");
            EXPECT_FALSE(m.game.IsActive("dailyReward"));
        }
    }
}
