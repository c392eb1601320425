/*
 * Measures text for the layout pass and draws it as one textured quad. Setters raise a version
 * through Changed, and LayoutFor lays the text out again only when that version or the wrap width
 * differs from its cached result. FillMesh draws the lines into a surface through a texture cache,
 * keyed by what affects those pixels, and then places the block by the alignment. The label's
 * alpha stays out of the texture and goes into the quad's colour.
 */
#include "platform/ui/Label.h"

#include <cmath>

#include <spdlog/fmt/fmt.h>

#include "platform/render/Textures.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/LayoutRebuilder.h"

namespace qz {
namespace {

// Straight-alpha "over" of a rendered run onto the label's surface.
void BlendOnto(SDL_Surface* dst, SDL_Surface* src, int ox, int oy, float alpha) {
    // Converted so that each pixel is four bytes in the order R, G, B, A, as the loops below index
    // them.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return;
    for (int y = 0; y < s->h; ++y) {
        int dy = oy + y;
        if (dy < 0 || dy >= dst->h) continue;
        const auto* srow = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        auto* drow = static_cast<Uint8*>(dst->pixels) + dy * dst->pitch;
        for (int x = 0; x < s->w; ++x) {
            int dx = ox + x;
            if (dx < 0 || dx >= dst->w) continue;
            const Uint8* sp = srow + x * 4;
            Uint8* dp = drow + dx * 4;
            float sa = sp[3] / 255.0f * alpha, da = dp[3] / 255.0f;
            // Skipping clear pixels also keeps oa above zero for the division below. Over an empty
            // pixel, sa of 0.5 gives oa of 0.5, so the source colour comes through unchanged.
            if (sa <= 0) continue;
            float oa = sa + da * (1 - sa);
            for (int k = 0; k < 3; ++k)
                dp[k] = Uint8((sp[k] * sa + dp[k] * da * (1 - sa)) / oa + 0.5f);
            dp[3] = Uint8(oa * 255.0f + 0.5f);
        }
    }
    SDL_FreeSurface(s);
}

SDL_Color ToColor(glm::vec4 c) {
    auto b = [](float v) { return Uint8(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), 255};
}

} // namespace

void Label::Describe(nlohmann::ordered_json& out) const {
    out["text"] = text_;
}

void Label::Changed() {
    ++version_;
    LayoutRebuilder::MarkDirty();
}

void Label::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    Changed();
}

void Label::SetFontSize(float size) {
    if (size == fontSize_ || size <= 0) return;
    fontSize_ = size;
    Changed();
}

void Label::SetBold(bool b) {
    if (b == bold_) return;
    bold_ = b;
    Changed();
}

void Label::SetItalic(bool i) {
    if (i == italic_) return;
    italic_ = i;
    Changed();
}

void Label::SetWordWrap(bool wrap) {
    if (wrap == wordWrap_) return;
    wordWrap_ = wrap;
    Changed();
}

void Label::SetLineSpacing(float spacing) {
    if (spacing == lineSpacing_ || spacing <= 0) return;
    lineSpacing_ = spacing;
    Changed();
}

void Label::SetRichText(bool rich) {
    if (rich == richText_) return;
    richText_ = rich;
    Changed();
}

const TextLayout& Label::LayoutFor(bool wrap, float width) const {
    // Wrapped and unwrapped results have separate slots, so measuring the preferred width does not
    // push out the layout used for drawing. The returned reference points into the slot and its
    // content changes when that slot is next laid out.
    Cached& c = wrap ? wrapped_ : unwrapped_;
    // The width has no effect without wrapping, so it is fixed at 0 to keep the cache comparison
    // steady.
    if (!wrap) width = 0;
    if (c.version == version_ && c.width == width) return c.layout;
    TextSettings s;
    s.text = text_;
    s.base.size = fontSize_;
    s.base.bold = bold_;
    s.base.italic = italic_;
    s.richText = richText_;
    s.wrap = wrap;
    s.wrapWidth = width;
    s.lineSpacing = lineSpacing_;
    c.layout = LayOutText(s);
    c.version = version_;
    c.width = width;
    return c.layout;
}

float Label::preferredWidth() const {
    // Measured without wrapping, so the result does not depend on the rectangle's current width.
    return std::ceil(LayoutFor(false, 0).width);
}

float Label::preferredHeight() const {
    // With word wrap on, this follows the current width, so the width must be settled before the
    // height is asked for.
    return std::ceil(CurrentLayout().height);
}

const TextLayout& Label::CurrentLayout() const {
    RectTransform* rt = rectTransform();
    float width = rt ? rt->Size().x : 0.0f;
    return wordWrap_ && width > 0 ? LayoutFor(true, width) : LayoutFor(false, 0);
}

void Label::FillMesh(const RectPlacement& rect, MeshContext& ctx, UiMesh& mesh) const {
    if (!ctx.textures || text_.empty()) return;
    const TextLayout& layout =
        wordWrap_ && rect.size.x > 0 ? LayoutFor(true, rect.size.x) : LayoutFor(false, 0);
    size_t lineCount = layout.lines.size();
    float height = layout.height;
    if (overflow == TextOverflow::Truncate) {
        lineCount = 0;
        for (const TextLine& l : layout.lines) {
            // Only whole lines are kept, with half a unit of slack for rounding. In a rectangle 60
            // high, lines of 30 end at 30, 60 and 90, so two remain.
            if (l.top + l.height > rect.size.y + 0.5f) break;
            ++lineCount;
        }
        height = lineCount ? layout.lines[lineCount - 1].top + layout.lines[lineCount - 1].height : 0.0f;
    }
    if (lineCount == 0 || layout.width <= 0) return;

    int w = int(std::ceil(layout.width)), h = int(std::ceil(height));
    float hAlign = HorizontalFraction(alignment);
    SDL_Color base = ToColor(DrawColor());
    // Alpha and vertical alignment are not in the key, so fading or moving the text up and down
    // reuses the texture. The rectangle's width counts only when wrapping, with -1 standing in
    // otherwise, and the line count tells truncated versions apart.
    std::string key = fmt::format("text|{}|{}|{}|{}|{}|{}|{}|{}|{:02x}{:02x}{:02x}|{}", text_, fontSize_,
                                  bold_, italic_, richText_, wordWrap_ ? rect.size.x : -1.0f, lineSpacing_,
                                  lineCount, base.r, base.g, base.b, hAlign);
    mesh.texture = ctx.textures->GetOrMake(key, [&]() -> SDL_Surface* {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!surface) return nullptr;
        SDL_FillRect(surface, nullptr, 0);
        for (size_t i = 0; i < lineCount; ++i) {
            const TextLine& line = layout.lines[i];
            // Shorter lines shift inside the block: a line of 120 in a layout of 200 starts at 40
            // when the fraction is 0.5.
            float lineX = (layout.width - line.width) * hAlign;
            for (const PlacedRun& run : line.runs) {
                TTF_Font* font =
                    Fonts::Get(int(std::lround(run.style.size)), run.style.bold, run.style.italic);
                if (!font) continue;
                SDL_Color c = run.style.hasColor ? run.style.color : base;
                SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, run.text.c_str(), {c.r, c.g, c.b, 255});
                if (!glyphs) continue;
                // A tag's colour alpha scales its run; the label's own alpha is applied when drawn.
                float alpha = run.style.hasColor ? c.a / 255.0f : 1.0f;
                // Runs on a line share one baseline; taking off each font's own ascent gives the
                // top of its glyph surface, so mixed sizes line up.
                int baseline = int(std::lround(line.top + line.ascent));
                BlendOnto(surface, glyphs, int(std::lround(lineX + run.x)), baseline - TTF_FontAscent(font),
                          alpha);
                SDL_FreeSurface(glyphs);
            }
        }
        return surface;
    });
    if (!mesh.texture) return;

    // Place the text block in the rectangle by the alignment; it may overflow on any side.
    float vAlign = VerticalFraction(alignment);
    glm::vec2 min = rect.Min(), size = rect.size;
    float x = std::round(min.x + (size.x - float(w)) * hAlign);
    // Here y grows upwards, so the top edge is worked out first. With a height of 100, text 40
    // high and a fraction of 0.5, the top lies 70 above the rectangle's lower edge and the bottom
    // 30 above it.
    float top = std::round(min.y + size.y - (size.y - float(h)) * vAlign);
    // The text colour is already in the texture, so the quad is white and carries only the alpha.
    glm::vec4 col{1.0f, 1.0f, 1.0f, DrawColor().a};
    mesh.AddQuad({x, top - float(h)}, {x + float(w), top}, {0, 0}, {1, 1}, col);
}

} // namespace qz
