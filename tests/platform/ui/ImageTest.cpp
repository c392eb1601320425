#include <gtest/gtest.h>

#include "platform/render/Geometry.h"

#include <SDL_image.h>

#include "platform/TempDir.h"
#include "platform/render/Geometry.h"
#include "platform/render/Pictures.h"
#include "platform/render/Textures.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiScene.h"

using namespace qz;
using qz::test::Near;
using qz::test::UiScene;

namespace {

// Writes a picture of `w` x `h` pixels coloured by `color(x, y)` (y down) into `dir`/`name`.png.
template <class F> void WritePicture(const std::string& dir, const std::string& name, int w, int h, F color) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            SDL_Color c = color(x, y);
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    ASSERT_EQ(IMG_SavePNG(s, (dir + "/" + name + ".png").c_str()), 0);
    SDL_FreeSurface(s);
}

struct PictureDir {
    test::TempDir dir;
    std::string before = Pictures::AssetDir();
    PictureDir() { Pictures::SetAssetDir(dir.Path()); }
    ~PictureDir() { Pictures::SetAssetDir(before); }
};

struct FillCase {
    const char* what;
    FillMethod method;
    int origin;
    float amount;
    bool clockwise;
    // Which quarters of the 400 x 400 image are covered: sample points at 1/4 and 3/4 of the width
    // and height, in the order top-left, top-right, bottom-left, bottom-right.
    bool covered[4];
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.what;
}

class ImageFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFill, CoversThePartTheAmountSays) {
    const FillCase& c = GetParam();
    UiScene s;
    GameObject& o = s.Box("bar", {.size = {400, 400}});
    auto* img = o.GetComponent<Image>();
    img->type = ImageType::Filled;
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillAmount = c.amount;
    img->fillClockwise = c.clockwise;
    s.Draw();
    // The image spans canvas x 340..740 and y 760..1160.
    const glm::vec2 samples[4] = {{440, 1060}, {640, 1060}, {440, 860}, {640, 860}};
    for (int i = 0; i < 4; ++i) {
        SDL_Color px = s.At(samples[i].x, samples[i].y);
        EXPECT_EQ(Near(px, 255, 255, 255), c.covered[i]) << c.what << " sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFill,
    ::testing::Values(
        FillCase{
            "left_half", FillMethod::Horizontal, FillOrigin::kLeft, 0.5f, true, {true, false, true, false}},
        FillCase{
            "right_half", FillMethod::Horizontal, FillOrigin::kRight, 0.5f, true, {false, true, false, true}},
        FillCase{
            "nothing", FillMethod::Horizontal, FillOrigin::kLeft, 0.0f, true, {false, false, false, false}},
        FillCase{
            "bottom_half", FillMethod::Vertical, FillOrigin::kBottom, 0.5f, true, {false, false, true, true}},
        FillCase{"top_half", FillMethod::Vertical, FillOrigin::kTop, 0.5f, true, {true, true, false, false}},
        FillCase{"quarter_clockwise_from_top",
                 FillMethod::Radial360,
                 FillOrigin::kRadialTop,
                 0.25f,
                 true,
                 {false, true, false, false}},
        FillCase{"quarter_counter_clockwise_from_top",
                 FillMethod::Radial360,
                 FillOrigin::kRadialTop,
                 0.25f,
                 false,
                 {true, false, false, false}},
        FillCase{"half_clockwise_from_bottom",
                 FillMethod::Radial360,
                 FillOrigin::kRadialBottom,
                 0.5f,
                 true,
                 {true, false, true, false}},
        FillCase{"three_quarters_from_right",
                 FillMethod::Radial360,
                 FillOrigin::kRadialRight,
                 0.75f,
                 true,
                 {true, false, true, true}},
        FillCase{"full_ring",
                 FillMethod::Radial360,
                 FillOrigin::kRadialTop,
                 1.0f,
                 true,
                 {true, true, true, true}}),
    [](const ::testing::TestParamInfo<FillCase>& p) { return std::string(p.param.what); });

TEST(Image, HorizontalFillAtHalfCoversExactlyTheLeftHalf) {
    UiScene s;
    GameObject& o = s.Box("bar", {.size = {400, 100}});
    auto* img = o.GetComponent<Image>();
    img->type = ImageType::Filled;
    img->fillAmount = 0.5f;
    s.Draw();
    // Columns 340..539 lit, 540..739 dark, along the middle row.
    int lit = 0, darkInLeft = 0;
    auto row = s.renderer->ReadPixels({340, 960, 400, 1});
    for (int x = 0; x < 400; ++x) {
        bool on = (row[size_t(x)] >> 24) > 200;
        lit += on;
        if (x < 199 && !on) ++darkInLeft;
        if (x > 201) {
            EXPECT_FALSE(on) << "column " << 340 + x;
        }
    }
    EXPECT_NEAR(lit, 200, 1);
    EXPECT_EQ(darkInLeft, 0);
}

TEST(Image, DescribeNamesTheSpriteAndTheFillWhenFilled) {
    UiScene s;
    GameObject& o = s.Box("bar", {});
    auto* img = o.GetComponent<Image>();
    img->SetSprite(Sprite{"ui/loading_bar_fill", {10, 10}});
    nlohmann::ordered_json j;
    img->Describe(j);
    EXPECT_EQ(j["sprite"], "ui/loading_bar_fill");
    EXPECT_FALSE(j.contains("fill"));
    img->type = ImageType::Filled;
    img->fillAmount = 0.35f;
    j = {};
    img->Describe(j);
    EXPECT_FLOAT_EQ(j["fill"].get<float>(), 0.35f);
}

TEST(Image, MissingPictureDrawsMagentaAndWarnsOncePerPath) {
    PictureDir pics;
    UiScene s;
    Log::Clear();
    GameObject& a = s.Box("a", {.position = {-200, 0}, .size = {100, 100}});
    GameObject& b = s.Box("b", {.position = {200, 0}, .size = {100, 100}});
    a.GetComponent<Image>()->SetSprite("nothing/here");
    b.GetComponent<Image>()->SetSprite("nothing/here");
    s.Draw();
    s.Draw();
    SDL_Color px = s.At(340 + 10, 960 + 10);
    EXPECT_TRUE(Near(px, 255, 0, 255) || Near(px, 160, 0, 160))
        << int(px.r) << "," << int(px.g) << "," << int(px.b);
    int warnings = 0;
    for (const LogLine& l : Log::Lines())
        warnings += l.kind == LogKind::Warning && l.text.find("nothing/here") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(a.GetComponent<Image>()->sprite().size, glm::ivec2(Pictures::kPlaceholderSize));
}

TEST(Image, NativeSizeSlicingAndAspectUseThePicture) {
    PictureDir pics;
    // 30 x 30: a red 10-pixel frame around green.
    WritePicture(pics.dir.Path(), "frame", 30, 30, [](int x, int y) {
        bool edge = x < 10 || y < 10 || x >= 20 || y >= 20;
        return edge ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 255, 0, 255};
    });
    // 200 x 100: blue.
    WritePicture(pics.dir.Path(), "wide", 200, 100, [](int, int) { return SDL_Color{0, 0, 255, 255}; });
    UiScene s;

    GameObject& native = s.Box("native", ui::RectSpec::Stretch());
    auto* ni = native.GetComponent<Image>();
    ni->SetSprite("wide");
    ni->SetNativeSize();
    EXPECT_EQ(native.GetComponent<RectTransform>()->Size(), glm::vec2(200, 100));
    native.SetActive(false);

    GameObject& sliced = s.Box("sliced", {.size = {300, 100}});
    auto* si = sliced.GetComponent<Image>();
    si->SetSprite("frame");
    si->type = ImageType::Sliced;
    si->border = {10, 10, 10, 10};
    s.Draw();
    // The rectangle spans x 390..690, y 910..1010; the frame stays 10 units thick.
    EXPECT_TRUE(Near(s.At(395, 960), 255, 0, 0));
    EXPECT_TRUE(Near(s.At(405, 960), 0, 255, 0));
    EXPECT_TRUE(Near(s.At(675, 960), 0, 255, 0));
    EXPECT_TRUE(Near(s.At(685, 960), 255, 0, 0));
    EXPECT_TRUE(Near(s.At(540, 1005), 255, 0, 0));
    sliced.SetActive(false);

    GameObject& fitted = s.Box("fitted", {.size = {400, 400}});
    auto* fi = fitted.GetComponent<Image>();
    fi->SetSprite("wide");
    fi->preserveAspect = true;
    s.Draw();
    // 400 x 200 centred in 400 x 400: y 860..1060 blue, above and below empty.
    EXPECT_TRUE(Near(s.At(540, 960), 0, 0, 255));
    EXPECT_TRUE(Near(s.At(540, 1050), 0, 0, 255));
    EXPECT_TRUE(Near(s.At(540, 1100), 0, 0, 0));
    EXPECT_TRUE(Near(s.At(540, 820), 0, 0, 0));
}

TEST(Image, ScreenSizedPictureDrawsTrueToTheEdges) {
    PictureDir pics;
    // Red rises left to right, green top to bottom, so a misplaced texel shows.
    WritePicture(pics.dir.Path(), "full", 1080, 1920, [](int x, int y) {
        return SDL_Color{Uint8(x * 255 / 1079), Uint8(y * 255 / 1919), 90, 255};
    });
    UiScene s;
    s.Box("bg", ui::RectSpec::Stretch()).GetComponent<Image>()->SetSprite("full");
    s.Draw();
    int wrong = 0;
    for (int y = 0; y < 1920; y += 97)
        for (int x = 0; x < 1080; x += 89) {
            SDL_Color c = s.renderer->ReadPixel(x, y);
            wrong += !Near(c, x * 255 / 1079, y * 255 / 1919, 90, 4);
        }
    EXPECT_EQ(wrong, 0);
    // Every pixel of the last row and column is covered.
    int uncovered = 0;
    for (uint32_t p : s.renderer->ReadPixels({0, 1919, 1080, 1}))
        uncovered += ((p >> 8) & 0xFF) != 90;
    for (uint32_t p : s.renderer->ReadPixels({1079, 0, 1, 1920}))
        uncovered += ((p >> 8) & 0xFF) != 90;
    EXPECT_EQ(uncovered, 0);
}

TEST(Image, CanvasGroupAlphaFadesTheSubtree) {
    UiScene s;
    GameObject& panel = ui::CreateRect(s.engine, &s.canvas, "panel", {.size = {400, 400}});
    auto& group = panel.AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    s.Box("white", ui::RectSpec::Stretch(), glm::vec4(1.0f), &panel);
    s.Draw();
    EXPECT_TRUE(Near(s.At(540, 960), 128, 128, 128, 3));
    group.alpha = 0.0f;
    s.Draw();
    EXPECT_TRUE(Near(s.At(540, 960), 0, 0, 0));
}

TEST(Image, GraphicsOfOneTextureDrawInOneCallAndThoseOffTheScreenNotAtAll) {
    UiScene s;
    for (int i = 0; i < 6; ++i)
        s.Box("tile", {.position = {-300.0f + 120.0f * float(i), 0}, .size = {100, 100}},
              glm::vec4(1, 0, 0, 1));
    // Slid below the screen, as a closed panel.
    s.Box("away", {.position = {0, -1500}, .size = {100, 100}}, glm::vec4(0, 0, 1, 1));
    uint64_t before = DrawStatsSoFar().calls;
    s.Draw();
    EXPECT_EQ(DrawStatsSoFar().calls - before, 1u);
    EXPECT_TRUE(Near(s.At(540 - 300, 960), 255, 0, 0));
    EXPECT_TRUE(Near(s.At(540 + 300, 960), 255, 0, 0));

    // The same panel slid in is drawn again.
    s.engine.Find("away")->GetComponent<RectTransform>()->SetAnchoredPosition({0, 300});
    before = DrawStatsSoFar().calls;
    s.Draw();
    EXPECT_EQ(DrawStatsSoFar().calls - before, 1u) << "flat colours share the no-texture batch";
    EXPECT_TRUE(Near(s.At(540, 960 + 300), 0, 0, 255));
}

} // namespace

TEST(Image, APictureItStopsShowingIsReleasedUnlessAnotherImageDrawsIt) {
    UiScene s;
    auto& picker = ui::CreateRect(s.engine, &s.canvas, "Picker", {.size = {400, 400}}).AddComponent<Image>();
    auto& other = ui::CreateRect(s.engine, &s.canvas, "Other", {.size = {100, 100}}).AddComponent<Image>();
    Textures& textures = s.renderer->textures();
    picker.SetSprite("milk/3");
    other.SetSprite("milk/5");
    s.Draw();
    EXPECT_EQ(textures.PictureCount(), 2u);

    // The picker pages on: the picture it showed goes, the one another image shows stays.
    picker.SetSprite("milk/4");
    s.Draw();
    EXPECT_EQ(textures.PictureCount(), 2u);
    picker.SetSprite("milk/5");
    s.Draw();
    EXPECT_EQ(textures.PictureCount(), 1u) << "milk/4 is released, milk/5 is still drawn by both";
}
