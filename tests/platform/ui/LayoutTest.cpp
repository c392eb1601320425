/*
 * Checks the sizes and places that layout groups and fitters give to rectangles. Most tests change
 * settings or children, run a Frame so that the layout pass happens, and then measure children
 * from their group's edges with SpanX and SpanY. The fitter tests also call the layout methods
 * directly, to show that a size can be applied without waiting for a frame. Widths and heights are
 * worked out from paddings, spacings and preferred sizes, or compared with what a Label reports.
 */
#include <gtest/gtest.h>

#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/UiScene.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace qz;
using qz::test::UiScene;

namespace {

// The component is not checked for null, so the object must have a RectTransform, as those made by
// CreateRect do.
RectTransform& RectOf(GameObject& o) {
    return *o.GetComponent<RectTransform>();
}

// Left edge and width of `child` measured from the left edge of `group`, canvas units.
glm::vec2 SpanX(GameObject& group, GameObject& child) {
    // Corner 0 is the bottom left, 1 the top left and 2 the top right, so the x values of corners
    // 0 and 2 give the width.
    float left = RectOf(group).CanvasCorners()[0].x;
    auto c = RectOf(child).CanvasCorners();
    return {c[0].x - left, c[2].x - c[0].x};
}

// Top edge (down from the group's top) and height of `child`.
glm::vec2 SpanY(GameObject& group, GameObject& child) {
    // Canvas y runs up, so the distance down from the group's top is the group's y minus the
    // child's.
    float top = RectOf(group).CanvasCorners()[1].y;
    auto c = RectOf(child).CanvasCorners();
    return {top - c[1].y, c[1].y - c[0].y};
}

// The rectangle starts at 10 x 10, unlike the preferred sizes used, so a size that matches shows
// that the group has set it.
GameObject& Item(UiScene& s, GameObject& parent, const char* name, glm::vec2 preferred) {
    GameObject& o = ui::CreateRect(s.engine, &parent, name, {.size = {10, 10}});
    o.AddComponent<LayoutElement>().SetPreferredSize(preferred);
    return o;
}

} // namespace

TEST(LayoutGroup, RowOfPreferredWidthsWithPaddingAndSpacingFitsItsContent) {
    UiScene s;
    // Starts at 50 wide, far too narrow for the children, so the fitter has to widen it.
    GameObject& row = ui::CreateRect(s.engine, &s.canvas, "row", {.size = {50, 100}});
    auto& hlg = row.AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom; the unequal 10 and 20 would expose a swap of left and
    // right.
    hlg.SetPadding({10, 20, 5, 5});
    hlg.SetSpacing(5);
    hlg.SetChildForceExpand(false, false);
    row.AddComponent<ContentSizeFitter>().SetHorizontalFit(FitMode::PreferredSize);
    GameObject& a = Item(s, row, "a", {100, 30});
    GameObject& b = Item(s, row, "b", {200, 60});
    GameObject& c = Item(s, row, "c", {50, 40});
    s.Frame();

    EXPECT_FLOAT_EQ(RectOf(row).Width(), 10 + 100 + 5 + 200 + 5 + 50 + 20);
    EXPECT_EQ(SpanX(row, a), glm::vec2(10, 100));
    // 115 is the left padding 10, the width 100 of "a" and one spacing of 5; "c" follows at 115 +
    // 200 + 5 = 320.
    EXPECT_EQ(SpanX(row, b), glm::vec2(115, 200));
    EXPECT_EQ(SpanX(row, c), glm::vec2(320, 50));
    // Across the row each child takes its preferred height from the top padding.
    EXPECT_EQ(SpanY(row, b), glm::vec2(5, 60));
    // Across the row the tallest child counts, not the sum: 60 plus 5 above and 5 below.
    EXPECT_FLOAT_EQ(hlg.PreferredSize(Axis::Vertical), 70);

    // An inactive child leaves the row; the row shrinks on the next pass.
    b.SetActive(false);
    // The width of "b" and one spacing go together, so "c" moves to where "b" was and the row
    // shrinks from 390 to 185.
    s.Frame();
    EXPECT_FLOAT_EQ(RectOf(row).Width(), 10 + 100 + 5 + 50 + 20);
    EXPECT_EQ(SpanX(row, c), glm::vec2(115, 50));
}

TEST(LayoutGroup, SpareRoomGoesToForceExpandAndFlexibleWeights) {
    UiScene s;
    GameObject& row = ui::CreateRect(s.engine, &s.canvas, "row", {.size = {400, 100}});
    // The group keeps its default settings here, so the first checks also pin force expand as on
    // in both directions.
    auto& hlg = row.AddComponent<HorizontalLayoutGroup>();
    GameObject& a = Item(s, row, "a", {100, 50});
    GameObject& b = Item(s, row, "b", {100, 50});
    s.Frame();
    // Force expand: each child an equal share of the 200 spare.
    EXPECT_EQ(SpanX(row, a), glm::vec2(0, 200));
    EXPECT_EQ(SpanX(row, b), glm::vec2(200, 200));
    // Force expand across: the full height.
    EXPECT_FLOAT_EQ(SpanY(row, a).y, 100);

    hlg.SetChildForceExpand(false, false);
    // Without force expand the weights 1 and 3 share the spare 200 as 50 and 150, on top of the
    // preferred 100 each. The -1 gives no weight to the height, which stays at the preferred 50.
    a.GetComponent<LayoutElement>()->SetFlexibleSize({1, -1});
    b.GetComponent<LayoutElement>()->SetFlexibleSize({3, -1});
    s.Frame();
    EXPECT_EQ(SpanX(row, a), glm::vec2(0, 150));
    EXPECT_EQ(SpanX(row, b), glm::vec2(150, 250));
    EXPECT_FLOAT_EQ(SpanY(row, a).y, 50);
}

TEST(LayoutGroup, ColumnWithoutSizeControlKeepsChildSizesAndAligns) {
    UiScene s;
    GameObject& col = ui::CreateRect(s.engine, &s.canvas, "col", {.size = {300, 500}});
    auto& vlg = col.AddComponent<VerticalLayoutGroup>();
    // With size control off the group only places the children, and their own rectangles supply
    // the sizes that are added up.
    vlg.SetChildControlSize(false, false);
    vlg.SetChildForceExpand(false, false);
    vlg.SetSpacing(10);
    vlg.SetChildAlignment(TextAnchor::MiddleCenter);
    GameObject& a = ui::CreateRect(s.engine, &col, "a", {.size = {100, 40}});
    GameObject& b = ui::CreateRect(s.engine, &col, "b", {.size = {200, 60}});
    s.Frame();
    // 110 of content centred in 500: starts 195 down.
    EXPECT_EQ(SpanY(col, a), glm::vec2(195, 40));
    // The second child starts at 195 + 40 + 10 = 245.
    EXPECT_EQ(SpanY(col, b), glm::vec2(245, 60));
    // Each child is centred on its own across the column: (300 - 100) / 2 = 100 and (300 - 200) /
    // 2 = 50.
    EXPECT_EQ(SpanX(col, a), glm::vec2(100, 100));
    EXPECT_EQ(SpanX(col, b), glm::vec2(50, 200));
}

TEST(LayoutGroup, ListThatGrowsWithItsChildren) {
    UiScene s;
    GameObject& view = ui::CreateRect(s.engine, &s.canvas, "view", {.size = {600, 400}});
    // The anchors span the top edge of the view and the pivot is at the top, so with a size of
    // zero the list is as wide as the view and any height it gains goes downwards.
    GameObject& list = ui::CreateRect(s.engine, &view, "list", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
    auto& vlg = list.AddComponent<VerticalLayoutGroup>();
    vlg.SetChildForceExpand(true, false);
    vlg.SetSpacing(10);
    list.AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
    for (int i = 0; i < 5; ++i)
        Item(s, list, "row", {0, 100});
    s.Frame();
    EXPECT_FLOAT_EQ(RectOf(list).Height(), 5 * 100 + 4 * 10);
    EXPECT_FLOAT_EQ(RectOf(list).Width(), 600);
    Item(s, list, "row", {0, 100});
    s.Frame();
    // At 650 the list is taller than its 400-unit view; the view does not limit it.
    EXPECT_FLOAT_EQ(RectOf(list).Height(), 6 * 100 + 5 * 10);
    // Pinned to the top of the view, growing downwards.
    EXPECT_FLOAT_EQ(RectOf(list).CanvasCorners()[1].y, RectOf(view).CanvasCorners()[1].y);
}

TEST(LayoutRebuilder, NothingIsRecomputedWhileNothingChanges) {
    UiScene s;
    GameObject& row = ui::CreateRect(s.engine, &s.canvas, "row", {.size = {50, 100}});
    row.AddComponent<HorizontalLayoutGroup>();
    row.AddComponent<ContentSizeFitter>().SetHorizontalFit(FitMode::PreferredSize);
    GameObject& t = ui::CreateRect(s.engine, &row, "t");
    auto& label = t.AddComponent<Label>();
    label.SetText("hello");
    // Lets the layout settle first, so that the count taken next no longer includes the passes
    // caused by building the scene.
    s.Frames(2);
    uint64_t passes = LayoutRebuilder::PassCount();
    // Neither idle frames nor a draw may start a pass.
    s.Frames(30);
    s.Draw();
    EXPECT_EQ(LayoutRebuilder::PassCount(), passes);
    float before = RectOf(row).Width();
    label.SetText("hello, hello");
    s.Frame();
    EXPECT_GT(LayoutRebuilder::PassCount(), passes);
    EXPECT_GT(RectOf(row).Width(), before);
}

TEST(ContentSizeFitter, AppliesAtOnceToALabelsPreferredSize) {
    UiScene s;
    GameObject& t = ui::CreateRect(s.engine, &s.canvas, "t", {.size = {10, 10}});
    auto& label = t.AddComponent<Label>();
    // Without wrapping the preferred width does not depend on the 10-unit rectangle the label
    // starts in.
    label.SetWordWrap(false);
    label.SetText("Tea with pearls");
    auto& fit = t.AddComponent<ContentSizeFitter>();
    fit.SetHorizontalFit(FitMode::PreferredSize);
    fit.SetLayoutHorizontal(); // no frame in between
    EXPECT_FLOAT_EQ(RectOf(t).Width(), label.preferredWidth());
    // No vertical fit is set yet, so the height must keep its starting value.
    EXPECT_FLOAT_EQ(RectOf(t).Height(), 10);
    fit.SetVerticalFit(FitMode::PreferredSize);
    fit.ApplyNow();
    EXPECT_FLOAT_EQ(RectOf(t).Height(), label.preferredHeight());
    EXPECT_GT(label.preferredHeight(), 30);
}

namespace {

// Follows the label's size with a margin, as a chat bubble background does.
struct FollowingFitter : ContentSizeFitter {
    // Added to the rectangle's width and height to give the size of the parent.
    glm::vec2 extend{130, 110};
    int calls = 0;
    // The parent may be null, and then nothing follows. The rectangle's own size should not depend
    // on the parent's, because resizing the parent could then change it again and call back into
    // this method.
    void OnRectSizeChanged() override {
        ContentSizeFitter::OnRectSizeChanged();
        ++calls;
        if (RectTransform* target = gameObject().GetComponent<RectTransform>()->parentRect())
            target->SetSize(gameObject().GetComponent<RectTransform>()->Size() + extend);
    }
};

} // namespace

TEST(ContentSizeFitter, SizeChangesReachDerivedFittersAtOnce) {
    UiScene s;
    GameObject& bubble = ui::CreateRect(s.engine, &s.canvas, "bubble", {.size = {10, 10}});
    // The width is fixed at 600 and only the height is fitted, so the label wraps at a known width
    // and the bubble must end up 730 wide.
    GameObject& t = ui::CreateRect(s.engine, &bubble, "t", {.size = {600, 10}});
    auto& label = t.AddComponent<Label>();
    label.SetText("A reply long enough to wrap over more than one line at six hundred units wide, surely.");
    auto& fit = t.AddComponent<FollowingFitter>();
    fit.SetVerticalFit(FitMode::PreferredSize);
    fit.SetLayoutVertical();
    // Exactly one call shows that choosing the fit mode and applying it do not each report a size
    // change.
    EXPECT_EQ(fit.calls, 1);
    EXPECT_FLOAT_EQ(RectOf(t).Height(), label.preferredHeight());
    EXPECT_EQ(RectOf(bubble).Size(), glm::vec2(600 + 130, label.preferredHeight() + 110));
    // Settled: more frames change nothing and call nothing.
    s.Frames(3);
    EXPECT_EQ(fit.calls, 1);
}

TEST(AspectRatioFitter, ModesShapeTheRectangle) {
    struct Case {
        AspectMode mode;
        float ratio;
        glm::vec2 size;
    };
    // The ratio is width over height, the window is 300 x 450 and the picture starts at 300 x 100.
    // Fitting at ratio 2 is limited by the width, 300 / 2 = 150, and at 0.5 by the height, 450 *
    // 0.5 = 225. Enveloping at ratio 2 needs the full height and so a width of 900.
    const Case cases[] = {
        {AspectMode::WidthControlsHeight, 1.5f, {300, 200}},
        {AspectMode::HeightControlsWidth, 0.5f, {50, 100}},
        {AspectMode::FitInParent, 2.0f, {300, 150}},
        {AspectMode::FitInParent, 0.5f, {225, 450}},
        {AspectMode::EnvelopeParent, 2.0f, {900, 450}},
        {AspectMode::EnvelopeParent, 480.0f / 640.0f, {337.5f, 450}},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so that no size set by one mode carries over to the next.
        UiScene s;
        GameObject& window = ui::CreateRect(s.engine, &s.canvas, "window", {.size = {300, 450}});
        GameObject& pic = ui::CreateRect(s.engine, &window, "pic", {.size = {300, 100}});
        auto& fit = pic.AddComponent<AspectRatioFitter>();
        fit.SetAspectMode(c.mode);
        fit.SetAspectRatio(c.ratio);
        s.Frame();
        // The mode is cast to int because a scoped enum has no stream output of its own.
        EXPECT_NEAR(RectOf(pic).Width(), c.size.x, 1e-3f) << int(c.mode) << " " << c.ratio;
        EXPECT_NEAR(RectOf(pic).Height(), c.size.y, 1e-3f) << int(c.mode) << " " << c.ratio;
        if (c.mode == AspectMode::FitInParent || c.mode == AspectMode::EnvelopeParent) {
            // Centred on the parent.
            auto w = RectOf(window).CanvasCorners(), p = RectOf(pic).CanvasCorners();
            EXPECT_NEAR((p[0].x + p[2].x) * 0.5f, (w[0].x + w[2].x) * 0.5f, 1e-3f);
        }
    }
}
