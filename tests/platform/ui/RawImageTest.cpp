#include <gtest/gtest.h>

#include "platform/render/TextureSource.h"
#include "platform/render/Textures.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiScene.h"

using namespace qz;
using qz::test::Near;
using qz::test::UiScene;

namespace {

// A feed of 4 x 4 pixels in quarters: red, green on top; blue, white below. It makes its texture
// on demand.
struct FakeFeed : TextureSource {
    SDL_Texture* texture = nullptr;
    glm::ivec2 size{4, 4};
    ~FakeFeed() override {
        if (texture) SDL_DestroyTexture(texture);
    }
    SDL_Texture* GetTexture(SDL_Renderer* r) override {
        if (!texture) {
            texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
            uint32_t px[16];
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    px[y * 4 + x] =
                        y < 2 ? (x < 2 ? 0xFF0000FFu : 0x00FF00FFu) : (x < 2 ? 0x0000FFFFu : 0xFFFFFFFFu);
            SDL_UpdateTexture(texture, nullptr, px, 16);
        }
        return texture;
    }
    glm::ivec2 PixelSize() const override { return size; }
};

} // namespace

TEST(RawImage, ShowsAFeedTurnedAndMirroredThroughItsTransform) {
    UiScene s;
    GameObject& o = ui::CreateRect(s.engine, &s.canvas, "myVideo", {.size = {400, 400}});
    auto& raw = o.AddComponent<RawImage>();
    auto feed = std::make_shared<FakeFeed>();
    raw.SetTextureSource(feed);
    EXPECT_EQ(raw.TextureSize(), glm::ivec2(4, 4));
    s.Draw();
    // Quarters around the centre (540, 960): top-left, top-right, bottom-left, bottom-right.
    auto quarters = [&] {
        return std::array<SDL_Color, 4>{s.At(440, 1060), s.At(640, 1060), s.At(440, 860), s.At(640, 860)};
    };
    auto q = quarters();
    EXPECT_TRUE(Near(q[0], 255, 0, 0));
    EXPECT_TRUE(Near(q[1], 0, 255, 0));
    EXPECT_TRUE(Near(q[2], 0, 0, 255));
    EXPECT_TRUE(Near(q[3], 255, 255, 255));

    // Mirrored top-to-bottom, then a quarter turn clockwise (a rotation of -90 degrees): local
    // (x, y) lands at (-y, -x), so the picture flips about its rising diagonal.
    o.transform.localScale = {1, -1, 1};
    o.transform.SetLocalAngleZ(-90);
    s.Draw();
    q = quarters();
    EXPECT_TRUE(Near(q[0], 255, 0, 0));
    EXPECT_TRUE(Near(q[1], 0, 0, 255));
    EXPECT_TRUE(Near(q[2], 0, 255, 0));
    EXPECT_TRUE(Near(q[3], 255, 255, 255));
    // A plain quarter turn counter-clockwise: the top-right (green) goes to the top-left.
    o.transform.localScale = {1, 1, 1};
    o.transform.SetLocalAngleZ(90);
    s.Draw();
    q = quarters();
    EXPECT_TRUE(Near(q[0], 0, 255, 0));
    EXPECT_TRUE(Near(q[1], 255, 255, 255));
    EXPECT_TRUE(Near(q[2], 255, 0, 0));
    EXPECT_TRUE(Near(q[3], 0, 0, 255));

    // The feed going away leaves an empty picture, not a crash.
    feed.reset();
    EXPECT_FALSE(raw.HasTexture());
    EXPECT_EQ(raw.TextureSize(), glm::ivec2(0));
    s.Draw();
    EXPECT_TRUE(Near(s.At(440, 1060), 0, 0, 0));
}

TEST(RawImage, SmallQuarterTurnedPictureIsTurnedToo) {
    UiScene s;
    GameObject& o = ui::CreateRect(s.engine, &s.canvas, "icon", {.size = {80, 80}});
    auto& raw = o.AddComponent<RawImage>();
    auto feed = std::make_shared<FakeFeed>();
    raw.SetTextureSource(feed);
    o.transform.SetLocalAngleZ(90);
    s.Draw();
    EXPECT_TRUE(Near(s.At(520, 980), 0, 255, 0)) << "the top-right quarter turned to the top-left";
    EXPECT_TRUE(Near(s.At(560, 940), 0, 0, 255));
}

TEST(RawImage, UvRectShowsPartOfTheTexture) {
    UiScene s;
    GameObject& o = ui::CreateRect(s.engine, &s.canvas, "raw", {.size = {400, 400}});
    auto& raw = o.AddComponent<RawImage>();
    auto feed = std::make_shared<FakeFeed>();
    raw.SetTextureSource(feed);
    raw.uvRect = {0.5f, 0.5f, 0.5f, 0.5f}; // the top-right quarter (uv y up)
    s.Draw();
    EXPECT_TRUE(Near(s.At(400, 900), 0, 255, 0));
    EXPECT_TRUE(Near(s.At(700, 1100), 0, 255, 0));
    raw.SetNativeSize();
    EXPECT_EQ(o.GetComponent<RectTransform>()->Size(), glm::vec2(4, 4));
    nlohmann::ordered_json j;
    raw.SetTexturePath("Bg/1");
    raw.Describe(j);
    EXPECT_EQ(j["texture"], "Bg/1");
}

TEST(RawImage, APictureItStopsShowingIsReleasedUnlessAnotherImageDrawsIt) {
    UiScene s;
    auto& back = ui::CreateRect(s.engine, &s.canvas, "BG", {.size = {400, 400}}).AddComponent<RawImage>();
    auto& other = ui::CreateRect(s.engine, &s.canvas, "Other", {.size = {100, 100}}).AddComponent<RawImage>();
    Textures& textures = s.renderer->textures();
    back.SetTexturePath("milk/3");
    other.SetTexturePath("milk/5");
    s.Draw();
    EXPECT_EQ(textures.PictureCount(), 2u);

    // The background changes: the picture it showed goes, the one another image shows stays.
    back.SetTexturePath("milk/4");
    s.Draw();
    EXPECT_EQ(textures.PictureCount(), 2u);
    back.SetTexturePath("milk/5");
    s.Draw();
    EXPECT_EQ(textures.PictureCount(), 1u) << "milk/4 is released, milk/5 is still drawn by both";
    EXPECT_NE(back.TextureSize(), glm::ivec2(0));
}
