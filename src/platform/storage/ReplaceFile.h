#pragma once
// Writes a whole file the game made (a recording) so that a failed write leaves the old file
// whole: the text goes into a file beside the target, which is then moved over it.

#include <string>

namespace qz {

// True when `path` holds `text`; false with `error` saying why, and no file left beside it.
bool ReplaceFile(const std::string& path, const std::string& text, std::string* error);

} // namespace qz
