#pragma once
// How a graphic is drawn, as a small value: named integer properties. The one the renderer
// reads is "_StencilComp", the comparison against the nearest Mask above the graphic:
//   8 always     plain drawing (clipped to the masks' rectangles)
//   3 equal      only where the mask's graphic is
//   6 not equal  everywhere except where the mask's graphic is (a cut-out)
// A graphic hands out copies, so changing one never changes the graphic's own.

#include <map>
#include <string>

namespace qz {

struct Material {
    static constexpr int kCompareEqual = 3;
    static constexpr int kCompareNotEqual = 6;
    static constexpr int kCompareAlways = 8;

    std::string name = "UI/Default";
    std::map<std::string, int> ints{{"_StencilComp", kCompareAlways}, {"_Stencil", 0}};

    bool HasProperty(const std::string& key) const { return ints.count(key) != 0; }
    int GetInt(const std::string& key, int fallback = 0) const {
        auto it = ints.find(key);
        return it == ints.end() ? fallback : it->second;
    }
    void SetInt(const std::string& key, int value) { ints[key] = value; }
    int StencilComp() const { return GetInt("_StencilComp", kCompareAlways); }
};

} // namespace qz
