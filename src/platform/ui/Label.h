#pragma once
// A text widget: rich text (see RichText.h) in a font size, bold and italic, aligned nine ways in
// its rectangle, optionally wrapped at the rectangle's width. Lines that do not fit the height
// either overflow it or, with Truncate, are left out. The drawn text is one texture kept by its
// content, so a label that does not change costs no text work.

#include <optional>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/TextLayout.h"

namespace qz {

enum class TextOverflow { Overflow, Truncate };

class Label : public Graphic {
public:
    void Describe(nlohmann::ordered_json& out) const override;

    const std::string& text() const { return text_; }
    void SetText(const std::string& text);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    bool bold() const { return bold_; }
    void SetBold(bool bold);
    bool italic() const { return italic_; }
    void SetItalic(bool italic);
    bool wordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    bool richText() const { return richText_; }
    void SetRichText(bool rich);

    TextAnchor alignment = TextAnchor::UpperLeft;
    TextOverflow overflow = TextOverflow::Overflow;

    // Width of the text on unwrapped lines; height of the text as laid out at the current width.
    float preferredWidth() const;
    float preferredHeight() const;
    // The lines as drawn in the current rectangle.
    const TextLayout& CurrentLayout() const;

    float PreferredSize(Axis axis) const override {
        return axis == Axis::Horizontal ? preferredWidth() : preferredHeight();
    }
    void FillMesh(const RectPlacement& rect, MeshContext& ctx, UiMesh& mesh) const override;

private:
    const TextLayout& LayoutFor(bool wrap, float width) const;
    void Changed();

    std::string text_;
    float fontSize_ = 36.0f; // canvas units
    bool bold_ = false;
    bool italic_ = false;
    bool wordWrap_ = true;
    float lineSpacing_ = 1.0f;
    bool richText_ = true;

    // Two cached layouts: unwrapped (preferred width) and wrapped at the last width asked.
    struct Cached {
        uint64_t version = ~0ull;
        float width = -1.0f;
        TextLayout layout;
    };
    mutable Cached unwrapped_;
    mutable Cached wrapped_;
    uint64_t version_ = 0;
};

} // namespace qz
