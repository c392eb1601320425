#pragma once
// A video clip: the file it is read from. Clips of the game are found by resource path
// ("video/ami" is <asset dir>/video/ami.mp4).

#include <string>

namespace qz {

struct VideoClip {
    std::string file; // empty: no clip

    static VideoClip Resource(const std::string& path);
    bool empty() const { return file.empty(); }
    friend bool operator==(const VideoClip&, const VideoClip&) = default;
};

} // namespace qz
