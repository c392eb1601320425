// The video call's costs: one clip picture decoded, converted and drawn full screen (1080 x 1920)
// on the software renderer; a whole call frame (clip, self-view, buttons) in a window at
// 540 x 960; and the first call of a fresh process, from the answer to its clip's first picture
// shown, on the wall clock. Run the window ones under xvfb-run.
//
//   build/default/quenzy_bench --benchmark_filter=Clip
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/default/quenzy_bench
//   --benchmark_filter='CallFrame|FirstCall'

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchGame.h"
#include "app/Taps.h"
#include "platform/media/VideoClip.h"
#include "platform/media/VideoDecoder.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"

namespace {

// The next picture of the clip, from the start again at its end.
bool NextPicture(qz::VideoDecoder& decoder) {
    double pts = 0;
    std::string error;
    if (decoder.NextFrame(pts, error)) return true;
    return decoder.Rewind(error) && decoder.NextFrame(pts, error);
}

void BM_ClipPictureDecodeAndDraw(benchmark::State& state) {
    qz::Log::SetEcho(false);
    qz::VideoDecoder decoder;
    std::string error;
    if (!decoder.Open(qz::VideoClip::Resource("video/mochi").file, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::unique_ptr<qz::Renderer> renderer = qz::Renderer::CreateHeadless();
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    qz::RenderTexture target;
    target.SetOpaque(true); // as the player writes it
    const SDL_Rect screen{0, 0, qz::Renderer::kWidth, qz::Renderer::kHeight};
    for (auto _ : state) {
        if (!NextPicture(decoder)) {
            state.SkipWithError("the clip stopped decoding");
            return;
        }
        decoder.Convert(target.Pixels(decoder.Size()), decoder.Size());
        target.MarkChanged();
        SDL_RenderCopy(renderer->sdl(), target.GetTexture(renderer->sdl()), nullptr, &screen);
    }
    state.counters["pictures/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClipPictureDecodeAndDraw)->Unit(benchmark::kMillisecond);

// The decoding and the conversion alone, without the drawing.
void BM_ClipPictureDecode(benchmark::State& state) {
    qz::VideoDecoder decoder;
    std::string error;
    if (!decoder.Open(qz::VideoClip::Resource("video/mochi").file, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    qz::RenderTexture target;
    for (auto _ : state) {
        if (!NextPicture(decoder)) {
            state.SkipWithError("the clip stopped decoding");
            return;
        }
        decoder.Convert(target.Pixels(decoder.Size()), decoder.Size());
    }
}
BENCHMARK(BM_ClipPictureDecode)->Unit(benchmark::kMillisecond);

// An answered call, a second in.
struct CallRun : BenchGame {
    explicit CallRun(bool window) : BenchGame(window) {
        if (!app) return;
        app->UseSyntheticCameras("front,back");
        Tap(app->engine(), "Btn_VideoMode");
        WaitGameTime(*app, 0.5);
        Tap(app->engine(), "OnItemClick(0)");
        WaitGameTime(*app, 0.5);
        Tap(app->engine(), "OnButtonAnswerClick");
        WaitGameTime(*app, 1.0);
    }
};

void BM_CallFrameWindow(benchmark::State& state) {
    if (!HasDisplay(state)) return;
    CallRun run(true);
    TimeWindowFrames(state, run);
}
BENCHMARK(BM_CallFrameWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_CallFrameHeadless(benchmark::State& state) {
    CallRun run(false);
    for (auto _ : state)
        run.app->Frame(App::kHeadlessFrame);
}
BENCHMARK(BM_CallFrameHeadless)->Unit(benchmark::kMillisecond);

// The first call of a fresh process (quenzy_first_call): the time from the answer tap to the end
// of the frame that showed the clip's first picture, rung `ring` ms of wall clock before the
// answer (0: answered in the frame after the ring began, before the decoder can have loaded).
// `longest_frame_ms` is the longest frame from the answer to that picture.
void FirstCallClip(benchmark::State& state, bool window) {
    if (window && !HasDisplay(state)) return;
    const std::string command = std::string(QUENZY_FIRST_CALL_EXE) + (window ? " window " : " headless ") +
                                std::to_string(double(state.range(0)) / 1000.0);
    double longest = 0;
    for (auto _ : state) {
        FILE* out = popen(command.c_str(), "r");
        double shown = -1, frame = 0;
        const bool read = out && std::fscanf(out, "%lf %lf", &shown, &frame) == 2;
        const int status = out ? pclose(out) : -1;
        if (!read || status != 0) {
            state.SkipWithError(
                ("the first call showed no picture: status " + std::to_string(status)).c_str());
            break;
        }
        state.SetIterationTime(shown / 1000.0);
        longest = std::max(longest, frame);
    }
    state.counters["longest_frame_ms"] = longest;
}
void BM_FirstCallClipWindow(benchmark::State& state) {
    FirstCallClip(state, true);
}
void BM_FirstCallClipHeadless(benchmark::State& state) {
    FirstCallClip(state, false);
}
BENCHMARK(BM_FirstCallClipWindow)
    ->Arg(0)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_FirstCallClipHeadless)
    ->Arg(0)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace
