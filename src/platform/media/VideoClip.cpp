/*
 * Turns a resource path into a file path without checking that the file exists.
 */
#include "platform/media/VideoClip.h"

#include <filesystem>

#include "platform/render/Pictures.h"

namespace qz {

VideoClip VideoClip::Resource(const std::string& path) {
    return {(std::filesystem::path(Pictures::AssetDir()) / (path + ".mp4")).string()};
}

} // namespace qz
