#pragma once
// The generated pictures, found by resource path: "milk/3" is <asset dir>/milk/3.png. A picture
// that is missing or unreadable is replaced by a magenta placeholder, with one warning per path,
// so a gap in the resources shows on screen instead of stopping the game.
//
// A generated picture may also come as QOI (<path>.qoi beside <path>.png, for what the first frame
// shows): it decodes a few times faster, and is read where it is there.
//
// Real art replaces generated art: a picture found in an art folder (the first of them that has
// it) wins over the generated picture of the same path.
//
// A picture can also be made at run time from others (Compose): it is kept in memory under its
// own path and found by that path like any other, until the process ends.

#include <string>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

namespace qz {

// One picture drawn into another: `picture` centred at `centre` (pixels of the base), scaled so
// its width is `width` pixels, turned by `degrees` (clockwise on screen).
struct PicturePart {
    std::string picture;
    glm::vec2 centre{0.0f};
    float width = 0.0f;
    float degrees = 0.0f;
};

class Pictures {
public:
    static constexpr int kPlaceholderSize = 64; // pixels, both sides

    // The folder the paths are relative to; QZ_ASSET_DIR unless set.
    static void SetAssetDir(const std::string& dir);
    static const std::string& AssetDir();
    // The art folders, looked in first and in this order (none unless set).
    static void SetArtDirs(std::vector<std::string> dirs);
    static const std::vector<std::string>& ArtDirs();
    // The file a picture is read from: its art override where one exists, else the generated one.
    static std::string FileOf(const std::string& path);
    // The picture is read from an art folder rather than the generated ones.
    static bool FromArt(const std::string& path);

    // A new 32-bit RGBA surface of the picture (or the placeholder); the caller frees it.
    static SDL_Surface* Load(const std::string& path);
    // The picture for reading its colours: its half-size copy (half/<path>) where the build made
    // one and no art replaces it, a quarter of the memory of the whole; else as Load. The caller
    // frees it.
    static SDL_Surface* LoadForColours(const std::string& path);
    // Pixel size of the picture, cached per path.
    static glm::ivec2 Size(const std::string& path);
    static bool Exists(const std::string& path);

    // Makes the picture `path`: `base` with `parts` drawn over it in order (smoothly scaled,
    // blended by their opacity). Made once per path: a later call with a path already made does
    // nothing, so the path must name what is drawn. False when `base` cannot be read.
    static bool Compose(const std::string& path, const std::string& base,
                        const std::vector<PicturePart>& parts);
    // The picture was made by Compose.
    static bool IsMade(const std::string& path);
};

} // namespace qz
