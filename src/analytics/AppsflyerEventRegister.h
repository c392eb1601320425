#pragma once
// Attribution hooks called beside the matching ad events. The attribution service takes no
// in-app events from this game, so the hooks send nothing; each keeps a count of its calls so a
// run can show that the moments were reached.

#include <array>
#include <cstdint>

class AppsflyerEventRegister {
public:
    enum class Hook {
        af_inters_call,
        af_inters_displayed,
        af_rewarded_call,
        af_rewarded_displayed,
        af_rewarded_ad_completed
    };

    static void af_inters_call() { Count(Hook::af_inters_call); }
    static void af_inters_displayed() { Count(Hook::af_inters_displayed); }
    static void af_rewarded_call() { Count(Hook::af_rewarded_call); }
    static void af_rewarded_displayed() { Count(Hook::af_rewarded_displayed); }
    static void af_rewarded_ad_completed() { Count(Hook::af_rewarded_ad_completed); }

    // Calls of `hook` since the process started.
    static int64_t Calls(Hook hook) { return counts_[size_t(hook)]; }

private:
    static void Count(Hook hook) { ++counts_[size_t(hook)]; }
    static inline std::array<int64_t, 5> counts_{};
};
