// The drink scene with 17, 100 and 1000 balls: the game's frame headless (updates, routines and
// physics, no drawing) against a bare Box2D world holding the same bodies and shapes and taking
// the same steps; and a windowed frame with 100 balls against a bare SDL2 draw of the same
// sprites in the same run (under xvfb-run).
//
//   build/default/quenzy_bench --benchmark_filter=Drink
//
// Each frame is one physics step of 0.02 s. The game's run records what it did to the world in
// each step (gravity, where the liquid and the walls went) and the bare world replays it from the
// same start, so the two sides do the same physics work.

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "app/App.h"
#include "app/Script.h"
#include "core/GameManager.h"
#include "drink_scene/IngameManager.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Log.h"

namespace {

constexpr float kStep = 0.02f;

// A drink scene after its first fill, tilted a little, with `balls` toppings in it.
struct DrinkRun {
    std::string dir;
    std::unique_ptr<App> app;

    DrinkRun(int balls, bool window) {
        qz::Log::SetEcho(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "quenzy-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data()) ? pattern : "";
        AppOptions o;
        o.dataDir = dir;
        o.clock = 1797984000;
        o.window = window;
        o.vsync = false;
        app = App::Create(o, nullptr);
        if (!app) return;
        app->Start();
        WaitGameTime(*app, 7.0);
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
    ~DrinkRun() {
        app.reset();
        std::filesystem::remove_all(dir);
    }
    qz::PhysicsWorld& physics() { return *qz::PhysicsWorld::For(app->engine()); }
};

// A fresh b2World with copies of every body and fixture of `from`, in the same order and state.
std::unique_ptr<b2World> CopyWorld(b2World& from) {
    auto to = std::make_unique<b2World>(from.GetGravity());
    std::vector<b2Body*> bodies;
    for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
    std::reverse(bodies.begin(), bodies.end()); // the list is newest first
    for (b2Body* b : bodies) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.gravityScale = b->GetGravityScale();
        def.fixedRotation = b->IsFixedRotation();
        def.allowSleep = b->IsSleepingAllowed();
        def.awake = b->IsAwake();
        def.enabled = b->IsEnabled();
        b2Body* copy = to->CreateBody(&def);
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            copy->CreateFixture(&fd);
        }
        b2MassData mass;
        b->GetMassData(&mass);
        copy->SetMassData(&mass);
    }
    return to;
}

// What the game did to the world in each step: gravity and where its static and kinematic bodies
// were put (by position in the body list). The bare world replays it, so it takes the same steps.
struct StepInputs {
    b2Vec2 gravity;
    std::vector<b2Transform> placed;
};
struct Recording {
    std::unique_ptr<b2World> start; // the world before the first recorded step
    std::vector<StepInputs> steps;
};
std::map<int64_t, Recording>& Recordings() {
    static std::map<int64_t, Recording> r;
    return r;
}

std::vector<b2Body*> BodiesInOrder(b2World& w) {
    std::vector<b2Body*> bodies;
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
    std::reverse(bodies.begin(), bodies.end());
    return bodies;
}

constexpr int kRecordedSteps = 500;

void BM_DrinkFrameHeadless(benchmark::State& state) {
    DrinkRun run(int(state.range(0)), false);
    Recording& rec = Recordings()[state.range(0)];
    rec.start = CopyWorld(run.physics().box2d());
    rec.steps.clear();
    for (auto _ : state) {
        run.app->Frame(kStep);
        state.PauseTiming();
        StepInputs in{run.physics().box2d().GetGravity(), {}};
        for (b2Body* b : BodiesInOrder(run.physics().box2d()))
            if (b->GetType() != b2_dynamicBody) in.placed.push_back(b->GetTransform());
        rec.steps.push_back(std::move(in));
        state.ResumeTiming();
    }
    state.counters["bodies"] = run.physics().BodyCount();
}
BENCHMARK(BM_DrinkFrameHeadless)->Arg(17)->Arg(100)->Arg(1000)->Iterations(kRecordedSteps)->Unit(benchmark::kMicrosecond);

void BM_DrinkBareBox2D(benchmark::State& state) {
    Recording& rec = Recordings()[state.range(0)];
    if (!rec.start || rec.steps.size() < kRecordedSteps) {
        state.SkipWithError("run BM_DrinkFrameHeadless first: it records the steps");
        return;
    }
    b2World& bare = *rec.start;
    std::vector<b2Body*> placed;
    for (b2Body* b : BodiesInOrder(bare))
        if (b->GetType() != b2_dynamicBody) placed.push_back(b);
    size_t step = 0;
    for (auto _ : state) {
        const StepInputs& in = rec.steps[step++];
        if (!(bare.GetGravity() == in.gravity)) {
            bare.SetGravity(in.gravity);
            for (b2Body* b = bare.GetBodyList(); b; b = b->GetNext())
                if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
        }
        for (size_t i = 0; i < placed.size() && i < in.placed.size(); ++i) {
            const b2Transform& t = in.placed[i];
            if (placed[i]->GetPosition() == t.p && placed[i]->GetAngle() == t.q.GetAngle()) continue;
            placed[i]->SetTransform(t.p, t.q.GetAngle());
            for (b2ContactEdge* e = placed[i]->GetContactList(); e; e = e->next) e->other->SetAwake(true);
        }
        bare.Step(kStep, qz::PhysicsWorld::kVelocityIterations, qz::PhysicsWorld::kPositionIterations);
    }
    state.counters["bodies"] = bare.GetBodyCount();
}
BENCHMARK(BM_DrinkBareBox2D)->Arg(17)->Arg(100)->Arg(1000)->Iterations(kRecordedSteps)->Unit(benchmark::kMicrosecond);

// --- Drawing

void BM_DrinkFrameWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    DrinkRun run(100, true);
    if (!run.app) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state) run.app->Frame(kStep);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrinkFrameWindow)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

// The same sprites drawn by hand into the same window: the floor the game's drawing stands on.
void BM_DrinkBareSdlDraw(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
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
        if (auto* s = o->GetComponent<qz::SpriteRenderer>(); s && o->activeInHierarchy()) sprites.push_back(s);
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
    for (qz::SpriteRenderer* s : sprites) {
        SDL_Texture*& t = textures[s->sprite.path];
        if (!t) t = IMG_LoadTexture(sdl, (std::string(QUENZY_ASSET_DIR) + "/" + s->sprite.path + ".png").c_str());
        glm::vec2 size = s->WorldSize() * view.PixelsPerUnit();
        glm::vec2 c = view.WorldToScreen(glm::vec2(s->gameObject().WorldPosition()));
        quads.push_back({t, {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y}, -s->gameObject().WorldAngleZ()});
    }
    for (auto _ : state) {
        SDL_SetRenderTarget(sdl, nullptr);
        SDL_RenderClear(sdl);
        for (const Quad& q : quads) SDL_RenderCopyExF(sdl, q.texture, nullptr, &q.rect, q.angle, nullptr, SDL_FLIP_NONE);
        SDL_RenderPresent(sdl);
    }
    for (auto& [path, t] : textures)
        if (t) SDL_DestroyTexture(t);
    state.counters["sprites"] = double(quads.size());
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrinkBareSdlDraw)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

} // namespace
