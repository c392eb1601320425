#include "AssetWriter.h"

#include "ClipEncoder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace assetgen {

namespace {

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

} // namespace

void AssetWriter::Fail(const std::string& file, const std::string& why) {
    if (error_.empty()) error_ = "cannot write " + file + ": " + why;
}

bool AssetWriter::PrepareFolder(const std::string& file) {
    if (!Ok()) return false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    if (ec) {
        Fail(file, ec.message());
        return false;
    }
    return true;
}

bool AssetWriter::ShownInTheFirstFrame(const std::string& path) {
    return path.rfind("ui/loading_", 0) == 0;
}

void AssetWriter::Save(const std::string& path, const Canvas& canvas) {
    const std::string file = outDir_ + "/" + path;
    if (!PrepareFolder(file + ".png")) return;
    std::string why;
    if (!canvas.SavePng(file + ".png", why)) return Fail(file + ".png", why);
    ++written_;
    if (!ShownInTheFirstFrame(path.rfind("half/", 0) == 0 ? path.substr(5) : path)) return;
    if (!canvas.SaveQoi(file + ".qoi", why)) return Fail(file + ".qoi", why);
    ++written_;
}

void AssetWriter::Picture(const std::string& path, const Canvas& canvas) {
    Save(path, canvas);
    if (!Ok()) return;
    atlas_.Add(path, canvas);
    // The loading screen's small pieces too: scaled down as they load they would lose the fine
    // outline the area-averaged copy keeps.
    if (canvas.Width() * canvas.Height() < kHalfCopyFrom && !ShownInTheFirstFrame(path)) return;
    const int w = (canvas.Width() + 1) / 2, h = (canvas.Height() + 1) / 2;
    Canvas half(w, h);
    half.Draw(canvas, {0.0f, 0.0f}, {float(w), float(h)});
    Save("half/" + path, half);
    if (Ok()) halfCopies_.push_back(path);
}

void AssetWriter::WriteAtlas() {
    atlas_.Write(*this);
    std::string list;
    for (const std::string& path : halfCopies_)
        list += (list.empty() ? "\"" : ", \"") + path + "\"";
    Text("half.json", "{\"pictures\": [" + list + "]}\n");
}

void AssetWriter::Sound(const std::string& name, const std::vector<float>& samples, int sampleRate) {
    const std::string file = outDir_ + "/sound/" + name + ".wav";
    if (!PrepareFolder(file)) return;
    // Canonical 44-byte RIFF header: PCM, one channel, 16 bits.
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    for (char c : std::string("RIFF"))
        out.push_back(uint8_t(c));
    PutLe(out, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt "))
        out.push_back(uint8_t(c));
    PutLe(out, 16, 4);                       // fmt chunk size
    PutLe(out, 1, 2);                        // PCM
    PutLe(out, 1, 2);                        // channels
    PutLe(out, uint32_t(sampleRate), 4);     // samples per second
    PutLe(out, uint32_t(sampleRate) * 2, 4); // bytes per second
    PutLe(out, 2, 2);                        // block align
    PutLe(out, 16, 2);                       // bits per sample
    for (char c : std::string("data"))
        out.push_back(uint8_t(c));
    PutLe(out, dataBytes, 4);
    for (float s : samples) {
        const auto v = int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        PutLe(out, uint16_t(v), 2);
    }
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    f.close();
    if (!f) return Fail(file, "the file could not be written");
    ++written_;
}

void AssetWriter::Clip(const std::string& path, int frames, int fps,
                       const std::function<Canvas(int)>& picture, const std::vector<float>& sound,
                       int sampleRate) {
    const std::string file = outDir_ + "/" + path + ".mp4";
    if (!PrepareFolder(file)) return;
    ClipEncoder encoder;
    std::string why;
    bool ok = true;
    for (int i = 0; ok && i < frames; ++i) {
        const Canvas c = picture(i);
        if (i == 0) ok = encoder.Open(file, c.Width(), c.Height(), fps, sound.empty() ? 0 : sampleRate, why);
        ok = ok && encoder.AddPicture(c, why);
    }
    ok = ok && encoder.AddSound(sound, why) && encoder.Finish(why);
    if (!ok) return Fail(file, why);
    ++written_;
}

void AssetWriter::Text(const std::string& fileName, const std::string& text) {
    const std::string file = outDir_ + "/" + fileName;
    if (!PrepareFolder(file)) return;
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f << text;
    f.close();
    if (!f) return Fail(file, "the file could not be written");
    ++written_;
}

} // namespace assetgen
