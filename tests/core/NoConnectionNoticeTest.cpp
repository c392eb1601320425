#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "platform/device/SystemScreens.h"
#include "support/GameHarness.h"

namespace {

// The notice shown offline, with the device's settings screens replaced by `screens`.
struct Offline {
    explicit Offline(qz::SystemScreens& screens) : game(GameHarness::Options{.offline = true}) {
        game.Launch();
        game.Wait(1);
        qz::Device::Use({&qz::Device::Network(), &qz::Device::Haptic(), &screens});
    }
    GameHarness game;
};

} // namespace

// Where the button finds nothing to open, the notice says so in a line of its own; where it opens
// the settings, that line stays hidden.
TEST(NoConnectionNotice, SaysSoWhenNoNetworkSettingsCanBeOpened) {
    std::vector<std::string> started;
    auto launcher = [&](const std::string& path, const std::vector<std::string>&, std::string*) {
        started.push_back(path);
        return true;
    };
    {
        qz::SystemScreens none("", launcher);
        Offline o(none);
        ASSERT_TRUE(o.game.IsActive("checkInternet"));
        EXPECT_FALSE(o.game.IsActive("checkInternet/panel/noSettingsLine"));
        o.game.Tap("btn_okWifi");
        EXPECT_TRUE(o.game.IsActive("checkInternet/panel/noSettingsLine"));
        EXPECT_TRUE(started.empty());
    }
    TempDir bin;
    const std::string program = bin.path() + "/" + qz::SystemScreens::WifiSettingsPrograms().front().name;
    std::ofstream(program) << "#!/bin/sh\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    qz::SystemScreens installed(bin.path(), launcher);
    Offline o(installed);
    o.game.Tap("btn_okWifi");
    EXPECT_EQ(started.size(), 1u);
    EXPECT_FALSE(o.game.IsActive("checkInternet/panel/noSettingsLine"));
}
