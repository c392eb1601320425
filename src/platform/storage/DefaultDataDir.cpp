#include "platform/storage/DefaultDataDir.h"

#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace qz {
namespace {

bool isAbsolute(const char* path) {
    return path && path[0] == '/';
}

std::string homeFromPasswd() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    return isAbsolute(found->pw_dir) ? std::string(found->pw_dir) : std::string();
}

} // namespace

std::string DefaultDataDir(const std::string& appName) {
    // A relative XDG_DATA_HOME is invalid and is ignored, as the base-directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); isAbsolute(xdg))
        return std::string(xdg) + "/" + appName;
    std::string home;
    if (const char* env = std::getenv("HOME"); isAbsolute(env)) home = env;
    if (home.empty()) home = homeFromPasswd();
    if (home.empty()) return "./" + appName + "-data";
    return home + "/.local/share/" + appName;
}

} // namespace qz
