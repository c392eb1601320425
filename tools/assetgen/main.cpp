// assetgen <outdir>: draws every picture, synthesises every sound and encodes every clip of the
// game into <outdir>.
// Deterministic: the same build writes the same bytes.

#include "AssetWriter.h"
#include "Generators.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

// Returns 2 for a wrong command line, 1 when setup or a step fails and 0 on success, so a build
// script can tell them apart.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen <output folder>\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    // The result of create_directories is ignored because it is also false when the folder already
    // exists. The error code and the folder test decide instead.
    if (ec || !std::filesystem::is_directory(argv[1])) {
        std::fprintf(stderr, "assetgen: cannot create the output folder %s: %s\n", argv[1],
                     ec ? ec.message().c_str() : "not a folder");
        return 1;
    }
    // IMG_Init returns a mask of the formats that are ready, so the PNG bit itself is tested.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "assetgen: PNG support is missing: %s\n", IMG_GetError());
        return 1;
    }

    assetgen::AssetWriter out(argv[1]);
    using Step = void (*)(assetgen::AssetWriter&);
    const Step steps[] = {assetgen::WriteUiPictures,   assetgen::WriteDrinkScenePictures,
                          assetgen::WriteChatPictures, assetgen::WriteIcons,
                          assetgen::WriteToppings,     assetgen::WriteDrinks,
                          assetgen::WriteBackgrounds,  assetgen::WriteAdPictures,
                          assetgen::WriteDiyPictures,  assetgen::WriteSounds,
                          assetgen::WriteClips};
    for (Step step : steps) {
        step(out);
        // Stops at the first failing step, so later ones do not run on a writer that has already
        // failed.
        if (!out.Ok()) break;
    }
    // Runs after success and failure alike; the writer is still alive, so its error text can be
    // printed afterwards.
    IMG_Quit();
    if (!out.Ok()) {
        std::fprintf(stderr, "assetgen: %s\n", out.Error().c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: wrote %d files to %s in %.2f s\n", out.FilesWritten(), argv[1], seconds);
    return 0;
}
