#include <gtest/gtest.h>

#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiScene.h"

using namespace qz;
using qz::test::Near;
using qz::test::UiScene;

namespace {

Label& MakeLabel(UiScene& s, const std::string& text, glm::vec2 size, bool wrap = true) {
    GameObject& o = ui::CreateRect(s.engine, &s.canvas, "label", {.size = size});
    auto& l = o.AddComponent<Label>();
    l.SetFontSize(40);
    l.SetWordWrap(wrap);
    l.SetText(text);
    return l;
}

} // namespace

TEST(RichText, TagsMakeStyledSpansAndUnknownTagsStayAsText) {
    TextStyle base;
    base.size = 30;
    auto spans = ParseRichText("a<b>b</b><i>c</i><color=#FF0000>d</color><size=50>e</size><foo>f", base);
    ASSERT_EQ(spans.size(), 6u);
    EXPECT_EQ(spans[0].text, "a");
    EXPECT_FALSE(spans[0].style.bold);
    EXPECT_EQ(spans[1].text, "b");
    EXPECT_TRUE(spans[1].style.bold);
    EXPECT_TRUE(spans[2].style.italic);
    EXPECT_TRUE(spans[3].style.hasColor);
    EXPECT_EQ(spans[3].style.color.r, 255);
    EXPECT_EQ(spans[3].style.color.g, 0);
    EXPECT_FLOAT_EQ(spans[4].style.size, 50);
    EXPECT_EQ(spans[5].text, "<foo>f");
    EXPECT_FLOAT_EQ(spans[5].style.size, 30);

    // Nesting restores the outer style; a lone "<" or a tag with a bad value is text.
    spans = ParseRichText("<b>x<b>y</b>z</b>w <color=nope>q</color> 1<2", base);
    std::string all;
    for (auto& sp : spans)
        all += sp.text;
    EXPECT_EQ(all, "xyzw <color=nope>q</color> 1<2");
    EXPECT_TRUE(spans[0].style.bold);
    EXPECT_FALSE(spans.back().style.bold);
    // Plain text mode keeps the tags as written.
    EXPECT_EQ(ParseRichText("<b>x</b>", base, false)[0].text, "<b>x</b>");
}

TEST(Label, WrapsAtTheRectangleWidthAndReportsPreferredSizes) {
    UiScene s;
    const std::string text = "Brown sugar milk tea with chewy tapioca pearls and cream";
    Label& wrapped = MakeLabel(s, text, {300, 50});
    Label& single = MakeLabel(s, text, {300, 50}, false);
    const TextLayout& lines = wrapped.CurrentLayout();
    ASSERT_GT(lines.lines.size(), 2u);
    for (const TextLine& l : lines.lines)
        EXPECT_LE(l.width, 300.0f);
    EXPECT_EQ(single.CurrentLayout().lines.size(), 1u);
    // Preferred width is the unwrapped line; preferred height follows the wrapping.
    EXPECT_GT(wrapped.preferredWidth(), 300);
    EXPECT_FLOAT_EQ(wrapped.preferredWidth(), single.preferredWidth());
    float lineHeight = single.preferredHeight();
    EXPECT_NEAR(wrapped.preferredHeight(), lineHeight * float(lines.lines.size()), 1.0f);
    // No line starts with the space it was broken at.
    for (const TextLine& l : lines.lines)
        EXPECT_NE(l.runs.front().text.front(), ' ');

    wrapped.SetLineSpacing(2);
    EXPECT_NEAR(wrapped.preferredHeight(), 2 * lineHeight * float(lines.lines.size()), 2.0f);
}

TEST(Label, BreaksLongWordsNewlinesAndEmptyText) {
    UiScene s;
    Label& l = MakeLabel(s, "Supercalifragilisticexpialidocious", {200, 50});
    const TextLayout& layout = l.CurrentLayout();
    ASSERT_GT(layout.lines.size(), 1u);
    std::string joined;
    for (const TextLine& line : layout.lines) {
        EXPECT_LE(line.width, 200.0f);
        joined += line.runs.front().text;
    }
    EXPECT_EQ(joined, "Supercalifragilisticexpialidocious");

    l.SetText("one\ntwo\n\nfour");
    EXPECT_EQ(l.CurrentLayout().lines.size(), 4u);
    l.SetText("");
    EXPECT_EQ(l.preferredHeight(), 0);
    EXPECT_EQ(l.preferredWidth(), 0);
}

TEST(Label, BoldAndBiggerTextMeasuresWider) {
    UiScene s;
    Label& l = MakeLabel(s, "Milk tea", {1000, 100}, false);
    float plain = l.preferredWidth();
    l.SetBold(true);
    float bold = l.preferredWidth();
    EXPECT_GT(bold, plain);
    l.SetBold(false);
    l.SetText("Milk <size=80>tea</size>");
    EXPECT_GT(l.preferredWidth(), plain);
    EXPECT_GT(l.preferredHeight(), 60);
}

TEST(Label, DrawsInsideItsRectangleAlignedAndCachesItsTexture) {
    UiScene s;
    Label& l = MakeLabel(s, "Hi", {400, 100});
    l.alignment = TextAnchor::MiddleRight;
    l.color = {1, 1, 0, 1};
    s.Draw();
    // The rectangle spans canvas x 340..740, y 910..1010; the ink sits at the right end.
    int inkLeft = 10000, inkRight = -1, inkOutside = 0;
    auto px = s.renderer->ReadPixels({300, 1920 - 1050, 480, 180});
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 480; ++x) {
            uint32_t p = px[size_t(y) * 480 + size_t(x)];
            bool ink = (p >> 24) > 128 && ((p >> 16) & 0xFF) > 128 && ((p >> 8) & 0xFF) < 60;
            if (!ink) continue;
            int cx = 300 + x, sy = 1920 - 1050 + y;
            bool inside = cx >= 340 && cx < 740 && sy >= 1920 - 1010 && sy < 1920 - 910;
            if (!inside) ++inkOutside;
            inkLeft = std::min(inkLeft, cx);
            inkRight = std::max(inkRight, cx);
        }
    EXPECT_EQ(inkOutside, 0);
    EXPECT_GT(inkLeft, 540) << "right-aligned text starts in the right half";
    EXPECT_GT(inkRight, 700);

    uint64_t made = s.renderer->textures().MadeTotal();
    s.Draw();
    s.Draw();
    EXPECT_EQ(s.renderer->textures().MadeTotal(), made) << "unchanged text makes no texture";
    l.SetText("Hello");
    s.Draw();
    EXPECT_EQ(s.renderer->textures().MadeTotal(), made + 1);
}

TEST(Label, TruncateLeavesOutLinesBelowTheRectangle) {
    UiScene s;
    Label& l = MakeLabel(s, "one\ntwo\nthree\nfour", {400, 100});
    l.overflow = TextOverflow::Truncate;
    l.color = {1, 1, 1, 1};
    s.Draw();
    // Two 40-pixel lines fit in 100; nothing is drawn below the rectangle's bottom edge (y 910).
    int below = 0;
    auto px = s.renderer->ReadPixels({340, 1920 - 910, 400, 200});
    for (uint32_t p : px)
        below += (p >> 24) > 100;
    EXPECT_EQ(below, 0);
    l.overflow = TextOverflow::Overflow;
    s.Draw();
    px = s.renderer->ReadPixels({340, 1920 - 910, 400, 200});
    below = 0;
    for (uint32_t p : px)
        below += (p >> 24) > 100;
    EXPECT_GT(below, 0);
}

TEST(Label, DescribeShowsTheText) {
    UiScene s;
    Label& l = MakeLabel(s, "LOADING.", {400, 100});
    nlohmann::ordered_json j;
    l.Describe(j);
    EXPECT_EQ(j["text"], "LOADING.");
}

TEST(Fonts, OnlyTheSizesUsedLastStayOpenAndAClosedSizeMeasuresAsBefore) {
    UiScene s;
    TextStyle style;
    style.size = 40;
    const float first = MeasureText("Milk tea", style);
    ASSERT_GT(first, 0.0f);
    // A line shrinking to fit tries a size at every step.
    for (int size = 60; size > 60 - 2 * int(Fonts::kKeepOpen); --size) {
        TextStyle step;
        step.size = float(size);
        EXPECT_GT(MeasureText("Milk tea", step), 0.0f);
    }
    EXPECT_EQ(Fonts::OpenCount(), Fonts::kKeepOpen);
    EXPECT_EQ(MeasureText("Milk tea", style), first) << "size 40, closed meanwhile, opens again the same";
    Fonts::CloseAll();
    EXPECT_EQ(Fonts::OpenCount(), 0u);
}
