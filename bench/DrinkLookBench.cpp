// What the drink's living look costs: the foam band and its slosh, the bubbles and the pour
// stream, measured as the same drink scene with them (argument 1) and without them (0) — the
// scene as it was before they came. Measured while the first fill pours, so the stream and its
// splash are drawn too, with 17 toppings in the cup; 300 frames of 0.02 s, well inside the fill.
//
//   build/default/quenzy_bench --benchmark_filter=DrinkLook                       # headless
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/default/quenzy_bench --benchmark_filter=DrinkLook
//
// The window is the game's own, 540 x 960. The cost of the new drawing is the difference of the
// two arguments.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BenchGame.h"
#include "core/GameManager.h"
#include "drink_scene/Bubbles.h"
#include "drink_scene/IngameManager.h"
#include "drink_scene/LiquidSurface.h"
#include "platform/render/SpriteRenderer.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kFrames = 300;

// The drink scene one second into its first fill, with the new look on or off.
struct PouringDrink : BenchGame {
    PouringDrink(bool look, bool window) : BenchGame(window) {
        if (!app) return;
        GameManager::ins->indexMilk = 3;
        GameManager::ins->modeGame = ModeGame::defaultMode;
        app->engine().LoadScene("Game");
        WaitGameTime(*app, 0.2);
        for (int i = 0; i < 17; ++i)
            IngameManager::ins->InstantiateTopping(i, true);
        WaitGameTime(*app, 0.8);
        if (!look) TakeOff();
    }
    // Back to the scene without its living look: no band, no bubbles, no stream, no slosh.
    void TakeOff() {
        qz::Engine& engine = app->engine();
        if (qz::GameObject* liquid = engine.Find("_transformWaterPivot")) {
            for (qz::GameObject* child : liquid->children())
                if (child->name == "surface" || child->name.rfind("bubble[", 0) == 0) child->SetActive(false);
            if (auto* s = liquid->GetComponent<LiquidSurface>()) s->SetEnabled(false);
            if (auto* b = liquid->GetComponent<Bubbles>()) b->SetEnabled(false);
        }
        if (qz::GameObject* stream = engine.Find("fillStream")) stream->SetActive(false);
    }
};

void Run(benchmark::State& state, bool window) {
    PouringDrink run(state.range(0) != 0, window);
    if (!run.app) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state)
        run.app->Frame(kStep);
}

void BM_DrinkLookHeadless(benchmark::State& state) {
    Run(state, false);
}
BENCHMARK(BM_DrinkLookHeadless)->Arg(0)->Arg(1)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

void BM_DrinkLookWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    Run(state, true);
}
BENCHMARK(BM_DrinkLookWindow)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kFrames)
    ->Repetitions(3)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace
