// The drink scene with 17, 100 and 1000 balls: the game's frame headless (updates, routines and
// physics, no drawing) against a bare Box2D world holding the same bodies and shapes and taking
// the same steps; and a windowed frame with 100 balls against a bare SDL2 draw of the same
// sprites in the same run (under xvfb-run).
//
//   build/default/quenzy_bench --benchmark_filter=Drink
//
// Each frame is one physics step of 0.02 s. The game's run records what it did to the world in
// each frame (gravity, the steps, where the liquid and the walls went). The bare side builds the
// same scene a second time (the game is deterministic: it checks the world's hash) and replays the
// recording on that b2World with Box2D alone, none of the game running. So both sides step the
// very same world: the same contacts and sleep clocks, and Box2D's memory laid out by the same
// history. A fresh copy of the world is no fair floor: it starts without contacts, so it soon
// goes its own way, and its compact memory walks the contact list in Box2D's time-of-impact pass
// about twice as fast as a world that has lived through the pour (1000 balls: 16 ms a step
// against 37 ms for the same bodies). The counter same_end is 1 when the replay ends on the
// game's final hash.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "BenchGame.h"
#include "core/GameManager.h"
#include "drink_scene/IngameManager.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera2D.h"
#include "platform/render/SpriteRenderer.h"

namespace {

constexpr float kStep = 0.02f;

// A drink scene after its first fill, tilted a little, with `balls` toppings in it.
struct DrinkRun : BenchGame {
    DrinkRun(int balls, bool window) : BenchGame(window) {
        if (!app) return;
        GameManager::ins->indexMilk = 3;
        GameManager::ins->modeGame = ModeGame::defaultMode;
        app->engine().LoadScene("Game");
        WaitGameTime(*app, 10.5);
        for (int i = 0; i < balls; ++i) {
            IngameManager::ins->InstantiateTopping(i % 46, true);
            if (i % 20 == 19) WaitGameTime(*app, 0.1); // let them spread out as they fall
        }
        WaitGameTime(*app, 2.0);
    }
    qz::PhysicsWorld& physics() { return *qz::PhysicsWorld::For(app->engine()); }
};

// What the game did to the world in each frame: the gravity it stepped with, the steps it took,
// and where its static and kinematic bodies were afterwards (by position in the body list).
struct FrameInputs {
    b2Vec2 gravity;
    int64_t steps = 0;
    std::vector<b2Transform> placed;
};
struct Recording {
    uint64_t startHash = 0; // the world before the first recorded frame
    uint64_t endHash = 0;   // and after the last
    std::vector<FrameInputs> frames;
};
std::map<int64_t, Recording>& Recordings() {
    static std::map<int64_t, Recording> r;
    return r;
}

std::vector<b2Body*> BodiesInOrder(b2World& w) {
    std::vector<b2Body*> bodies;
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
        bodies.push_back(b);
    std::reverse(bodies.begin(), bodies.end()); // the list is newest first
    return bodies;
}

std::vector<b2Transform> PlacedBodies(b2World& w) {
    std::vector<b2Transform> placed;
    for (b2Body* b : BodiesInOrder(w))
        if (b->GetType() != b2_dynamicBody) placed.push_back(b->GetTransform());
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

void BM_DrinkFrameHeadless(benchmark::State& state) {
    DrinkRun run(int(state.range(0)), false);
    b2World& world = run.physics().box2d();
    Recording& rec = Recordings()[state.range(0)];
    rec.frames.clear();
    rec.startHash = run.physics().StateHash();
    b2Vec2 gravity = world.GetGravity();
    int64_t steps = run.app->engine().time.physicsStepCount;
    for (auto _ : state) {
        run.app->Frame(kStep);
        state.PauseTiming();
        const int64_t now = run.app->engine().time.physicsStepCount;
        rec.frames.push_back({gravity, now - steps, PlacedBodies(world)});
        gravity = world.GetGravity();
        steps = now;
        state.ResumeTiming();
    }
    rec.endHash = run.physics().StateHash();
    state.counters["bodies"] = run.physics().BodyCount();
}
BENCHMARK(BM_DrinkFrameHeadless)
    ->Arg(17)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(kRecordedFrames)
    ->Unit(benchmark::kMicrosecond);

void BM_DrinkBareBox2D(benchmark::State& state) {
    const Recording& rec = Recordings()[state.range(0)];
    if (rec.frames.size() < kRecordedFrames) {
        state.SkipWithError("run BM_DrinkFrameHeadless first: it records the frames");
        return;
    }
    DrinkRun run(int(state.range(0)), false);
    if (!run.app) {
        state.SkipWithError("the game did not start");
        return;
    }
    if (run.physics().StateHash() != rec.startHash) {
        state.SkipWithError("the scene came out different the second time; the replay would do other work");
        return;
    }
    b2World& bare = run.physics().box2d();
    bare.SetContactListener(nullptr); // Box2D alone: not even the game's trigger bookkeeping
    std::vector<b2Body*> placed;
    for (b2Body* b : BodiesInOrder(bare))
        if (b->GetType() != b2_dynamicBody) placed.push_back(b);
    size_t frame = 0;
    for (auto _ : state) {
        const FrameInputs& in = rec.frames[frame++];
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
    state.counters["same_end"] = qz::PhysicsWorld::StateHash(bare) == rec.endHash ? 1 : 0;
}
BENCHMARK(BM_DrinkBareBox2D)
    ->Arg(17)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(kRecordedFrames)
    ->Unit(benchmark::kMicrosecond);

// --- Drawing

// False, with the benchmark skipped, where no window can be opened.
bool HasDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY")) return true;
    state.SkipWithError("no display: run under xvfb-run");
    return false;
}

void BM_DrinkFrameWindow(benchmark::State& state) {
    if (!HasDisplay(state)) return;
    DrinkRun run(100, true);
    if (!run.app) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state)
        run.app->Frame(kStep);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrinkFrameWindow)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

// The same sprites drawn by hand into the same window: the floor the game's drawing stands on.
void BM_DrinkBareSdlDraw(benchmark::State& state) {
    if (!HasDisplay(state)) return;
    DrinkRun run(100, true);
    if (!run.app) {
        state.SkipWithError("no window");
        return;
    }
    struct Quad {
        SDL_Texture* texture;
        SDL_FRect rect;
        double angle;
    };
    SDL_Renderer* sdl = SDL_GetRenderer(SDL_GetWindowFromID(1));
    if (!sdl) {
        state.SkipWithError("no renderer");
        return;
    }
    qz::OrthoView view;
    std::map<std::string, SDL_Texture*> textures;
    std::vector<Quad> quads;
    std::vector<qz::SpriteRenderer*> sprites;
    for (qz::GameObject* o : run.app->engine().AllObjects())
        if (auto* s = o->GetComponent<qz::SpriteRenderer>(); s && o->activeInHierarchy())
            sprites.push_back(s);
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
    for (qz::SpriteRenderer* s : sprites) {
        SDL_Texture*& t = textures[s->sprite.path];
        if (!t) t = IMG_LoadTexture(sdl, (std::string(QZ_ASSET_DIR) + "/" + s->sprite.path + ".png").c_str());
        glm::vec2 size = s->WorldSize() * view.PixelsPerUnit();
        glm::vec2 c = view.WorldToScreen(glm::vec2(s->gameObject().WorldPosition()));
        quads.push_back(
            {t, {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y}, -s->gameObject().WorldAngleZ()});
    }
    for (auto _ : state) {
        SDL_SetRenderTarget(sdl, nullptr);
        SDL_RenderClear(sdl);
        for (const Quad& q : quads)
            SDL_RenderCopyExF(sdl, q.texture, nullptr, &q.rect, q.angle, nullptr, SDL_FLIP_NONE);
        SDL_RenderPresent(sdl);
    }
    for (auto& [path, t] : textures)
        if (t) SDL_DestroyTexture(t);
    state.counters["sprites"] = double(quads.size());
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrinkBareSdlDraw)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

} // namespace
