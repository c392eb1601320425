#pragma once

#include <string>

namespace qz {

// The data folder when none is given: $XDG_DATA_HOME/quenzy when XDG_DATA_HOME is an absolute
// path, else ~/.local/share/quenzy (home from $HOME, else the password database), else
// ./quenzy-data when no home is known.
std::string DefaultDataDir();

} // namespace qz
