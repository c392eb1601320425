/*
 * Draws small worlds through a headless renderer and checks the result by reading single pixels
 * back, alongside checks of the camera maths, the picture lookup and the texture cache. Most tests
 * build a World, which writes known pictures to a temporary folder, points the process-wide
 * Pictures folder at it and joins an engine, a renderer and a render system. A test then adds
 * sprites or canvases, calls Render and compares colours at places worked out from 192 screen
 * pixels per world unit about (540, 960). Pictures' asset and art folders are static state that
 * outlives a test, so World and the tests put them back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <SDL_image.h>

#include "platform/TempDir.h"
#include "platform/render/Camera2D.h"
#include "platform/render/Geometry.h"
#include "platform/render/HeadlessLoop.h"
#include "platform/render/Pictures.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CreateRect.h"
#include "platform/ui/Image.h"

using namespace qz;

namespace {

// Compares red, green and blue, each within the tolerance inclusive; alpha is ignored. The
// channels are promoted to int before subtracting, so a darker pixel gives a negative difference
// and does not wrap. A tolerance of 0 asks for an exact match.
bool Near(SDL_Color c, int r, int g, int b, int tolerance = 8) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

// Asks `color(x, y)` for each pixel and saves the result as a PNG. It must return void because it
// uses ASSERT_EQ, and a failure there leaves this function alone: the calling test carries on.
template <class F> void WritePicture(const std::string& file, int w, int h, F color) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            SDL_Color c = color(x, y);
            // Rows are stepped by pitch, which is in bytes and may exceed w * 4. RGBA32 names a
            // byte order, so red is at p[0] whatever the machine's endianness.
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
}

// A world with its own picture folder: "red" and "green" squares of 100 pixels, and "halves"
// (left red, right blue).
struct World {
    // Member order matters: members die in reverse, so the render system goes before the renderer
    // and engine it was built on, and the folder goes last.
    test::TempDir dir;
    // Read while the members are initialised, before the constructor body changes the folder, so
    // it holds the value the destructor restores.
    std::string before = Pictures::AssetDir();
    Engine engine;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<RenderSystem> render;

    World() {
        Log::SetEcho(false);
        WritePicture(dir / "red.png", 100, 100, [](int, int) { return SDL_Color{255, 0, 0, 255}; });
        WritePicture(dir / "green.png", 100, 100, [](int, int) { return SDL_Color{0, 255, 0, 255}; });
        WritePicture(dir / "halves.png", 100, 100, [](int x, int) {
            return x < 50 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 0, 255, 255};
        });
        Pictures::SetAssetDir(dir.Path());
        renderer = Renderer::CreateHeadless();
        // Takes the renderer by reference, so it must be made after it and be replaced whenever
        // the renderer is.
        render = std::make_unique<RenderSystem>(engine, *renderer);
    }
    ~World() { Pictures::SetAssetDir(before); }

    // Adds an object at z 0 showing the named picture. The returned reference lets a test change
    // tint, size, flip or order between two renders.
    SpriteRenderer& Sprite(const std::string& name, const std::string& picture, glm::vec2 at) {
        GameObject& o = engine.CreateObject(name);
        o.transform.localPosition = glm::vec3(at, 0);
        auto& s = o.AddComponent<SpriteRenderer>();
        s.SetSprite(picture);
        return s;
    }
};

} // namespace

// Checks both directions against the same table. For example world (1, 1) gives x = 540 + 192 =
// 732 and y = 960 - 192 = 768, while x = 2.8125 is the right edge, since 540 / 192 = 2.8125.
TEST(Camera2D, ConvertsBetweenWorldAndScreen) {
    struct Case {
        glm::vec2 world;
        glm::vec2 screen;
    };
    // Size 5: 10 units over 1920 pixels, 192 pixels per unit; world y up, screen y down.
    const Case cases[] = {
        {{0, 0}, {540, 960}}, {{0, 5}, {540, 0}},        {{0, -5}, {540, 1920}},
        {{1, 1}, {732, 768}}, {{-2.8125f, 0}, {0, 960}}, {{2.8125f, -5}, {1080, 1920}},
    };
    OrthoView view;
    EXPECT_FLOAT_EQ(view.PixelsPerUnit(), 192);
    EXPECT_FLOAT_EQ(view.HalfExtents().x, 2.8125f);
    for (const Case& c : cases) {
        glm::vec2 s = view.WorldToScreen(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        // The way back is held to 1e-4 world units, about 0.02 of a pixel at this scale.
        glm::vec2 w = view.ScreenToWorld(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
    }
    // A camera object moved to (1, 2) shows that point in the middle.
    Engine e;
    GameObject& cam = e.CreateObject("Main Camera");
    // The z of -10 has no part in the result: x and y alone decide which point lands in the
    // middle.
    cam.transform.localPosition = {1, 2, -10};
    auto& c = cam.AddComponent<Camera2D>();
    EXPECT_EQ(Camera2D::Main(e), &c);
    EXPECT_EQ(c.WorldToScreen({1, 2}), glm::vec2(540, 960));
    // An inactive camera object does not count as the main camera, so callers of Main must be
    // ready for null.
    cam.SetActive(false);
    EXPECT_EQ(Camera2D::Main(e), nullptr);
}

// The probes sit just inside and just outside the expected edges, so a wrong scale or centre fails
// as surely as a missing sprite.
TEST(SpriteRenderer, DrawsAtItsWorldPlaceAndSizeInSortingOrder) {
    World w;
    // 100 pixels at 100 per unit: 1 unit, 192 screen pixels, centred on (1, 0) -> (732, 960).
    SpriteRenderer& red = w.Sprite("red", "red", {1, 0});
    w.render->Render();
    EXPECT_TRUE(Near(w.renderer->ReadPixel(732, 960), 255, 0, 0));
    // The square reaches 96 pixels from its centre each way: 90 is still red, 100 is already the
    // black background.
    EXPECT_TRUE(Near(w.renderer->ReadPixel(732 + 90, 960 - 90), 255, 0, 0));
    EXPECT_TRUE(Near(w.renderer->ReadPixel(732 + 100, 960), 0, 0, 0));
    EXPECT_TRUE(Near(w.renderer->ReadPixel(732, 960 + 100), 0, 0, 0));

    // Created later (drawn later in hierarchy order) but sorted below the red one.
    SpriteRenderer& green = w.Sprite("green", "green", {1, 0});
    // The order is changed between renders without recreating anything, so sorting has to follow
    // the current value at each Render.
    green.sortingOrder = -1;
    w.render->Render();
    EXPECT_TRUE(Near(w.renderer->ReadPixel(732, 960), 255, 0, 0));
    green.sortingOrder = 1;
    w.render->Render();
    EXPECT_TRUE(Near(w.renderer->ReadPixel(732, 960), 0, 255, 0));

    // A size in world units and the object's scale both count.
    green.SetEnabled(false);
    // Size times scale is 2 x 0.5 units, or 384 x 96 pixels. The half extents are 192 and 48, so
    // 180 across and 40 up are red while 60 up is background. Green is switched off first because
    // it lies on top of red at the same place.
    red.size = {2, 1};
    red.gameObject().transform.localScale = {1, 0.5f, 1};
    w.render->Render();
    EXPECT_TRUE(Near(w.renderer->ReadPixel(732 + 180, 960), 255, 0, 0));
    EXPECT_TRUE(Near(w.renderer->ReadPixel(732, 960 - 40), 255, 0, 0));
    EXPECT_TRUE(Near(w.renderer->ReadPixel(732, 960 - 60), 0, 0, 0));

    nlohmann::ordered_json j;
    red.Describe(j);
    EXPECT_EQ(j["sprite"], "red");
}

// Probes 50 pixels from the centre fall well inside either half of the picture, which is 96 pixels
// wide on screen, so filtering at the colour boundary does not matter.
TEST(SpriteRenderer, FlipAndRotation) {
    World w;
    SpriteRenderer& s = w.Sprite("s", "halves", {0, 0});
    w.render->Render();
    EXPECT_TRUE(Near(w.renderer->ReadPixel(540 - 50, 960), 255, 0, 0));
    EXPECT_TRUE(Near(w.renderer->ReadPixel(540 + 50, 960), 0, 0, 255));
    s.flipX = true;
    w.render->Render();
    EXPECT_TRUE(Near(w.renderer->ReadPixel(540 - 50, 960), 0, 0, 255));
    // The flip is undone before turning; both together would put red at the top and reverse the
    // expectations below.
    s.flipX = false;
    // A quarter turn counter-clockwise puts the red (left) half at the bottom of the screen.
    s.gameObject().transform.SetLocalAngleZ(90);
    w.render->Render();
    EXPECT_TRUE(Near(w.renderer->ReadPixel(540, 960 + 50), 255, 0, 0));
    EXPECT_TRUE(Near(w.renderer->ReadPixel(540, 960 - 50), 0, 0, 255));
}

TEST(Renderer, MissingPictureIsAMagentaPlaceholderWithOneWarning) {
    World w;
    // Empties the log so that the count below covers this test's own lines.
    Log::Clear();
    SpriteRenderer& s = w.Sprite("s", "no/such/picture", {0, 0});
    w.Sprite("t", "no/such/picture", {1, 1});
    // A missing picture still gives the sprite a usable size, so it can be laid out and drawn like
    // any other.
    EXPECT_EQ(s.sprite.size, glm::ivec2(Pictures::kPlaceholderSize));
    w.render->Render();
    w.render->Render();
    SDL_Color c = w.renderer->ReadPixel(540 - 40, 960 - 40);
    // Either shade of the placeholder passes, so the test does not depend on which part of its
    // pattern lies under the probe.
    EXPECT_TRUE(Near(c, 255, 0, 255) || Near(c, 160, 0, 160));
    int warnings = 0;
    for (const LogLine& l : Log::Lines())
        warnings += l.kind == LogKind::Warning && l.text.find("no/such/picture") != std::string::npos;
    // Two sprites and two frames ask for the same missing picture, yet one warning is logged: the
    // report is per picture, not per use or per frame.
    EXPECT_EQ(warnings, 1);
}

TEST(Renderer, ScreenshotIsAValidPngOfTheLastFrame) {
    World w;
    w.Sprite("s", "green", {0, 0});
    // The camera's background fills what the sprite leaves free. The sprite covers 444 to 636
    // across, so the probe at (10, 10) sees this blue.
    w.engine.CreateObject("Main Camera").AddComponent<Camera2D>().background = {0, 0, 1, 1};
    std::string file = w.dir / "shot.png";
    // No Render comes before this call, so Screenshot has to draw the frame itself.
    ASSERT_TRUE(w.render->Screenshot(file));
    SDL_Surface* raw = IMG_Load(file.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    // The loader picks the surface format to suit the file, possibly without alpha. Converting
    // first makes the four-bytes-per-pixel reads in `at` valid.
    SDL_Surface* png = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    EXPECT_EQ(png->w, 1080);
    EXPECT_EQ(png->h, 1920);
    auto at = [&](int x, int y) {
        auto* p = static_cast<Uint8*>(png->pixels) + y * png->pitch + x * 4;
        return SDL_Color{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(Near(at(540, 960), 0, 255, 0));
    EXPECT_TRUE(Near(at(10, 10), 0, 0, 255));
    EXPECT_EQ(at(10, 10).a, 255);
    SDL_FreeSurface(png);

    // A requested screenshot is written when the next frame ends.
    std::string later = w.dir / "later.png";
    w.renderer->RequestScreenshot(later);
    // The request by itself writes nothing; the file appears once Render has finished a frame.
    EXPECT_FALSE(std::filesystem::exists(later));
    w.render->Render();
    EXPECT_TRUE(std::filesystem::exists(later));
    // A folder that does not exist: a log line and false, no crash.
    EXPECT_FALSE(w.renderer->SavePng(w.dir / "missing/dir/shot.png"));
}

TEST(Renderer, WindowBackendDrawsTheSameFrameAndReadsItBack) {
    test::TempDir dir;
    Log::SetEcho(false);
    auto window = Renderer::OpenWindow({.width = 270, .height = 480, .vsync = false});
    // OpenWindow returns null where no window can be made, and the test is then skipped, not
    // failed.
    if (!window) GTEST_SKIP() << "no video device here";
    EXPECT_FALSE(window->headless());
    // The capture is asked for before the frame begins, so that the pixels can still be read after
    // EndFrame.
    window->CaptureNextFrame();
    window->BeginFrame({10, 200, 30, 255});
    SDL_Rect r{100, 100, 50, 50};
    SDL_SetRenderDrawColor(window->sdl(), 255, 255, 255, 255);
    SDL_RenderFillRect(window->sdl(), &r);
    window->EndFrame();
    // The frame is kept at full size after it was shown in the smaller window.
    EXPECT_TRUE(Near(window->ReadPixel(120, 120), 255, 255, 255));
    // This point lies far outside the 270 x 480 window, so reading it shows that coordinates are
    // those of the full 1080 x 1920 frame.
    EXPECT_TRUE(Near(window->ReadPixel(1000, 1800), 10, 200, 30));
    EXPECT_TRUE(window->SavePng(dir / "window.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "window.png"));
}

// GetOrMake runs the maker when the key has no texture and otherwise returns the kept one; the
// counter tells the two apart. EndFrame is what ages the kept textures.
TEST(Textures, MadeTexturesAreKeptWhileUsedThenDropped) {
    World w;
    Textures& t = w.renderer->textures();
    int makes = 0;
    auto make = [&] {
        ++makes;
        return SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    };
    SDL_Texture* a = t.GetOrMake("a", make);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(t.GetOrMake("a", make), a);
    EXPECT_EQ(makes, 1);
    EXPECT_EQ(Textures::SizeOf(a), glm::ivec2(4, 4));
    // Using the texture in each frame keeps it alive however many frames pass, as age is counted
    // from the last use.
    for (int i = 0; i < Textures::kKeepFrames; ++i) {
        t.GetOrMake("a", make);
        t.EndFrame();
    }
    EXPECT_EQ(t.MadeCount(), 1u);
    // Runs one frame more than kKeepFrames without a use, which takes the texture past its limit.
    // After this `a` must not be used, and the next GetOrMake has to call the maker again.
    for (int i = 0; i <= Textures::kKeepFrames; ++i)
        t.EndFrame();
    EXPECT_EQ(t.MadeCount(), 0u);
    t.GetOrMake("a", make);
    EXPECT_EQ(makes, 2);
    // Pictures stay while the scene lasts.
    EXPECT_EQ(t.Get("red"), t.Get("red"));
    EXPECT_EQ(t.PictureCount(), 1u);
}

TEST(Textures, PicturesFitTheScreenAreMarkedOpaqueAndGoWithTheirScene) {
    World w;
    WritePicture(w.dir / "wide.png", 2160, 960, [](int, int) { return SDL_Color{200, 100, 50, 255}; });
    // One see-through column out of ten is enough to make the picture count as not opaque, which
    // matters because opaque pictures are drawn without blending.
    WritePicture(w.dir / "dots.png", 10, 10, [](int x, int) {
        return SDL_Color{0, 0, 0, Uint8(x == 3 ? 0 : 255)};
    });
    Textures& t = w.renderer->textures();
    SDL_Texture* wide = t.Get("wide");
    // 2160 pixels across are halved to fit 1080, and the height follows from 960 to 480 to keep
    // the shape.
    EXPECT_EQ(Textures::SizeOf(wide), glm::ivec2(1080, 480)) << "scaled down to the 1080-pixel screen";
    EXPECT_EQ(Pictures::Size("wide"), glm::ivec2(2160, 960)) << "sprites are still sized by the picture";
    EXPECT_TRUE(t.IsOpaque(wide));
    EXPECT_TRUE(t.IsOpaque(t.Get("red")));
    EXPECT_FALSE(t.IsOpaque(t.Get("dots")));

    // An opaque picture draws the same without blending.
    SpriteRenderer& red = w.Sprite("red", "red", {0, 0});
    w.render->Render();
    EXPECT_TRUE(Near(w.renderer->ReadPixel(540, 960), 255, 0, 0));
    red.color = {1, 1, 1, 0.5f}; // a see-through tint blends again
    w.render->Render();
    // Half of 255 over the black background gives about 128. Drawing without blending because the
    // picture is opaque would ignore the tint's alpha, so the choice must look at the tint too.
    EXPECT_TRUE(Near(w.renderer->ReadPixel(540, 960), 128, 0, 0));
    // The three are wide, red and dots; drawing red reused the texture that Get had already
    // loaded.
    EXPECT_EQ(t.PictureCount(), 3u);

    // The scene goes: its pictures go with it at once, before the next scene makes its own; the
    // next one's first frame loads only the red square it draws.
    EXPECT_NE(t.GetOrMake("label",
                          [] { return SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32); }),
              nullptr);
    // Drops both pictures and made textures at once, without waiting for kKeepFrames, so texture
    // pointers taken earlier, such as `wide`, are dead from here on.
    w.render->OnSceneUnloaded();
    EXPECT_EQ(t.PictureCount(), 0u);
    EXPECT_EQ(t.MadeCount(), 0u);
    w.render->Render();
    EXPECT_EQ(t.PictureCount(), 1u);
    EXPECT_TRUE(Near(w.renderer->ReadPixel(540, 960), 128, 0, 0));

    // A half-size window's pixels: every picture loads at half its size, and still fits.
    Textures half(w.renderer->sdl(), {540, 960}, 0.5f);
    EXPECT_EQ(Textures::SizeOf(half.Get("red")), glm::ivec2(50, 50));
    // Density alone would give 1080 x 480, still twice the width of this 540-pixel screen, so the
    // fit halves it again to 540 x 240.
    EXPECT_EQ(Textures::SizeOf(half.Get("wide")), glm::ivec2(540, 240));
}

// The balls alternate between two pictures in creation order, so drawing them in that order would
// take twenty calls. They are one unit wide and one unit apart, so they touch without overlapping
// and grouping them by picture cannot change the image.
TEST(SpriteRenderer, SpritesOfOnePictureInOneSortingOrderAreDrawnInOneCall) {
    World w;
    for (int i = 0; i < 20; ++i)
        w.Sprite("ball", i % 2 ? "red" : "green", {float(i % 5) - 2, float(i / 5) - 2});
    w.Sprite("top", "red", {0, 3}).sortingOrder = 1;
    // The counter runs on from earlier drawing, so the difference is what tells this frame's
    // calls.
    const uint64_t before = DrawStatsSoFar().calls;
    w.render->Render();
    EXPECT_EQ(DrawStatsSoFar().calls - before, 3u) << "green and red at order 0, red at order 1";
    // Every sprite was drawn: the first red and green ones, and the one on top.
    EXPECT_TRUE(Near(w.renderer->ReadPixel(540 - 2 * 192, 960 + 2 * 192), 0, 255, 0));
    EXPECT_TRUE(Near(w.renderer->ReadPixel(540 - 192, 960 + 2 * 192), 255, 0, 0));
    EXPECT_TRUE(Near(w.renderer->ReadPixel(540, 960 - 3 * 192), 255, 0, 0));
}

TEST(HeadlessLoop, RunsVirtualFramesAndDrawsOnlyForScreenshots) {
    World w;
    HeadlessLoop loop(w.engine, w.render.get());
    loop.Seconds(1.0f);
    // One second is run as 60 fixed steps of virtual time, and none of them draws: framesDrawn
    // stays 0 until a screenshot is asked for.
    EXPECT_EQ(w.engine.time.frameCount, 60);
    EXPECT_NEAR(w.engine.time.time, 1.0, 1e-4);
    EXPECT_EQ(w.renderer->framesDrawn(), 0);
    EXPECT_TRUE(loop.Screenshot(w.dir / "a.png"));
    EXPECT_EQ(w.renderer->framesDrawn(), 1);
    EXPECT_EQ(w.engine.time.frameCount, 60) << "a screenshot runs no frame";

    // Without a render system the loop can still run frames, but Screenshot returns false and
    // leaves no file.
    HeadlessLoop blind(w.engine);
    EXPECT_FALSE(blind.Screenshot(w.dir / "b.png"));
    EXPECT_FALSE(std::filesystem::exists(w.dir / "b.png"));
}

TEST(Canvas, BehindTheWorldDrawsUnderTheSpritesWhateverItsSortingOrder) {
    World w;
    w.Sprite("red", "red", {0, 0}); // 192 pixels per unit: the square covers the middle
    GameObject& back = ui::CreateCanvas(w.engine, "back", 100);
    // The blue fill stretches over the whole canvas, so a probe away from the sprite shows the
    // canvas and one on the sprite shows which of the two is on top.
    ui::CreateRect(w.engine, &back, "fill", ui::RectSpec::Stretch()).AddComponent<Image>().color = {0, 0, 1,
                                                                                                    1};
    Canvas& canvas = *back.GetComponent<Canvas>();
    w.engine.RunFrame(1.0f / 60.0f, false);

    w.render->Render(); // over the world, as every canvas was
    EXPECT_TRUE(Near(w.renderer->ReadPixel(540, 960), 0, 0, 255));

    // The flag takes effect at the next Render, with no engine frame between.
    canvas.behindWorld = true;
    w.render->Render();
    EXPECT_TRUE(Near(w.renderer->ReadPixel(540, 960), 255, 0, 0)); // the sprite on top
    EXPECT_TRUE(Near(w.renderer->ReadPixel(20, 20), 0, 0, 255));   // the canvas around it

    // A front canvas of a lower sorting order still draws over it and over the world.
    GameObject& front = ui::CreateCanvas(w.engine, "front", -5);
    ui::CreateRect(w.engine, &front, "spot", {.size = {40, 40}}).AddComponent<Image>().color = {0, 1, 0, 1};
    w.engine.RunFrame(1.0f / 60.0f, false);
    w.render->Render();
    EXPECT_TRUE(Near(w.renderer->ReadPixel(540, 960), 0, 255, 0));
    // Sorted lists the canvas behind the world first although its order, 100, is higher than the
    // front one's -5: the flag is compared before the sorting order.
    EXPECT_EQ(Canvas::Sorted(w.engine).front(), &canvas);
}

TEST(Pictures, AnArtFolderPictureWinsOverTheGeneratedOneOfTheSamePath) {
    World w;
    test::TempDir first, second;
    std::filesystem::create_directories(first / "x");
    WritePicture(first / "x/red.png", 10, 10, [](int, int) { return SDL_Color{0, 0, 255, 255}; });
    WritePicture(second / "red.png", 20, 20, [](int, int) { return SDL_Color{0, 255, 0, 255}; });
    // Folders are tried in the order given. The whole relative path is the key, so the first
    // folder's "x/red" does not answer for "red".
    Pictures::SetArtDirs({first.Path(), second.Path()});
    EXPECT_EQ(Pictures::FileOf("red"), second / "red.png");    // the first folder lacks it
    EXPECT_EQ(Pictures::FileOf("x/red"), first / "x/red.png"); // only in the first
    EXPECT_EQ(Pictures::FileOf("green"), w.dir / "green.png"); // no override: the generated one
    EXPECT_EQ(Pictures::Size("red"), glm::ivec2(20, 20));
    EXPECT_TRUE(Pictures::Exists("x/red"));
    Pictures::SetArtDirs({});
    // With the art folders cleared the size goes back to the generated 100 x 100, so the art
    // picture's size must not stay cached.
    EXPECT_EQ(Pictures::Size("red"), glm::ivec2(100, 100));
}

TEST(Textures, AtlasPicturesDrawFromTheirPageInOneCallAndArtReplacesThem) {
    World w;
    // A page with a red square at (0, 0) and a green one at (100, 0); "green" on its own is blue,
    // so what shows tells which was drawn.
    WritePicture(w.dir / "sheet.png", 200, 100, [](int x, int) {
        return x < 100 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 255, 0, 255};
    });
    WritePicture(w.dir / "green.png", 100, 100, [](int, int) { return SDL_Color{0, 0, 255, 255}; });
    std::ofstream(w.dir / "atlas.json") << R"({"pages": {"sheet": [200, 100]},
        "pictures": {"red": ["sheet", 0, 0, 100, 100], "green": ["sheet", 100, 0, 100, 100]}})";
    // The render system holds a reference to the renderer, so it has to go before the renderer is
    // replaced. The new pair is built after atlas.json was written, so its textures are made with
    // the atlas in place.
    w.render.reset();
    w.renderer = Renderer::CreateHeadless();
    w.render = std::make_unique<RenderSystem>(w.engine, *w.renderer);
    Textures& t = w.renderer->textures();
    EXPECT_TRUE(t.InAtlas("green"));
    // Both names give the page's texture itself, so code that draws from Get's result needs the
    // picture's part of the page as well.
    EXPECT_EQ(t.Get("red"), t.Get("green"));

    w.Sprite("red", "red", {-1, 0});
    w.Sprite("green", "green", {1, 0});
    const uint64_t before = DrawStatsSoFar().calls;
    w.render->Render();
    // Two different pictures take one call because they share a page and a sorting order.
    EXPECT_EQ(DrawStatsSoFar().calls - before, 1u);
    EXPECT_TRUE(Near(w.renderer->ReadPixel(540 - 192, 960), 255, 0, 0));
    EXPECT_TRUE(Near(w.renderer->ReadPixel(540 + 192, 960), 0, 255, 0));
    // 80 pixels from the centre is still inside the 96-pixel half width, near the corner, where a
    // wrongly chosen part of the page would show.
    EXPECT_TRUE(Near(w.renderer->ReadPixel(540 + 192 + 80, 960 + 80), 0, 255, 0))
        << "its own corner, not the page's";

    // Art for "green" replaces the page's part with the picture of its own.
    test::TempDir art;
    WritePicture(art / "green.png", 100, 100, [](int, int) { return SDL_Color{255, 255, 0, 255}; });
    Pictures::SetArtDirs({art.Path()});
    w.render->Render();
    // The same renderer draws the art at its next frame, so a change of art folders must be
    // noticed even after the atlas page is in use.
    EXPECT_TRUE(Near(w.renderer->ReadPixel(540 + 192, 960), 255, 255, 0));
    Pictures::SetArtDirs({});
}

// Draws with a software renderer into a plain surface, so the outcome can be read straight from
// memory. Each Textures lives in its own block and ends before the renderer is destroyed, since
// its textures belong to that renderer.
TEST(Textures, AHalfDensityScreenDrawsThePictureMadeAtHalfSize) {
    World w;
    // The full page is red, its half-size copy blue: the texture's size and colour tell which was taken.
    WritePicture(w.dir / "sheet.png", 200, 100, [](int, int) { return SDL_Color{255, 0, 0, 255}; });
    std::filesystem::create_directories(w.dir / "half");
    WritePicture(w.dir / "half/sheet.png", 100, 50, [](int, int) { return SDL_Color{0, 0, 255, 255}; });
    WritePicture(w.dir / "plain.png", 200, 100, [](int, int) { return SDL_Color{0, 255, 0, 255}; });
    std::ofstream(w.dir / "atlas.json") << R"({"pages": {"sheet": [200, 100], "plain": [200, 100]},
        "pictures": {"red": ["sheet", 0, 0, 100, 100], "green": ["plain", 0, 0, 100, 100]}})";
    std::ofstream(w.dir / "half.json") << R"({"pictures": ["sheet"]})";
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(software) << SDL_GetError();
    {
        Textures half(software, {540, 960}, 0.5f);
        // Scaling the red page would give the same 100 x 50, so the size alone proves little; the
        // blue read below shows that the ready-made copy was taken.
        EXPECT_EQ(Textures::SizeOf(half.Get("red")), glm::ivec2(100, 50));
        // With null rectangles the whole page is stretched over the whole target, so the pixel at
        // (10, 10) must carry the page's colour.
        SDL_RenderCopy(software, half.Get("red"), nullptr, nullptr);
        const auto* pixel = static_cast<const Uint8*>(target->pixels) + 10 * target->pitch + 10 * 4;
        EXPECT_EQ(pixel[0], 0); // RGBA32: red first
        EXPECT_EQ(pixel[2], 255);
        // A page with no half-size copy is still scaled to the screen's density.
        EXPECT_EQ(Textures::SizeOf(half.Get("green")), glm::ivec2(100, 50));
    }
    {
        Textures full(software, {1080, 1920}, 1.0f);
        // At full density the half-size copy is passed over, though half.json lists it.
        EXPECT_EQ(Textures::SizeOf(full.Get("red")), glm::ivec2(200, 100));
    }
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(target);
}

namespace {

// A QOI file of one colour: its first pixel, then runs of the same.
void WriteQoi(const std::string& file, int w, int h, SDL_Color c) {
    // The header is the magic, then width and height as four bytes each, highest byte first: 40
    // becomes 0, 0, 0, 40.
    std::vector<uint8_t> q{'q', 'o', 'i', 'f'};
    for (int v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            q.push_back(uint8_t(v >> shift));
    // Four channels and colour space 0 close the header; 0xfe opens a pixel given as red, green
    // and blue. Alpha is not written, so c.a has no effect: the decoder starts from alpha 255 and
    // this kind of pixel leaves it so.
    q.insert(q.end(), {4, 0, 0xfe, c.r, c.g, c.b});
    // A run byte is 0xc0 plus the length less one, and 62 is the longest run, because the next two
    // values would be 0xfe and 0xff, which mark full pixels. For 40 x 30, 1199 pixels remain after
    // the first: 19 runs of 62, then one of 21, written as 0xd4.
    for (int left = w * h - 1; left > 0; left -= 62)
        q.push_back(uint8_t(0xc0 | (std::min(left, 62) - 1)));
    // Seven zero bytes and a one are the format's end marker.
    q.insert(q.end(), {0, 0, 0, 0, 0, 0, 0, 1});
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(q.data()), std::streamsize(q.size()));
}

} // namespace

TEST(Pictures, AQuickCopyBesideTheGeneratedPictureIsReadButArtStillWins) {
    World w;
    // Both size and colour differ from the red 100 x 100 PNG, so Size and Load each reveal which
    // file they read.
    WriteQoi(w.dir / "red.qoi", 40, 30, {0, 0, 255, 255});
    EXPECT_EQ(Pictures::FileOf("red"), w.dir / "red.qoi");
    EXPECT_EQ(Pictures::Size("red"), glm::ivec2(40, 30)) << "read from the QOI's header";
    SDL_Surface* s = Pictures::Load("red");
    ASSERT_TRUE(s);
    EXPECT_EQ(glm::ivec2(s->w, s->h), glm::ivec2(40, 30));
    const auto* p = static_cast<const Uint8*>(s->pixels);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[2], 255) << "the QOI's blue, not the PNG's red";
    // The surface from Load belongs to the caller, who has to free it.
    SDL_FreeSurface(s);
    EXPECT_EQ(Pictures::FileOf("green"), w.dir / "green.png") << "no quick copy: the PNG";

    test::TempDir art;
    WritePicture(art / "red.png", 20, 20, [](int, int) { return SDL_Color{0, 255, 0, 255}; });
    Pictures::SetArtDirs({art.Path()});
    // The order of choice is art, then the quick copy, then the generated PNG, so an art PNG wins
    // even over a QOI.
    EXPECT_EQ(Pictures::FileOf("red"), art / "red.png");
    EXPECT_TRUE(Pictures::FromArt("red"));
    EXPECT_FALSE(Pictures::FromArt("green"));
    Pictures::SetArtDirs({});
}

// The canvas behind the world is drawn only where the world's opaque sprites leave it showing,
// and the picture is the same: no pixel is left with the clear colour, whatever the sprite's turn,
// and a see-through sprite still shows the canvas under it.
TEST(Canvas, BehindTheWorldShowsAroundOpaqueSpritesWithNothingLeftUndrawn) {
    // The cover is 8 x 5 units, 1536 x 960 pixels, centred on (540, 1536), so it runs off the
    // screen when upright. In none of the four turns does it reach the glass, which spans rows 192
    // to 576; the nearest is at -50 degrees, up to about row 639.
    World w;
    GameObject& back = ui::CreateCanvas(w.engine, "back", 0);
    back.GetComponent<Canvas>()->behindWorld = true;
    ui::CreateRect(w.engine, &back, "fill", ui::RectSpec::Stretch()).AddComponent<Image>().color = {0, 0, 1,
                                                                                                    1};
    SpriteRenderer& cover = w.Sprite("cover", "red", {0, -3});
    cover.gameObject().transform.localScale = {8, 5, 1};
    SpriteRenderer& glass = w.Sprite("glass", "green", {0, 3});
    glass.color = {1, 1, 1, 0.5f};
    glass.gameObject().transform.localScale = {3, 2, 1};
    // 0 and 90 degrees give edges along the pixel grid; 30 and -50 give slanted ones, where a gap
    // between the canvas's shown parts and the sprite would appear.
    for (float degrees : {0.0f, 30.0f, -50.0f, 90.0f}) {
        cover.gameObject().transform.localRotation =
            glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
        w.engine.RunFrame(1.0f / 60.0f, false);
        w.render->Render();
        long clear = 0, red = 0, blue = 0;
        // The pixels come packed with red in the top byte. Tolerance 0 counts pure colours, so the
        // glass's mixed pixels fall into none of the three counts.
        for (uint32_t p : w.renderer->ReadPixels({0, 0, Renderer::kWidth, Renderer::kHeight})) {
            const SDL_Color c{Uint8(p >> 24), Uint8(p >> 16), Uint8(p >> 8), 255};
            clear += Near(c, 0, 0, 0, 0) ? 1 : 0;
            red += Near(c, 255, 0, 0, 0) ? 1 : 0;
            blue += Near(c, 0, 0, 255, 0) ? 1 : 0;
        }
        EXPECT_EQ(clear, 0) << degrees << " degrees: pixels neither the canvas nor the sprite drew";
        // About a tenth of the 2,073,600 pixels must be pure red and as many pure blue. Without
        // these bounds a frame filled by the canvas or the sprite alone would pass the check for
        // clear pixels.
        EXPECT_GT(red, 200000) << degrees << " degrees";
        EXPECT_GT(blue, 200000) << degrees << " degrees";
        // Half green over blue gives (0, 128, 128). Had the canvas been left out under the glass,
        // blue would be missing here.
        EXPECT_TRUE(Near(w.renderer->ReadPixel(540, 960 - 3 * 192), 0, 128, 128))
            << "the canvas through the glass";
    }
}
