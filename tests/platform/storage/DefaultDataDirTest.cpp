/*
 * Checks the folder DefaultDataDir picks for given values of XDG_DATA_HOME and HOME. The tests
 * place scoped overrides on both variables before the call, so the outcome does not depend on the
 * environment of the person running them.
 */
#include "platform/storage/DefaultDataDir.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace qz {
namespace {

// Sets or clears an environment variable for one test and puts the old value back afterwards.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : name_(name) {
        // Copied at once, because a later setenv or unsetenv may invalidate the pointer from
        // getenv. An empty optional means the variable was unset, which is not the same as set to
        // "".
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvOverride() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultDataDirTest, FollowsTheDataHomeRules) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/home", "/home/ana", "/data/home/quenzy"},
        {nullptr, "/home/ana", "/home/ana/.local/share/quenzy"},
        {"", "/home/ana", "/home/ana/.local/share/quenzy"},
        {"relative/dir", "/home/ana", "/home/ana/.local/share/quenzy"},
    };
    for (const Case& c : cases) {
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(DefaultDataDir("quenzy"), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(DefaultDataDirTest, WithoutHomeFallsBackToThePasswordDatabaseOrAnAbsoluteFolder) {
    EnvOverride xdg("XDG_DATA_HOME", nullptr);
    EnvOverride home("HOME", nullptr);
    std::string dir = DefaultDataDir("quenzy");
    EXPECT_TRUE(dir.ends_with("/.local/share/quenzy") || dir == "./quenzy-data") << dir;
    // Treating a missing HOME as "" would give "/.local/share/quenzy", which the check above alone
    // would accept.
    EXPECT_FALSE(dir.starts_with("/.local")) << dir;
}

} // namespace
} // namespace qz
