#pragma once
// Reads one video file through FFmpeg: its pictures one after another, converted to RGBA at any
// size, and its whole sound track at once as 16-bit samples. Every failure comes back as false
// with a line in `error` that says what went wrong; nothing is logged here.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace qz {

// A sound track decoded whole.
struct DecodedAudio {
    std::vector<int16_t> samples; // interleaved
    int rate = 0;                 // samples per second per channel
    int channels = 0;
};

class VideoDecoder {
public:
    VideoDecoder() = default;
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    bool Open(const std::string& file, std::string& error);
    void Close();
    bool IsOpen() const { return format_ != nullptr; }

    // Picture size in pixels.
    glm::ivec2 Size() const { return size_; }
    // Time one picture stays on screen, s.
    double FrameDuration() const { return frameDuration_; }
    bool HasAudio() const { return audioStream_ >= 0; }

    // Decodes the next picture and gives its start time (s from the clip's start). False at the
    // end of the stream (`error` empty) or when the file turns out damaged (`error` set).
    bool NextFrame(double& pts, std::string& error);
    // Back to the first picture.
    bool Rewind(std::string& error);
    // Writes the last decoded picture into `rgba` (`size` pixels, 4 bytes each, R first).
    void Convert(uint8_t* rgba, glm::ivec2 size);
    // The whole sound track, read from the file on its own so the pictures keep their place.
    bool DecodeAudio(DecodedAudio& out, std::string& error) const;

private:
    std::string file_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* sws_ = nullptr;
    glm::ivec2 swsSize_{0};
    int videoStream_ = -1;
    int audioStream_ = -1;
    double timeBase_ = 0; // s per pts unit of the video stream
    int64_t startPts_ = 0;
    double frameDuration_ = 1.0 / 30.0;
    glm::ivec2 size_{0};
    bool flushing_ = false; // the file is read to its end; the decoder gives what it still holds
    bool haveFrame_ = false;
};

} // namespace qz
