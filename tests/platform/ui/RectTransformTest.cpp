#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/UiScene.h"

using namespace qz;
using qz::test::UiScene;

namespace {

struct RectCase {
    const char* what;
    ui::RectSpec def;
    glm::vec2 min; // expected bottom-left corner, canvas units
    glm::vec2 size;
};

void PrintTo(const RectCase& c, std::ostream* os) {
    *os << c.what;
}

class RectMath : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectMath, PlacesTheRectangleInTheCanvas) {
    UiScene s;
    const RectCase& c = GetParam();
    GameObject& o = ui::CreateRect(s.engine, &s.canvas, "r", c.def);
    auto* rt = o.GetComponent<RectTransform>();
    EXPECT_NEAR(rt->Size().x, c.size.x, 1e-3f);
    EXPECT_NEAR(rt->Size().y, c.size.y, 1e-3f);
    glm::vec2 bl = rt->CanvasCorners()[0], tr = rt->CanvasCorners()[2];
    EXPECT_NEAR(bl.x, c.min.x, 1e-3f);
    EXPECT_NEAR(bl.y, c.min.y, 1e-3f);
    EXPECT_NEAR(tr.x, c.min.x + c.size.x, 1e-3f);
    EXPECT_NEAR(tr.y, c.min.y + c.size.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, RectMath,
    ::testing::Values(
        RectCase{"centred", {}, {490, 910}, {100, 100}},
        RectCase{"stretched with an inset", ui::RectSpec::Stretch(20), {20, 20}, {1040, 1880}},
        RectCase{"top-left corner", {{0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 100}}, {10, 1800}, {200, 100}},
        RectCase{"bottom-right corner", {{1, 0}, {1, 0}, {1, 0}, {-30, 40}, {300, 60}}, {750, 40}, {300, 60}},
        RectCase{"top band", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {-100, 200}}, {50, 1620}, {980, 200}},
        RectCase{"partial anchors, left pivot",
                 {{0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0.5f}, {0, 0}, {0, 50}},
                 {270, 935},
                 {540, 50}},
        RectCase{"offset from the centre",
                 {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -200}, {80, 40}},
                 {600, 740},
                 {80, 40}}),
    [](const ::testing::TestParamInfo<RectCase>& p) {
        std::string n = p.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

} // namespace

TEST(RectTransform, AnchoredPositionIsTheTransformsLocalPosition) {
    UiScene s;
    GameObject& o = ui::CreateRect(s.engine, &s.canvas, "r", {.position = {30, 40}});
    auto* rt = o.GetComponent<RectTransform>();
    EXPECT_EQ(o.transform.localPosition, glm::vec3(30, 40, 0));
    // A tween writes the transform; the rectangle follows.
    o.transform.localPosition = {-10, 5, 0};
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(-10, 5));
    EXPECT_NEAR(rt->CanvasCorners()[0].x, 540 - 10 - 50, 1e-3f);
}

TEST(RectTransform, NestedRectanglesFollowTheParentsRotationAndScale) {
    UiScene s;
    GameObject& parent = ui::CreateRect(s.engine, &s.canvas, "p", {.size = {200, 100}});
    parent.transform.SetLocalAngleZ(90);
    GameObject& child = ui::CreateRect(s.engine, &parent, "c", ui::RectSpec::Stretch());
    auto corners = child.GetComponent<RectTransform>()->CanvasCorners();
    // The child's bottom-left (-100, -50) turned a quarter counter-clockwise about the centre.
    EXPECT_NEAR(corners[0].x, 590, 1e-3f);
    EXPECT_NEAR(corners[0].y, 860, 1e-3f);

    parent.transform.SetLocalAngleZ(0);
    parent.transform.localScale = {2, 0.5f, 1};
    corners = child.GetComponent<RectTransform>()->CanvasCorners();
    EXPECT_NEAR(corners[0].x, 340, 1e-3f);
    EXPECT_NEAR(corners[0].y, 935, 1e-3f);
    // Size is the layout size, before scale.
    EXPECT_EQ(child.GetComponent<RectTransform>()->Size(), glm::vec2(200, 100));
}

TEST(RectTransform, SetSizeWithCurrentAnchorsKeepsStretchedAnchors) {
    UiScene s;
    GameObject& o = ui::CreateRect(s.engine, &s.canvas, "r", ui::RectSpec::Stretch());
    auto* rt = o.GetComponent<RectTransform>();
    rt->SetSizeWithCurrentAnchors(Axis::Horizontal, 600);
    EXPECT_EQ(rt->anchorMin(), glm::vec2(0));
    EXPECT_EQ(rt->anchorMax(), glm::vec2(1));
    EXPECT_FLOAT_EQ(rt->Width(), 600);
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, -480);
    EXPECT_FLOAT_EQ(rt->Height(), 1920);
}

TEST(RectTransform, ScreenPointHitTestUsesTheCanvasScale) {
    UiScene s;
    s.canvas.GetComponent<Canvas>()->SetScreenSize({540, 960}); // scale 0.5
    GameObject& o = ui::CreateRect(s.engine, &s.canvas, "r", {.size = {200, 200}});
    auto* rt = o.GetComponent<RectTransform>();
    EXPECT_TRUE(rt->ContainsScreenPoint({270, 480}));
    EXPECT_TRUE(rt->ContainsScreenPoint({270 + 49, 480}));
    EXPECT_FALSE(rt->ContainsScreenPoint({270 + 51, 480}));
    EXPECT_NEAR(rt->ScreenToLocal({270 + 25, 480}).x, 50, 1e-3f);
}

TEST(Canvas, ScaleFactorMatchesWidthAndHeightInLogSpace) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{1080, 1920}, 0.5f, 1.0f}, {{540, 960}, 0.5f, 0.5f},       {{2160, 1920}, 0.0f, 2.0f},
        {{2160, 1920}, 1.0f, 1.0f}, {{2160, 1920}, 0.5f, 1.41421f}, {{1080, 3840}, 0.5f, 1.41421f},
    };
    UiScene s;
    auto* c = s.canvas.GetComponent<Canvas>();
    for (const Case& k : cases) {
        c->SetScreenSize(k.screen);
        c->SetMatchWidthOrHeight(k.match);
        EXPECT_NEAR(c->scaleFactor(), k.scale, 1e-4f)
            << k.screen.x << "x" << k.screen.y << " match " << k.match;
        EXPECT_NEAR(c->Size().x * c->scaleFactor(), k.screen.x, 1e-2f);
        EXPECT_NEAR(s.canvas.GetComponent<RectTransform>()->Size().y, k.screen.y / k.scale, 1e-2f);
    }
}

namespace {

struct SizeProbe : Component, RectSizeListener {
    int calls = 0;
    void OnRectSizeChanged() override { ++calls; }
};

} // namespace

TEST(RectTransform, SizeListenersHearRealChangesOnly) {
    UiScene s;
    GameObject& o = ui::CreateRect(s.engine, &s.canvas, "r", {.size = {100, 100}});
    auto& probe = o.AddComponent<SizeProbe>();
    auto* rt = o.GetComponent<RectTransform>();
    rt->SetSizeDelta({100, 100});
    rt->SetAnchoredPosition({50, 50});
    EXPECT_EQ(probe.calls, 0);
    rt->SetSizeDelta({120, 100});
    EXPECT_EQ(probe.calls, 1);
    // A stretched child changes size with its parent; it hears of it in the layout pass.
    GameObject& child = ui::CreateRect(s.engine, &o, "c", ui::RectSpec::Stretch());
    auto& childProbe = child.AddComponent<SizeProbe>();
    s.Frame();
    rt->SetSizeDelta({200, 100});
    EXPECT_EQ(childProbe.calls, 0);
    s.Frame();
    EXPECT_EQ(childProbe.calls, 1);
}
