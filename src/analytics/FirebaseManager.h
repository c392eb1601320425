#pragma once
// The game's link to the analytics service. Each report has a fixed event name and parameter
// list, so the rest of the game only says what happened. Nothing is sent before the service is
// ready (`fireBaseReady`), and the typed reports only from a release build; a refused event is
// dropped, not queued. No operation reports failure to its caller: the service trims or refuses
// what is outside its limits, with a warning line.
//
// Its start-up checks that the service can run, opens the gate, configures the service and
// fetches the remote values that tune the ads settings (AdsSDK). Every answer of the service is
// continued on the main loop.

#include <string>
#include <vector>

#include "ads/ImpressionData.h"
#include "core/SingletonComponent.h"
#include "platform/services/AnalyticsService.h"

class FirebaseManager : public SingletonComponent<FirebaseManager> {
public:
    // The singleton's creation; the instance survives scene changes.
    void OnCreate() override;
    // CheckFireBase().
    void OnFirstActive() override;

    // --- Start-up
    // Starts the service's dependency check; when it answers "available" the gate opens, the
    // service's app and crash reporter come up and InitFirebase() runs. Any other answer logs
    // "Dependencies Firebase Error: ..." and the gate stays shut for the run.
    void CheckFireBase();
    // The in-app defaults ("draw_theme" = 1, not awaited), a 30-minute session time-out, then
    // FetchDataAsync().
    void InitFirebase();
    // Fetches the remote values with a cache age of 0 (always asks); FetchComplete() follows.
    void FetchDataAsync();
    // Logs how the fetch went (activating fetched values, not awaited), then writes the values
    // active now into the five remote-tuned AdsSDK fields, in KeyData's order.
    void FetchComplete();

    // Sends the bare event `name` once the service is ready, in any build; `param` and `value`
    // are not sent.
    void LogEvent(const std::string& name, const std::string& param = "", const std::string& value = "");

    // --- Typed reports: sent when ready and in a release build
    // "check_point_time": "checkpoint_0" (check_point <= 9) or "checkpoint_", integer; the two names.
    void check_point_time(int check_point, const std::string& name_game_cur,
                          const std::string& name_game_max);
    // "start_level": "level_0" (level <= 9) or "level_", integer.
    void check_point_level(int level);
    // "end_level": "level_0" (level < 10) or "level_", integer; "is_win" "win" or "lose".
    void check_point_end(int level, bool isWin);
    // "level_complete": "level"; "timeplayed" as decimal text.
    void level_complete(const std::string& level, int timeplayed);
    // "level_fail": "level"; "failcount" as decimal text.
    void level_fail(const std::string& level, int failcount);
    // "earn_virtual_currency": "virtual_currency_name"; "value" integer; "source".
    void earn_virtual_currency(const std::string& virtual_currency_name, int amount,
                               const std::string& source);
    // "spend_virtual_currency": "virtual_currency_name"; "value" integer; "item_name".
    void spend_virtual_currency(const std::string& virtual_currency_name, int amount,
                                const std::string& item_name);
    void ads_reward_click(const std::string& placement);                             // "reward_click"
    void ads_reward_show(const std::string& placement);                              // "af_reward"
    void ads_reward_fail(const std::string& placement, const std::string& errormsg); // "reward_fail"
    void ads_reward_complete(const std::string& placement);                          // "reward_complete"
    void ads_inter_click();                                                          // "inter_attempt"
    void ads_inter_show();                                                           // "af_inters"
    void ads_inter_display_fail();       // "ads_inter_display_fail"
    void ads_inter_load_fail();          // "ads_inter_load_fail"
    void ads_inter_load_fail_lastest();  // "ads_inter_load_fail_lastest"
    void ads_inter_show_admob();         // "af_inters_admob"
    void ads_inter_display_fail_admob(); // "ads_inter_display_fail_admob"
    void ads_inter_load_fail_admob();    // "ads_inter_load_fail_admob"
    // "ad_impression": "ad_platform" "applovin" (whichever network served), "ad_source",
    // "ad_unit_name", "currency" "USD", "value" (double), "placement", "country_code", "ad_format".
    void ADS_RevenuePain(const ImpressionData& data);

    // Set by the analytics start-up once the service reports itself usable; false until then.
    bool fireBaseReady = false;

    static constexpr const char* kDrawTheme = "draw_theme"; // the in-app default, read by nothing
    static constexpr int kSessionTimeoutMinutes = 30;

private:
    // Writes the remote values into AdsSDK; a value that cannot be read ends it at that key.
    void ApplyRemoteValues();
    // The gate of the typed reports.
    bool TypedReportsOpen() const;
    void SendTyped(const char* name, std::vector<qz::AnalyticsParam> params = {});
};
