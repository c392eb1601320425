#pragma once
// Packs the small pictures drawn many at a time (toppings, their icons, the UI icons, the
// background icons and the small UI pieces but the loading screen's) into a few large pages, so the game
// draws a whole panel or cupful from one texture. Each picture is still written on its own too; atlas.json
// says where each one lies:
//   {"pages": {"atlas/toppings": [w, h], ...},
//    "pictures": {"topping/0": ["atlas/toppings", x, y, w, h], ...}}   (pixels, y down)

#include "Canvas.h"

#include <map>
#include <string>
#include <vector>

namespace assetgen {

class AssetWriter;

class Atlas {
public:
    static constexpr int kPageWidth = 2048;
    static constexpr int kPadding = 2; // transparent pixels around each picture, against bleeding

    // UI pictures up to this many pixels share a page (badges, chips, buttons); larger ones stand
    // alone, so a screen that shows one does not keep a page of others.
    static constexpr int kLargestUiPiece = 100000;

    // The page a picture goes on, or empty when it stays a picture of its own.
    static std::string PageOf(const std::string& path, int width, int height);

    void Add(const std::string& path, const Canvas& picture);
    // Writes the pages and atlas.json.
    void Write(AssetWriter& out) const;

private:
    struct Entry {
        std::string path;
        Canvas picture;
    };
    std::map<std::string, std::vector<Entry>> pages_; // by page, pictures in the order added
};

} // namespace assetgen
