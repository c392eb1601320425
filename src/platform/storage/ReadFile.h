#pragma once
// Reads a file that comes from outside the game (a script, a settings file, a recording). Only a
// regular file up to a stated size is read: a FIFO would block the start forever and a device such
// as /dev/zero would never end, so both are refused before a byte is read.

#include <cstddef>
#include <string>

namespace qz {

// True with the whole file in `out`; false with `error` saying why ("not a regular file", "larger
// than N bytes", or the system's reason) and `out` untouched.
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string* error);

} // namespace qz
