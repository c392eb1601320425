#pragma once
// Names of every analytics event the game sends, with the moment that sends it.

#include <array>

namespace EventName {

// Name-only events (FirebaseManager::LogEvent).
inline constexpr const char* open_app = "open_app";                           // ads start-up done, once a run
inline constexpr const char* af_AOA = "af_AOA";                               // an app-open ad is shown
inline constexpr const char* start_play_popular = "start_play_popular";       // ready-made drink 0 started
inline constexpr const char* start_play_top = "start_play_top";               // drink 1
inline constexpr const char* start_play_new = "start_play_new";               // drink 2
inline constexpr const char* start_play_hit = "start_play_hit";               // drink 3
inline constexpr const char* start_play_super_hit = "start_play_super_hit";   // drink 4
inline constexpr const char* start_play_super_wow = "start_play_super_wow";   // drink 5
inline constexpr const char* start_play_super_best = "start_play_super_best"; // drink 6
inline constexpr const char* start_play_super_special = "start_play_super_special"; // drink 7
inline constexpr const char* start_DIY = "start_DIY";   // the milk of a new custom drink confirmed
inline constexpr const char* finish_DIY = "finish_DIY"; // a custom drink saved
// A background unlocked by a rewarded ad.
inline constexpr const char* reward_background = "reward_background";
inline constexpr const char* refill_play = "refill_play"; // a shake refills the cup

// The start events of the ready-made drinks by drink index; an index past the end sends nothing.
inline constexpr std::array<const char*, 8> start_play = {
    start_play_popular,   start_play_top,       start_play_new,        start_play_hit,
    start_play_super_hit, start_play_super_wow, start_play_super_best, start_play_super_special};

// Events of the typed reports (FirebaseManager's other operations).
inline constexpr const char* check_point_time = "check_point_time";
inline constexpr const char* start_level = "start_level";
inline constexpr const char* end_level = "end_level";
inline constexpr const char* level_complete = "level_complete";
inline constexpr const char* level_fail = "level_fail";
inline constexpr const char* earn_virtual_currency = "earn_virtual_currency";
inline constexpr const char* spend_virtual_currency = "spend_virtual_currency";
inline constexpr const char* reward_click = "reward_click";
inline constexpr const char* af_reward = "af_reward";
inline constexpr const char* reward_fail = "reward_fail";
inline constexpr const char* reward_complete = "reward_complete";
inline constexpr const char* inter_attempt = "inter_attempt";
inline constexpr const char* af_inters = "af_inters";
inline constexpr const char* ads_inter_display_fail = "ads_inter_display_fail";
inline constexpr const char* ads_inter_load_fail = "ads_inter_load_fail";
inline constexpr const char* ads_inter_load_fail_lastest = "ads_inter_load_fail_lastest";
inline constexpr const char* af_inters_admob = "af_inters_admob";
inline constexpr const char* ads_inter_display_fail_admob = "ads_inter_display_fail_admob";
inline constexpr const char* ads_inter_load_fail_admob = "ads_inter_load_fail_admob";
inline constexpr const char* ad_impression = "ad_impression";

} // namespace EventName
