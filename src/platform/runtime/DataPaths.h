#pragma once
// Where an application finds the files it ships with, relative to its own executable, so it runs
// from any working folder: installed, <exe dir>/../share/<app>/assets and .../fonts; in a build
// tree, <exe dir>/assets beside the program. A field stays empty where no such folder is.

#include <string>

namespace qz {

struct DataPaths {
    std::string assets; // the generated pictures and sounds
    std::string fonts;  // the UI's font files
};

// Looks beside `executableDir` (SDL's base path when empty).
DataPaths FindDataPaths(const std::string& appName, const std::string& executableDir = "");

} // namespace qz
