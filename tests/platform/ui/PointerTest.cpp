#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiScene.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace qz;
using qz::test::UiScene;

namespace {

struct Cutout : Image {
    Material GetMaterial() const override {
        Material m = Image::GetMaterial();
        m.SetInt("_StencilComp", Material::kCompareNotEqual);
        return m;
    }
};

std::vector<std::string> HitNames(UiScene& s, glm::vec2 p) {
    std::vector<std::string> out;
    for (const RaycastHit& h : UiSystem::RaycastAll(s.engine, p))
        out.push_back(h.object->name);
    return out;
}

using Names = std::vector<std::string>;

// Records the pointer events it receives.
struct Recorder : Component, PointerPressHandler, DragHandler {
    std::vector<std::string> events;
    glm::vec2 dragged{0.0f};
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData& e) override {
        if (events.empty() || events.back() != "drag") events.push_back("drag");
        dragged += e.delta;
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

} // namespace

TEST(Raycast, TopmostFirstAcrossSiblingsAndCanvases) {
    UiScene s;
    s.Box("back", {.size = {400, 400}});
    s.Box("front", {.size = {200, 200}});
    GameObject& overlay = ui::CreateCanvas(s.engine, "Overlay", 10);
    s.Box("popup", {.size = {100, 100}}, glm::vec4(1.0f), &overlay);
    GameObject& under = ui::CreateCanvas(s.engine, "Under", -5);
    s.Box("floor", ui::RectSpec::Stretch(), glm::vec4(1.0f), &under);
    EXPECT_EQ(HitNames(s, {540, 960}), (Names{"popup", "front", "back", "floor"}));
    EXPECT_EQ(HitNames(s, {540 + 150, 960}), (Names{"back", "floor"}));
    overlay.GetComponent<Canvas>()->sortingOrder = -10;
    EXPECT_EQ(HitNames(s, {540, 960}), (Names{"front", "back", "floor", "popup"}));
}

TEST(Raycast, CanvasGroupsAndTargetsDecideWhatTakesHits) {
    UiScene s;
    s.Box("below", {.size = {400, 400}});
    GameObject& panel = s.Box("panel", {.size = {300, 300}});
    auto& group = panel.AddComponent<CanvasGroup>();
    GameObject& inner = s.Box("inner", {.size = {100, 100}}, glm::vec4(1.0f), &panel);
    EXPECT_EQ(HitNames(s, {540, 960}), (Names{"inner", "panel", "below"}));

    group.blocksRaycasts = false;
    EXPECT_EQ(HitNames(s, {540, 960}), (Names{"below"}));
    // A group that ignores its parents takes hits again.
    auto& own = inner.AddComponent<CanvasGroup>();
    own.ignoreParentGroups = true;
    EXPECT_EQ(HitNames(s, {540, 960}), (Names{"inner", "below"}));
    own.ignoreParentGroups = false;
    EXPECT_EQ(HitNames(s, {540, 960}), (Names{"below"}));

    group.blocksRaycasts = true;
    inner.GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(HitNames(s, {540, 960}), (Names{"panel", "below"}));
    panel.SetActive(false);
    EXPECT_EQ(HitNames(s, {540, 960}), (Names{"below"}));
}

TEST(Raycast, MasksClipHitsAndCutOutsAreHitOnlyOutsideTheirMask) {
    UiScene s;
    GameObject& mask = s.Box("mask", {.size = {200, 200}});
    mask.AddComponent<Mask>();
    s.Box("wide", {.size = {600, 50}}, glm::vec4(1.0f), &mask);
    EXPECT_EQ(HitNames(s, {540, 960}), (Names{"wide", "mask"}));
    EXPECT_EQ(HitNames(s, {540 + 200, 960}), Names{}) << "the child's part outside the mask takes no hit";

    GameObject& cover = ui::CreateRect(s.engine, &mask, "cover", {.size = {600, 600}});
    cover.AddComponent<Cutout>();
    EXPECT_EQ(HitNames(s, {540 + 200, 960}), (Names{"cover"}));
    EXPECT_EQ(HitNames(s, {540, 960}), (Names{"wide", "mask"})) << "the hole lets the pointer through";
}

TEST(Button, ClickRunsHandlersOnlyWhenInteractable) {
    UiScene s;
    GameObject& o = s.Box("Btn_Play", {.size = {300, 120}});
    auto& b = o.AddComponent<Button>();
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    b.onClick.AddListener([&] { clicks += 10; });

    s.Tap({540, 960});
    EXPECT_EQ(clicks, 11);
    // Pressed on it, released elsewhere: no click.
    s.PointerAt(true, {540, 960});
    EXPECT_TRUE(b.pressed());
    EXPECT_EQ(o.GetComponent<Image>()->stateTint, b.pressedColor);
    s.PointerAt(false, {100, 100});
    EXPECT_EQ(clicks, 11);
    EXPECT_FALSE(b.pressed());

    b.interactable = false;
    s.Tap({540, 960});
    EXPECT_FALSE(b.Click());
    EXPECT_EQ(clicks, 11);
    s.Frame();
    EXPECT_EQ(o.GetComponent<Image>()->stateTint, b.disabledColor);

    b.interactable = true;
    auto& group = s.canvas.AddComponent<CanvasGroup>();
    group.interactable = false;
    EXPECT_FALSE(b.IsInteractable());
    EXPECT_EQ(FindClickable(s.engine, "Btn_Play"), nullptr);
    s.Frame();
    EXPECT_EQ(o.GetComponent<Image>()->stateTint, b.disabledColor) << "a group that blocks it dims it too";
    group.interactable = true;
    EXPECT_EQ(FindClickable(s.engine, "Btn_Play"), &b);
    EXPECT_TRUE(b.Click());
    EXPECT_EQ(clicks, 22);
    s.Frame();
    EXPECT_EQ(o.GetComponent<Image>()->stateTint, glm::vec4(1.0f));

    // The tint follows a group that goes and a button that comes back.
    group.interactable = false;
    s.Frame();
    ASSERT_EQ(o.GetComponent<Image>()->stateTint, b.disabledColor);
    group.SetEnabled(false);
    s.Frame();
    EXPECT_EQ(o.GetComponent<Image>()->stateTint, glm::vec4(1.0f));
    group.SetEnabled(true);
    o.SetActive(false);
    group.interactable = true;
    s.Frame();
    o.SetActive(true);
    s.Frame();
    EXPECT_EQ(o.GetComponent<Image>()->stateTint, glm::vec4(1.0f));
}

TEST(Button, FindClickableTakesTheFirstActiveInteractableByName) {
    UiScene s;
    GameObject& hidden = s.Box("SelectMilk(3)", {});
    hidden.AddComponent<Button>();
    hidden.SetActive(false);
    GameObject& off = s.Box("SelectMilk(3)", {});
    off.AddComponent<Button>().interactable = false;
    GameObject& on = s.Box("SelectMilk(3)", {});
    auto& b = on.AddComponent<Button>();
    EXPECT_EQ(FindClickable(s.engine, "SelectMilk(3)"), &b);
    EXPECT_EQ(FindClickable(s.engine, "SelectMilk(4)"), nullptr);
}

TEST(PointerEvents, DragBeginsPastTheThresholdAndEndsThePress) {
    UiScene s;
    GameObject& area = s.Box("area", {.size = {600, 600}});
    auto& drag = area.AddComponent<Recorder>();
    GameObject& btn = s.Box("btn", {.size = {200, 200}}, glm::vec4(1.0f), &area);
    auto& button = btn.AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });

    s.PointerAt(true, {540, 960});
    EXPECT_TRUE(button.pressed());
    EXPECT_TRUE(drag.events.empty()) << "the button takes the press";
    s.PointerAt(true, {545, 965}); // under the threshold
    EXPECT_TRUE(drag.events.empty());
    s.PointerAt(true, {540, 1000});
    s.PointerAt(true, {540, 1060});
    EXPECT_FALSE(button.pressed()) << "a drag ends the button's press";
    s.PointerAt(false, {540, 1060});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(drag.events, (std::vector<std::string>{"begin", "drag", "end"}));
    // Deltas run from the last event before the drag began.
    EXPECT_NEAR(drag.dragged.y, 1060 - 965, 1e-3f);

    // Pressed straight on the area: it takes press and release.
    drag.events.clear();
    s.Tap({300, 700});
    EXPECT_EQ(drag.events, (std::vector<std::string>{"down", "up"}));
}

namespace {

// A vertical list of `rows` rows of 100 units in a 400 x 400 viewport; content pinned to the top.
struct ListFixture {
    UiScene s;
    GameObject& view = s.Box("view", {.size = {400, 400}}, {0.1f, 0.1f, 0.1f, 1});
    GameObject& content =
        ui::CreateRect(s.engine, &view, "content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
    ScrollView& scroll = view.AddComponent<ScrollView>();

    explicit ListFixture(int rows) {
        view.AddComponent<Mask>();
        auto& vlg = content.AddComponent<VerticalLayoutGroup>();
        vlg.SetChildForceExpand(true, false);
        content.AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
        for (int i = 0; i < rows; ++i) {
            GameObject& row = s.Box("row", {}, {1, 1, 1, 1}, &content);
            row.AddComponent<LayoutElement>().SetPreferredSize({-1, 100});
        }
        scroll.content = content.GetRef<RectTransform>();
        scroll.horizontal = false;
        s.Frame();
    }
    float y() const { return content.GetComponent<RectTransform>()->anchoredPosition().y; }
};

} // namespace

TEST(ScrollView, VelocityDecaysByTheDecelerationRatePerSecond) {
    ListFixture f(50); // 5000 tall: far from either end for the whole glide
    f.scroll.SetVerticalNormalizedPosition(0.5f);
    float start = f.y();
    f.scroll.velocity = {0, 800};
    f.s.Frames(60);
    // After one second 13.5% of the speed is left; the glide covers the integral of the speed.
    EXPECT_NEAR(f.scroll.velocity.y, 800 * 0.135f, 1.0f);
    float expected = 800.0f * (1.0f - 0.135f) / -std::log(0.135f);
    EXPECT_NEAR(f.y() - start, expected, expected * 0.02f);
    f.s.Frames(600);
    EXPECT_EQ(f.scroll.velocity.y, 0.0f) << "it comes to rest";
    f.scroll.decelerationRate = 0.5f;
    f.scroll.velocity = {0, 800};
    f.s.Frames(60);
    EXPECT_NEAR(f.scroll.velocity.y, 400, 1.0f);
}

TEST(ScrollView, ElasticContentSpringsBackAndNormalizedPositionTracksTheEnds) {
    ListFixture f(10); // 1000 tall in a 400 view
    EXPECT_FLOAT_EQ(f.scroll.verticalNormalizedPosition(), 1.0f) << "starts at the top";
    f.scroll.SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(f.y(), 600, 1e-3f);
    f.scroll.SetVerticalNormalizedPosition(1.0f);
    EXPECT_NEAR(f.y(), 0, 1e-3f);

    // Thrown past the bottom end, the list springs back to it.
    f.scroll.velocity = {0, 5000};
    f.s.Frames(120);
    EXPECT_NEAR(f.y(), 600, 1.0f);
    EXPECT_EQ(f.scroll.velocity.y, 0.0f);
    EXPECT_NEAR(f.scroll.verticalNormalizedPosition(), 0.0f, 1e-3f);

    // Clamped movement stops at the edge.
    f.scroll.movementType = MovementType::Clamped;
    f.scroll.velocity = {0, -5000};
    f.s.Frames(120);
    EXPECT_NEAR(f.y(), 0, 1e-3f);
}

TEST(ScrollView, AListAtRestSpringsBackWhenItsContentOrViewChanges) {
    {
        ListFixture f(10);
        f.s.Frames(30); // at rest at the top
        ASSERT_NEAR(f.y(), 0, 1e-3f);
        // Moved out of bounds by code: it springs back.
        f.content.GetComponent<RectTransform>()->SetAnchoredPosition({0, -150});
        f.s.Frames(60);
        EXPECT_NEAR(f.y(), 0, 1.0f);
        // Rows go while the list stands at its bottom end: now as tall as the view, it springs back.
        f.scroll.SetVerticalNormalizedPosition(0.0f);
        f.s.Frames(30);
        ASSERT_NEAR(f.y(), 600, 1.0f);
        for (int i = 0; i < 6; ++i)
            f.s.engine.Destroy(*f.content.children()[size_t(i)]);
        f.s.Frames(60);
        EXPECT_NEAR(f.y(), 0, 1.0f) << "the shorter list (400 in a 400 view) springs back to its top";
    }
    // The view grows taller while the list stands at its bottom end: it springs back too (one
    // engine at a time, so the first list is gone).
    ListFixture g(10);
    g.scroll.SetVerticalNormalizedPosition(0.0f);
    g.s.Frames(30);
    ASSERT_NEAR(g.y(), 600, 1.0f);
    g.view.GetComponent<RectTransform>()->SetSizeDelta({400, 800});
    g.s.Frames(60);
    EXPECT_NEAR(g.y(), 200, 1.0f) << "a 1000 list in an 800 view ends 200 up";
}

TEST(ScrollView, DraggingMovesTheContentWithThePointer) {
    {
        ListFixture f(10);
        f.s.PointerAt(true, {540, 900});
        f.s.PointerAt(true, {540, 950});
        f.s.PointerAt(true, {540, 1000});
        EXPECT_TRUE(f.scroll.dragging());
        EXPECT_NEAR(f.y(), 100, 1e-3f);
        f.s.PointerAt(false, {540, 1000});
        EXPECT_GT(f.scroll.velocity.y, 0.0f) << "a quick drag leaves the list gliding";
    }
    // Pulling the top of the list down goes only part of the way (rubber band).
    ListFixture g(10);
    g.s.PointerAt(true, {540, 1000});
    g.s.PointerAt(true, {540, 950});
    g.s.PointerAt(true, {540, 800});
    EXPECT_LT(g.y(), 0.0f);
    EXPECT_GT(g.y(), -200.0f);
}
