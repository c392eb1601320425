#pragma once
// A picture by resource path plus its pixel size, as an image or a sprite renderer shows it.

#include <string>

#include <glm/glm.hpp>

namespace qz {

struct Sprite {
    std::string path;   // resource path ("milk/3"); empty for none
    glm::ivec2 size{0}; // pixels of the picture

    // The picture at `path` with its size read from the resources (the placeholder's size when
    // the picture is missing).
    static Sprite Load(const std::string& path);

    bool empty() const { return path.empty(); }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

} // namespace qz
