#include "Atlas.h"

#include "AssetWriter.h"

#include <algorithm>

namespace assetgen {

std::string Atlas::PageOf(const std::string& path, int width, int height) {
    auto in = [&](const char* folder) { return path.rfind(folder, 0) == 0; };
    if (in("topping/") || in("topping_icon/")) return "atlas/toppings";
    if (in("icon/") || in("bg_icon/")) return "atlas/icons";
    // The loading screen's pieces stand alone: the game's first frame decodes only what it shows,
    // not a page of the menu's pieces.
    if (in("ui/loading_")) return {};
    if (in("ui/") && width * height <= kLargestUiPiece && width < kPageWidth) return "atlas/ui";
    return {};
}

void Atlas::Add(const std::string& path, const Canvas& picture) {
    const std::string page = PageOf(path, picture.Width(), picture.Height());
    if (!page.empty()) pages_[page].push_back({path, picture});
}

void Atlas::Write(AssetWriter& out) const {
    std::string pagesJson, picturesJson;
    for (const auto& [page, entries] : pages_) {
        // Shelves: left to right, a new row when the page's width is used up.
        struct Place {
            int x, y;
        };
        std::vector<Place> places;
        int x = 0, y = 0, rowHeight = 0;
        for (const Entry& e : entries) {
            const int w = e.picture.Width() + 2 * kPadding, h = e.picture.Height() + 2 * kPadding;
            if (x + w > kPageWidth) {
                x = 0;
                y += rowHeight;
                rowHeight = 0;
            }
            places.push_back({x + kPadding, y + kPadding});
            x += w;
            rowHeight = std::max(rowHeight, h);
        }
        // Even, so the page's half-size copy is exactly half of it and the same 0..1 places hold.
        const int height = (y + rowHeight + 1) / 2 * 2;
        Canvas sheet(kPageWidth, height);
        for (size_t i = 0; i < entries.size(); ++i) {
            const Canvas& p = entries[i].picture;
            sheet.Draw(p, {float(places[i].x), float(places[i].y)}, {float(p.Width()), float(p.Height())});
            picturesJson += (picturesJson.empty() ? "" : ", ") + std::string("\"") + entries[i].path +
                            "\": [\"" + page + "\", " + std::to_string(places[i].x) + ", " +
                            std::to_string(places[i].y) + ", " + std::to_string(p.Width()) + ", " +
                            std::to_string(p.Height()) + "]";
        }
        out.Picture(page, sheet);
        pagesJson += (pagesJson.empty() ? "" : ", ") + std::string("\"") + page + "\": [" +
                     std::to_string(kPageWidth) + ", " + std::to_string(height) + "]";
    }
    out.Text("atlas.json", "{\"pages\": {" + pagesJson + "},\n \"pictures\": {" + picturesJson + "}}\n");
}

} // namespace assetgen
