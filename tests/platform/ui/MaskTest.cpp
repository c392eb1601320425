/*
 * Checks how a mask cuts its children, both by plain clipping to its rectangle and by the stencil
 * comparison in a child's material. HoleImage and InsideImage override GetMaterial to choose that
 * comparison, so the same parent mask yields a hole or a window depending on the child's type. The
 * tests sample points inside and outside the mask's shape after each Draw, and one counts
 * compositions to see that the cut-out is reused until something moves.
 */
#include <gtest/gtest.h>

#include "platform/ui/Mask.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiScene.h"

using namespace qz;
using qz::test::Near;
using qz::test::UiScene;

namespace {

// An image drawn everywhere except where its parent mask is: it asks for the plain image's
// material, copies it and sets the stencil comparison to not-equal.
struct HoleImage : Image {
    Material GetMaterial() const override {
        // The base is named explicitly, since an unqualified call would recurse. The result is a
        // copy, so setting the comparison leaves the image's own material alone.
        Material m = Image::GetMaterial();
        m.SetInt("_StencilComp", Material::kCompareNotEqual);
        return m;
    }
};

// The opposite: drawn only inside the mask's shape.
struct InsideImage : Image {
    Material GetMaterial() const override {
        Material m = Image::GetMaterial();
        m.SetInt("_StencilComp", Material::kCompareEqual);
        return m;
    }
};

} // namespace

TEST(Mask, ClipsChildrenToItsRectangle) {
    UiScene s;
    GameObject& mask = s.Box("mask", {.size = {200, 200}}, {0, 0, 1, 1});
    mask.AddComponent<Mask>().showMaskGraphic = false;
    // The child spans x 240..840 and y 910..1010, so it would reach the points at x 420 and 700 if
    // it were not clipped.
    s.Box("child", {.size = {600, 100}}, {1, 0, 0, 1}, &mask);
    s.Draw();
    // Mask spans x 440..640, y 860..1060.
    EXPECT_TRUE(Near(s.At(450, 960), 255, 0, 0));
    EXPECT_TRUE(Near(s.At(630, 960), 255, 0, 0));
    EXPECT_TRUE(Near(s.At(420, 960), 0, 0, 0));
    EXPECT_TRUE(Near(s.At(700, 960), 0, 0, 0));
    // The mask's own graphic is hidden: inside the mask but off the child, nothing is drawn.
    EXPECT_TRUE(Near(s.At(540, 1040), 0, 0, 0));
    mask.GetComponent<Mask>()->showMaskGraphic = true;
    s.Draw();
    EXPECT_TRUE(Near(s.At(540, 1040), 0, 0, 255));
}

TEST(Material, ADerivedImageHandsOutFreshCopiesAndLeavesItsOwnAlone) {
    UiScene s;
    GameObject& o = ui::CreateRect(s.engine, &s.canvas, "hole");
    auto& hole = o.AddComponent<HoleImage>();
    Material a = hole.GetMaterial();
    Material b = hole.GetMaterial();
    // 6 is the value of kCompareNotEqual, which the override sets.
    EXPECT_EQ(a.GetInt("_StencilComp"), 6);
    EXPECT_EQ(b.GetInt("_StencilComp"), 6);
    a.SetInt("_StencilComp", 3);
    EXPECT_EQ(b.GetInt("_StencilComp"), 6) << "two calls give two separate copies";
    EXPECT_EQ(hole.GetMaterial().GetInt("_StencilComp"), 6);
    EXPECT_EQ(hole.material.GetInt("_StencilComp"), Material::kCompareAlways);
    // The qualified call skips the override and gives the plain image's comparison, 8, the same as
    // kCompareAlways.
    EXPECT_EQ(static_cast<Image&>(hole).Image::GetMaterial().GetInt("_StencilComp"), 8);
}

TEST(Mask, NotEqualChildDrawsEverywhereExceptTheMasksShape) {
    UiScene s;
    GameObject& mask = s.Box("mask", {.size = {200, 200}}, {1, 1, 1, 1});
    mask.AddComponent<Mask>().showMaskGraphic = false;
    GameObject& cover = ui::CreateRect(s.engine, &mask, "cover", {.size = {600, 600}});
    // The cover is a child of the mask and three times its size, yet it is not clipped to it: the
    // not-equal comparison takes the place of the usual clipping.
    cover.AddComponent<HoleImage>().color = {1, 0, 0, 1};
    s.Draw();
    // Cover spans x 240..840, y 660..1260; the hole is the mask, x 440..640, y 860..1060.
    EXPECT_TRUE(Near(s.At(540, 960), 0, 0, 0)) << "inside the hole";
    EXPECT_TRUE(Near(s.At(450, 870), 0, 0, 0));
    EXPECT_TRUE(Near(s.At(300, 960), 255, 0, 0)) << "beside the hole, outside the mask's rectangle";
    EXPECT_TRUE(Near(s.At(540, 1200), 255, 0, 0));
    EXPECT_TRUE(Near(s.At(200, 960), 0, 0, 0)) << "off the cover";

    // The hole follows the mask's shape, not just its rectangle: a half-filled mask.
    auto* shape = mask.GetComponent<Image>();
    // Only x 440..540 of the mask is filled now, so the hole shrinks to that half and the cover
    // shows at x 600.
    shape->type = ImageType::Filled;
    shape->fillAmount = 0.5f;
    s.Draw();
    EXPECT_TRUE(Near(s.At(480, 960), 0, 0, 0)) << "left half of the mask: hole";
    EXPECT_TRUE(Near(s.At(600, 960), 255, 0, 0)) << "right half: covered";
}

TEST(Mask, EqualChildDrawsOnlyInsideTheShape) {
    UiScene s;
    GameObject& mask = s.Box("mask", {.size = {200, 200}});
    mask.AddComponent<Mask>().showMaskGraphic = false;
    auto* shape = mask.GetComponent<Image>();
    shape->type = ImageType::Filled;
    shape->fillMethod = FillMethod::Radial360;
    shape->fillOrigin = FillOrigin::kRadialTop;
    // A quarter from the top fills only the mask's top right. The samples lie 50 units from its
    // centre on each axis, one in each of three quarters.
    shape->fillAmount = 0.25f;
    GameObject& inside = ui::CreateRect(s.engine, &mask, "inside", {.size = {600, 600}});
    inside.AddComponent<InsideImage>().color = {0, 1, 0, 1};
    s.Draw();
    EXPECT_TRUE(Near(s.At(590, 1010), 0, 255, 0)) << "top-right quarter";
    EXPECT_TRUE(Near(s.At(490, 1010), 0, 0, 0)) << "top-left quarter";
    EXPECT_TRUE(Near(s.At(590, 910), 0, 0, 0)) << "bottom-right quarter";
}

TEST(Mask, CutOutIsComposedOnceWhileNothingChanges) {
    UiScene s;
    GameObject& mask = s.Box("mask", {.size = {200, 200}});
    mask.AddComponent<Mask>().showMaskGraphic = false;
    GameObject& cover = ui::CreateRect(s.engine, &mask, "cover", {.size = {600, 600}});
    // Half-transparent red over black reads about 128, so a composed picture that lost its alpha
    // would show as 255.
    cover.AddComponent<HoleImage>().color = {1, 0, 0, 0.5f};
    s.Draw();
    // The scene is new, so the count covers only the draw above.
    uint64_t made = s.render.ui().compositions();
    EXPECT_EQ(made, 1u);
    s.Draw();
    s.Draw();
    EXPECT_EQ(s.render.ui().compositions(), made);
    EXPECT_TRUE(Near(s.At(300, 960), 128, 0, 0, 3)) << "its alpha is kept";
    // Moving the mask moves the hole with its cover.
    mask.transform.localPosition.x = 200;
    s.Draw();
    // One move costs one new composition.
    EXPECT_EQ(s.render.ui().compositions(), made + 1);
    // The mask now spans x 640..840 and the cover x 440..1040, so the old centre of the hole is
    // covered and the new one is at 740.
    EXPECT_TRUE(Near(s.At(540, 960), 128, 0, 0, 3));
    EXPECT_TRUE(Near(s.At(740, 960), 0, 0, 0));
}
