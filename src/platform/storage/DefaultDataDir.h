#pragma once

#include <string>

namespace qz {

// The data folder of the application `appName` when none is given: $XDG_DATA_HOME/<appName>
// when XDG_DATA_HOME is an absolute path, else ~/.local/share/<appName> (home from $HOME, else the
// password database), else ./<appName>-data when no home is known.
std::string DefaultDataDir(const std::string& appName);

} // namespace qz
