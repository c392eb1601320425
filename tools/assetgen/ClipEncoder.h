#pragma once
// Encodes a short clip with FFmpeg's own encoders: MPEG-4 pictures and, when given, an AAC sound
// track, in an MP4 file. Written bit-exact, so the same pictures give the same bytes.

#include "Canvas.h"

#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVStream;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace assetgen {

class ClipEncoder {
public:
    ClipEncoder() = default;
    ~ClipEncoder();
    ClipEncoder(const ClipEncoder&) = delete;
    ClipEncoder& operator=(const ClipEncoder&) = delete;

    // Starts `file` for pictures of `width` x `height` at `fps`; `sampleRate` 0 leaves out sound.
    bool Open(const std::string& file, int width, int height, int fps, int sampleRate, std::string& error);
    // Adds the next picture (the canvas must have the clip's size).
    bool AddPicture(const Canvas& picture, std::string& error);
    // Adds the whole sound track, mono -1..1.
    bool AddSound(const std::vector<float>& samples, std::string& error);
    // Drains the encoders and finishes the file.
    bool Finish(std::string& error);

private:
    bool Send(AVCodecContext* codec, AVStream* stream, AVFrame* frame, std::string& error);
    void Free();

    AVFormatContext* format_ = nullptr;
    AVCodecContext* video_ = nullptr;
    AVCodecContext* audio_ = nullptr;
    AVStream* videoStream_ = nullptr;
    AVStream* audioStream_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* sws_ = nullptr;
    int64_t nextPicture_ = 0;
    int64_t nextSample_ = 0;
    bool headerWritten_ = false;
};

} // namespace assetgen
