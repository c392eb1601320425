#pragma once
// Writes the generated files under the output folder by resource path ("milk/3" becomes
// <out>/milk/3.png) and remembers the first failure so the run can end with a clear message.

#include "Atlas.h"
#include "Canvas.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

class AssetWriter {
public:
    explicit AssetWriter(std::string outDir) : outDir_(std::move(outDir)) {}

    // Pictures of at least this many pixels also get a copy at half their size, for screens of
    // half the density or less (a 540 x 960 window): it spares decoding the whole picture only to
    // scale it down at once. The loading screen's pictures all have one.
    static constexpr int kHalfCopyFrom = 512 * 512;

    // Saves `canvas` as <out>/<path>.png (and a large one also at half size as
    // <out>/half/<path>.png), and keeps it for the atlas when it belongs on a page. A picture the
    // game's first frame shows is also saved as <path>.qoi, which the desktop game reads first: it
    // decodes a few times faster than the PNG.
    void Picture(const std::string& path, const Canvas& canvas);
    // The loading screen's pictures.
    static bool ShownInTheFirstFrame(const std::string& path);
    // Writes the atlas pages of the pictures kept so far and atlas.json, then half.json, the list
    // of the pictures that have a half-size copy: {"pictures": ["ui/loading_bg", ...]}.
    void WriteAtlas();
    // Saves mono 16-bit samples (-1..1) as <out>/sound/<name>.wav.
    void Sound(const std::string& name, const std::vector<float>& samples, int sampleRate);
    // Encodes `frames` pictures drawn by `picture` (frame index to canvas) at `fps`, with the mono
    // `sound` (-1..1, `sampleRate`; none when empty), as <out>/<path>.mp4.
    void Clip(const std::string& path, int frames, int fps, const std::function<Canvas(int)>& picture,
              const std::vector<float>& sound, int sampleRate);
    // Saves text as <out>/<fileName> as it stands.
    void Text(const std::string& fileName, const std::string& text);

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    int FilesWritten() const { return written_; }

private:
    // Writes <out>/<path>.png, and the QOI beside it when the first frame shows it.
    void Save(const std::string& path, const Canvas& canvas);
    // Creates the folders above `file`; false (and the error recorded) when that fails.
    bool PrepareFolder(const std::string& file);
    void Fail(const std::string& file, const std::string& why);

    std::string outDir_;
    std::string error_; // first failure; once set, nothing more is written
    int written_ = 0;
    Atlas atlas_;
    std::vector<std::string> halfCopies_; // paths of the pictures written at half size too
};

} // namespace assetgen
