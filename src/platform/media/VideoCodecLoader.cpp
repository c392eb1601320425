#include "platform/media/VideoCodecLoader.h"

#include <atomic>

#ifndef QZ_VIDEO_CODEC_LINKED
#include <chrono>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/runtime/RunTimeLibrary.h"
#endif

namespace qz {

namespace {
std::atomic<bool> waits{true};
} // namespace

void SetVideoCodecWaits(bool wait) {
    waits = wait;
}

#ifdef QZ_VIDEO_CODEC_LINKED

std::unique_ptr<VideoCodec> NewVideoCodec(std::string&) {
    return std::unique_ptr<VideoCodec>(qz_new_video_codec());
}

void PreloadVideoCodec() {}

bool VideoCodecAtHand() {
    return true;
}

#else

namespace {

constexpr const char* kLibraryName = "libquenzy_video.so";

using NewCodecFn = VideoCodec* (*)();

struct LoadedLibrary {
    NewCodecFn make = nullptr;
    std::string error; // why it could not be loaded
};

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

// Kept open for the rest of the run: decoders made from it may live until the end.
LoadedLibrary Load() {
    const std::filesystem::path folder = ProgramFolder();
    std::vector<std::filesystem::path> candidates;
    if (!folder.empty()) {
        candidates.push_back(folder / kLibraryName);
        candidates.push_back(folder / ".." / "lib" / "quenzy" / kLibraryName);
    }
    LoadedLibrary lib;
    for (const auto& path : candidates) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        void* handle =
            OpenRunTimeLibrary(path.string(), "the video decoder library " + path.string(), lib.error);
        if (!handle) return lib;
        if (!TakeRunTimeCall(handle, "qz_new_video_codec", lib.make))
            lib.error = "the video decoder library " + path.string() + " has no decoder in it";
        return lib;
    }
    lib.error = std::string("no video decoder library (") + kLibraryName + ") beside the program";
    return lib;
}

std::mutex loadMutex;
std::shared_future<LoadedLibrary> loading;

std::shared_future<LoadedLibrary> Loading() {
    std::lock_guard lock(loadMutex);
    if (!loading.valid()) loading = std::async(std::launch::async, Load).share();
    return loading;
}

} // namespace

std::unique_ptr<VideoCodec> NewVideoCodec(std::string& error) {
    const LoadedLibrary& lib = Loading().get();
    if (!lib.make) {
        error = lib.error;
        return nullptr;
    }
    return std::unique_ptr<VideoCodec>(lib.make());
}

void PreloadVideoCodec() {
    Loading();
}

bool VideoCodecAtHand() {
    const std::shared_future<LoadedLibrary> lib = Loading();
    return waits || lib.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

#endif

} // namespace qz
