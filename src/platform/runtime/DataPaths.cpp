/*
 * Tests the candidate folders on disk, the installed layout before the build tree, and leaves a
 * path empty when its folder is not there.
 */
#include "platform/runtime/DataPaths.h"

#include <filesystem>

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

namespace qz {
namespace {

namespace fs = std::filesystem;

std::string ExecutableDir() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    // SDL allocated this string, so it is copied and then freed with SDL_free.
    std::string dir = base;
    SDL_free(base);
    return dir;
}

std::string IfFolder(const fs::path& path) {
    // With an error code is_directory reports failure as false instead of throwing.
    std::error_code ec;
    return fs::is_directory(path, ec) ? path.lexically_normal().string() : std::string();
}

} // namespace

DataPaths FindDataPaths(const std::string& appName, const std::string& executableDir) {
    const std::string exe = executableDir.empty() ? ExecutableDir() : executableDir;
    DataPaths paths;
    if (exe.empty()) return paths;
    const fs::path share = fs::path(exe) / ".." / "share" / appName;
    paths.assets = IfFolder(share / "assets");
    paths.fonts = IfFolder(share / "fonts");
    // Reached without installed assets; fonts have no such second place.
    if (paths.assets.empty()) paths.assets = IfFolder(fs::path(exe) / "assets");
    return paths;
}

} // namespace qz
