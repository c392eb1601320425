#pragma once
// Reading a small file that comes from outside (a settings file, a server stand-in, a record left
// by an earlier run): only a regular file is read, never a pipe, a device or a folder, and never
// more than a stated size, so a wrong path cannot hang or flood the game.

#include <cstddef>
#include <string>

namespace qz {

enum class SmallFileResult { Read, Missing, NotRegular, TooLarge, Unreadable };

// Reads the whole file at `path` into `out` when it is a regular file of at most `maxBytes`.
// Anything else leaves `out` empty; `why` (when given) then says what was wrong.
SmallFileResult ReadSmallFile(const std::string& path, size_t maxBytes, std::string& out, std::string* why);

} // namespace qz
