// The drink scene with 17, 100 and 1000 toppings.
//
// Headless frames: the game's frame (updates, routines, physics; no drawing) against a bare
// Box2D world taking the same steps. The bare side plays the game once to write down what it did
// to the world in each frame (gravity, the steps, where the liquid and the walls went), builds the
// same scene a second time (the game is deterministic: it checks the world's hash) and replays
// the recording on that b2World with Box2D alone, none of the game running: the very same world,
// contacts and memory laid out by the same history. Neither side pauses the timer inside its
// loop. Both run a fixed 500 frames from the same start, so repetitions interleave fairly:
//
//   taskset -c 2 build/default/quenzy_bench --benchmark_filter='DrinkFrameHeadless|DrinkBareBox2D'
//       --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true   (one line)
//
// Window frames (under xvfb-run): the whole frame with 100 toppings, with the draw calls and texture
// switches it makes; the game's sprite pass alone against a bare SDL draw of the same textures
// at the same places; and 1000 toppings in a loop fed by the wall clock, as the window runs.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "BenchGame.h"
#include "core/GameManager.h"
#include "drink_scene/IngameManager.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera2D.h"
#include "platform/render/Geometry.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace {

constexpr float kStep = 0.02f;

// A drink scene after its first fill, tilted a little, with `balls` toppings in it.
struct DrinkRun : BenchGame {
    // Out of line, so a profile can leave the setup out (callgrind --toggle-collect on it).
    [[gnu::noinline]] DrinkRun(int balls, bool window) : BenchGame(window) {
        if (!app) return;
        GameManager::ins->indexMilk = 3;
        GameManager::ins->modeGame = ModeGame::defaultMode;
        app->engine().LoadScene("Game");
        WaitGameTime(*app, 12.0);
        // The drink's own toppings, poured in once it is full, are among the `balls`.
        const int served = int(IngameManager::ins->toppingParrent->children().size());
        for (int i = served; i < balls; ++i) {
            IngameManager::ins->InstantiateTopping(i % 46, true);
            if (i % 20 == 19) WaitGameTime(*app, 0.1); // let them spread out as they fall
        }
        WaitGameTime(*app, 2.0);
    }
    qz::PhysicsWorld& physics() { return *qz::PhysicsWorld::For(app->engine()); }
};

// What the game did to the world in each frame: the gravity it stepped with, the steps it took,
// and where its static and kinematic bodies were afterwards.
struct FrameInputs {
    b2Vec2 gravity;
    int64_t steps = 0;
    std::vector<b2Transform> placed;
};

std::vector<b2Body*> PlacedBodies(b2World& w) {
    std::vector<b2Body*> placed;
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_dynamicBody) placed.push_back(b);
    return placed;
}

// What the game's world does when game code moves a static or kinematic body: it wakes the
// dynamic bodies its shapes (the solid ones, for a kinematic body) may touch.
void WakeAround(b2World& w, b2Body* moved) {
    struct Query : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            found.push_back(f);
            return true;
        }
    } query;
    const bool solidOnly = moved->GetType() == b2_kinematicBody;
    for (b2Fixture* f = moved->GetFixtureList(); f; f = f->GetNext())
        if (!solidOnly || !f->IsSensor()) w.QueryAABB(&query, f->GetAABB(0));
    for (b2Fixture* f : query.found)
        if (f->GetBody() != moved && f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
}

constexpr int kRecordedFrames = 500;

// The measured frames, out of line so a profile can take them alone
// (callgrind --toggle-collect='*HeadlessFrames*').
[[gnu::noinline]] void HeadlessFrames(benchmark::State& state, DrinkRun& run) {
    for (auto _ : state)
        run.app->Frame(kStep);
}

void BM_DrinkFrameHeadless(benchmark::State& state) {
    DrinkRun run(int(state.range(0)), false);
    const int64_t stepsBefore = run.app->engine().time.physicsStepCount;
    HeadlessFrames(state, run);
    state.counters["bodies"] = run.physics().BodyCount();
    state.counters["steps_per_frame"] =
        double(run.app->engine().time.physicsStepCount - stepsBefore) / double(state.iterations());
}
BENCHMARK(BM_DrinkFrameHeadless)
    ->Arg(17)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(kRecordedFrames)
    ->Unit(benchmark::kMicrosecond);

void BM_DrinkBareBox2D(benchmark::State& state) {
    std::vector<FrameInputs> frames;
    uint64_t startHash = 0, endHash = 0;
    {
        DrinkRun game(int(state.range(0)), false);
        if (!game.app) {
            state.SkipWithError("the game did not start");
            return;
        }
        b2World& world = game.physics().box2d();
        const std::vector<b2Body*> placed = PlacedBodies(world);
        startHash = game.physics().StateHash();
        for (int i = 0; i < kRecordedFrames; ++i) {
            const b2Vec2 gravity = world.GetGravity();
            const int64_t steps = game.app->engine().time.physicsStepCount;
            game.app->Frame(kStep);
            FrameInputs in{gravity, game.app->engine().time.physicsStepCount - steps, {}};
            for (b2Body* b : placed)
                in.placed.push_back(b->GetTransform());
            frames.push_back(std::move(in));
        }
        endHash = game.physics().StateHash();
    }
    DrinkRun run(int(state.range(0)), false);
    if (run.physics().StateHash() != startHash) {
        state.SkipWithError("the scene came out different the second time; the replay would do other work");
        return;
    }
    b2World& bare = run.physics().box2d();
    bare.SetContactListener(nullptr); // Box2D alone: not even the game's trigger bookkeeping
    const std::vector<b2Body*> placed = PlacedBodies(bare);
    size_t frame = 0;
    for (auto _ : state) {
        const FrameInputs& in = frames[frame++];
        if (!(bare.GetGravity() == in.gravity)) {
            bare.SetGravity(in.gravity);
            for (b2Body* b = bare.GetBodyList(); b; b = b->GetNext())
                if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
        }
        for (size_t i = 0; i < placed.size() && i < in.placed.size(); ++i) {
            const b2Transform& t = in.placed[i];
            if (placed[i]->GetPosition() == t.p && placed[i]->GetAngle() == t.q.GetAngle()) continue;
            placed[i]->SetTransform(t.p, t.q.GetAngle());
            if (placed[i]->GetType() != b2_staticBody) placed[i]->SetAwake(true);
            WakeAround(bare, placed[i]);
        }
        for (int64_t i = 0; i < in.steps; ++i)
            bare.Step(kStep, qz::PhysicsWorld::kVelocityIterations, qz::PhysicsWorld::kPositionIterations);
    }
    state.counters["bodies"] = bare.GetBodyCount();
    state.counters["same_end"] = qz::PhysicsWorld::StateHash(bare) == endHash ? 1 : 0;
}
BENCHMARK(BM_DrinkBareBox2D)
    ->Arg(17)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(kRecordedFrames)
    ->Unit(benchmark::kMicrosecond);

// --- Drawing

// Draw calls and texture switches per frame over the benchmark's frames.
void CountDraws(benchmark::State& state, const qz::DrawStats& before) {
    const qz::DrawStats& now = qz::DrawStatsSoFar();
    const double frames = double(std::max<int64_t>(1, int64_t(state.iterations())));
    state.counters["draw_calls"] = double(now.calls - before.calls) / frames;
    state.counters["texture_switches"] = double(now.textureSwitches - before.textureSwitches) / frames;
}

void BM_DrinkFrameWindow(benchmark::State& state) {
    if (!HasDisplay(state)) return;
    DrinkRun run(100, true);
    if (!run.app) {
        state.SkipWithError("no window");
        return;
    }
    const qz::DrawStats before = qz::DrawStatsSoFar();
    for (auto _ : state)
        run.app->Frame(kStep);
    CountDraws(state, before);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrinkFrameWindow)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

// A whole window frame while the player sips with the drink's level held where the liquid covers
// the top edge's right half, so the spray never stops: with the drink's sip effects and level
// gauge (1) or with them switched off (0). The difference is what they cost a frame.
void BM_DrinkSipWindow(benchmark::State& state) {
    if (!HasDisplay(state)) return;
    DrinkRun run(100, true);
    if (!run.app) {
        state.SkipWithError("no window");
        return;
    }
    qz::Engine& engine = run.app->engine();
    qz::GameObject* liquid = engine.Find("_transformWaterPivot");
    qz::GameObject* effects = engine.Find("sipEffects");
    qz::GameObject* gauge = engine.Find("levelGauge");
    if (!liquid || !effects || !gauge) {
        state.SkipWithError("the drink scene has no liquid, sip effects or gauge");
        return;
    }
    const bool on = state.range(0) == 1;
    effects->SetActive(on);
    gauge->SetActive(on);
    run.app->accelerometers().Use(qz::AccelerometerSource::Script);
    run.app->accelerometers().script().Set({0.77f, -0.64f, 0.0f}); // 50 degrees, right edge down
    WaitGameTime(*run.app, 2.0);
    const float level = -2.2f;
    int sipping = 0;
    const qz::DrawStats before = qz::DrawStatsSoFar();
    for (auto _ : state) {
        liquid->transform.localPosition.z = level;
        run.app->Frame(kStep);
        sipping += IngameManager::ins->drinking ? 1 : 0;
    }
    CountDraws(state, before);
    state.counters["sipping"] = double(sipping) / double(std::max<int64_t>(1, int64_t(state.iterations())));
}
BENCHMARK(BM_DrinkSipWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

// The main camera's view of the drink scene.
qz::OrthoView ViewOf(DrinkRun& run) {
    qz::Camera2D* camera = qz::Camera2D::Main(run.app->engine());
    return camera ? camera->View() : qz::OrthoView{};
}

// The game's sprite pass alone: the world's sprites into a cleared window, shown.
void BM_DrinkSpritePassWindow(benchmark::State& state) {
    if (!HasDisplay(state)) return;
    DrinkRun run(int(state.range(0)), true);
    if (!run.app || !run.app->render()) {
        state.SkipWithError("no window");
        return;
    }
    qz::RenderSystem& render = *run.app->render();
    const qz::OrthoView view = ViewOf(run);
    const qz::DrawStats before = qz::DrawStatsSoFar();
    for (auto _ : state) {
        render.renderer().BeginFrame({250, 240, 228, 255});
        render.DrawSprites(view);
        render.renderer().EndFrame();
    }
    CountDraws(state, before);
}
BENCHMARK(BM_DrinkSpritePassWindow)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->UseRealTime();

// The same sprites, with the very textures the game drew them with, copied by hand one by one into
// the same window: the floor the sprite pass stands on.
void BM_DrinkBareSdlSprites(benchmark::State& state) {
    if (!HasDisplay(state)) return;
    DrinkRun run(int(state.range(0)), true);
    if (!run.app || !run.app->render()) {
        state.SkipWithError("no window");
        return;
    }
    struct Quad {
        SDL_Texture* texture;
        SDL_FRect rect;
        double angle;
        int order;
    };
    qz::Renderer& renderer = run.app->render()->renderer();
    SDL_Renderer* sdl = renderer.sdl();
    const qz::OrthoView view = ViewOf(run);
    std::vector<Quad> quads;
    for (qz::SpriteRenderer* s : qz::SpriteRenderer::Enabled()) {
        if (s->sprite.empty()) continue;
        const glm::vec2 size =
            s->WorldSize() * glm::vec2(s->gameObject().transform.localScale) * view.PixelsPerUnit();
        const glm::vec2 c = view.WorldToScreen(glm::vec2(s->gameObject().WorldPosition()));
        quads.push_back({renderer.textures().Get(s->sprite.path),
                         {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y},
                         -s->gameObject().WorldAngleZ(),
                         s->sortingOrder});
    }
    std::stable_sort(quads.begin(), quads.end(),
                     [](const Quad& a, const Quad& b) { return a.order < b.order; });
    for (auto _ : state) {
        renderer.BeginFrame({250, 240, 228, 255});
        for (const Quad& q : quads)
            SDL_RenderCopyExF(sdl, q.texture, nullptr, &q.rect, q.angle, nullptr, SDL_FLIP_NONE);
        renderer.EndFrame();
    }
    state.counters["sprites"] = double(quads.size());
}
BENCHMARK(BM_DrinkBareSdlSprites)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->UseRealTime();

// 1000 toppings in a window, each frame fed the wall-clock time since the last one, as the window
// loop does: the frame's cost, and the most physics steps any frame ran (never more than 3; the
// engine drops the rest of the time and says so in the log).
void BM_DrinkWallClockWindow(benchmark::State& state) {
    if (!HasDisplay(state)) return;
    DrinkRun run(1000, true);
    if (!run.app) {
        state.SkipWithError("no window");
        return;
    }
    qz::Engine& engine = run.app->engine();
    int64_t mostSteps = 0;
    const double droppedBefore = engine.time.droppedTime;
    auto last = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto now = std::chrono::steady_clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        const int64_t steps = engine.time.physicsStepCount;
        run.app->Frame(dt);
        mostSteps = std::max(mostSteps, engine.time.physicsStepCount - steps);
    }
    state.counters["most_steps_in_a_frame"] = double(mostSteps);
    state.counters["dropped_s"] = engine.time.droppedTime - droppedBefore;
    state.counters["bodies"] = run.physics().BodyCount();
}
BENCHMARK(BM_DrinkWallClockWindow)->Unit(benchmark::kMillisecond)->MinTime(5.0)->UseRealTime();

} // namespace
