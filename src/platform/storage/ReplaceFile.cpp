/*
 * Writes a sibling file, then renames it over the target; either failure deletes the sibling.
 */
#include "platform/storage/ReplaceFile.h"

#include <filesystem>
#include <fstream>

namespace qz {

bool ReplaceFile(const std::string& path, const std::string& text, std::string* error) {
    const std::string temp = path + ".part";
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffer, so a late write error still shows in the check below.
        out.close();
        if (!out) {
            if (error) *error = "cannot write \"" + temp + "\"";
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // Taken before remove below overwrites ec.
        if (error) *error = ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace qz
