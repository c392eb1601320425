/*
 * Turns canvases and mono samples into an MP4 by driving FFmpeg's encoders and muxer. Open builds
 * the encoders and writes the header; AddPicture and AddSound then convert their input into the
 * shared frame_ and pass it to Send, which moves finished packets into the file. Finish flushes
 * the encoders through Send too, writes the trailer and releases everything. After a failed call
 * the half-built state stays until the next Open or the destructor clears it.
 */
#include "ClipEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg signals failure with negative codes, so zero and positive results pass and leave `error`
// untouched.
bool Check(int rc, const char* what, std::string& error) {
    if (rc >= 0) return true;
    error = std::string(what) + ": " + AvError(rc);
    return false;
}

} // namespace

ClipEncoder::~ClipEncoder() {
    Free();
}

// Works on a half-built object too: the calls given a pointer's address accept null and reset it.
// The two streams belong to format_ and go with it.
void ClipEncoder::Free() {
    if (sws_) sws_freeContext(sws_);
    sws_ = nullptr;
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&video_);
    avcodec_free_context(&audio_);
    if (format_) {
        if (format_->pb) avio_closep(&format_->pb);
        avformat_free_context(format_);
    }
    format_ = nullptr;
}

bool ClipEncoder::Open(const std::string& file, int width, int height, int fps, int sampleRate,
                       std::string& error) {
    Free();
    av_log_set_level(AV_LOG_ERROR); // the encoders' statistics are not news
    if (!Check(avformat_alloc_output_context2(&format_, nullptr, "mp4", file.c_str()), "no MP4 muxer", error))
        return false;
    // The muxer and the encoders have separate bit-exact flags; leaving one out could let library
    // version text into the file.
    format_->flags |= AVFMT_FLAG_BITEXACT;

    const AVCodec* mpeg4 = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!mpeg4) {
        error = "FFmpeg has no MPEG-4 encoder";
        return false;
    }
    video_ = avcodec_alloc_context3(mpeg4);
    video_->width = width;
    video_->height = height;
    // Timestamps count pictures: at 12 fps, pts 6 means half a second.
    video_->time_base = AVRational{1, fps};
    video_->framerate = AVRational{fps, 1};
    video_->pix_fmt = AV_PIX_FMT_YUV420P;
    video_->gop_size = 250; // the clips are short: one key picture at the start, where loops rewind to
    video_->max_b_frames = 0;
    video_->thread_count = 1;
    video_->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
    // With QSCALE the quantiser stays at 9 and the bit rate follows the content. FF_QP2LAMBDA
    // converts it to the lambda units this field expects.
    video_->global_quality = FF_QP2LAMBDA * 9;
    // MP4 keeps the codec's setup data in the file header. The flag must be set before
    // avcodec_open2, which produces that data.
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) video_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (!Check(avcodec_open2(video_, mpeg4, nullptr), "the MPEG-4 encoder does not start", error))
        return false;
    videoStream_ = avformat_new_stream(format_, nullptr);
    videoStream_->time_base = video_->time_base;
    if (!Check(avcodec_parameters_from_context(videoStream_->codecpar, video_), "video stream", error))
        return false;

    if (sampleRate > 0) {
        const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!aac) {
            error = "FFmpeg has no AAC encoder";
            return false;
        }
        audio_ = avcodec_alloc_context3(aac);
        audio_->sample_rate = sampleRate;
        audio_->sample_fmt = AV_SAMPLE_FMT_FLTP;
        av_channel_layout_default(&audio_->ch_layout, 1);
        audio_->bit_rate = 40000;
        audio_->time_base = AVRational{1, sampleRate};
        audio_->flags |= AV_CODEC_FLAG_BITEXACT;
        if (format_->oformat->flags & AVFMT_GLOBALHEADER) audio_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (!Check(avcodec_open2(audio_, aac, nullptr), "the AAC encoder does not start", error))
            return false;
        audioStream_ = avformat_new_stream(format_, nullptr);
        audioStream_->time_base = audio_->time_base;
        if (!Check(avcodec_parameters_from_context(audioStream_->codecpar, audio_), "audio stream", error))
            return false;
    }

    // The file is opened only once the encoders have started, so a missing encoder does not empty
    // an existing file.
    if (!Check(avio_open(&format_->pb, file.c_str(), AVIO_FLAG_WRITE), "the file cannot be made", error))
        return false;
    if (!Check(avformat_write_header(format_, nullptr), "the header cannot be written", error)) return false;
    headerWritten_ = true;
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    sws_ = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                          nullptr, nullptr, nullptr);
    if (!frame_ || !packet_ || !sws_) {
        error = "out of memory";
        return false;
    }
    nextPicture_ = nextSample_ = 0;
    return true;
}

// A null `frame` starts the flush. One frame may give no packet or several, so the loop reads
// until the encoder wants more input (EAGAIN) or has nothing left (EOF).
bool ClipEncoder::Send(AVCodecContext* codec, AVStream* stream, AVFrame* frame, std::string& error) {
    if (!Check(avcodec_send_frame(codec, frame), "encoding", error)) return false;
    for (;;) {
        int rc = avcodec_receive_packet(codec, packet_);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (!Check(rc, "encoding", error)) return false;
        // The muxer may have replaced the stream's time base while writing the header. If it chose
        // 1/12288, picture 6 at 12 fps becomes 6144.
        av_packet_rescale_ts(packet_, codec->time_base, stream->time_base);
        packet_->stream_index = stream->index;
        // Takes over the packet's data and leaves packet_ blank for the next round. It also orders
        // the streams by time, so the sound may be added after the pictures.
        if (!Check(av_interleaved_write_frame(format_, packet_), "writing", error)) return false;
    }
}

bool ClipEncoder::AddPicture(const Canvas& picture, std::string& error) {
    const int w = video_->width, h = video_->height;
    if (picture.Width() != w || picture.Height() != h) {
        error = "a picture of the wrong size";
        return false;
    }
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color c = picture.At(x, y);
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // Alpha is dropped, not blended: a half-transparent red is encoded as full red.
            // Rounding takes 0.5 to 128.
            p[0] = uint8_t(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
            p[1] = uint8_t(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
            p[2] = uint8_t(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
            p[3] = 255;
        }
    // The encoder may still hold the previous buffer, so it is released and a new one allocated
    // instead of being overwritten. This also clears the fields, which is why they are set again.
    av_frame_unref(frame_);
    frame_->format = AV_PIX_FMT_YUV420P;
    frame_->width = w;
    frame_->height = h;
    if (!Check(av_frame_get_buffer(frame_, 0), "picture buffer", error)) return false;
    const uint8_t* src[4] = {rgba.data(), nullptr, nullptr, nullptr};
    const int srcStride[4] = {w * 4, 0, 0, 0};
    sws_scale(sws_, src, srcStride, 0, h, frame_->data, frame_->linesize);
    frame_->pts = nextPicture_++;
    frame_->quality = video_->global_quality; // with a fixed quantiser the picture carries it
    return Send(video_, videoStream_, frame_, error);
}

bool ClipEncoder::AddSound(const std::vector<float>& samples, std::string& error) {
    if (!audio_) return true;
    const int chunk = audio_->frame_size > 0 ? audio_->frame_size : 1024;
    // With blocks of 1024, 88200 samples make 87 blocks, the last holding 136 samples and 888
    // zeros. Each call pads its own end, so a track split over two calls would get a gap.
    for (size_t at = 0; at < samples.size(); at += size_t(chunk)) {
        const int n = int(std::min(samples.size() - at, size_t(chunk)));
        av_frame_unref(frame_);
        frame_->format = AV_SAMPLE_FMT_FLTP;
        frame_->nb_samples = chunk; // the last block is padded with silence
        frame_->sample_rate = audio_->sample_rate;
        av_channel_layout_copy(&frame_->ch_layout, &audio_->ch_layout);
        if (!Check(av_frame_get_buffer(frame_, 0), "sound buffer", error)) return false;
        auto* out = reinterpret_cast<float*>(frame_->data[0]);
        for (int i = 0; i < chunk; ++i)
            out[i] = i < n ? std::clamp(samples[at + size_t(i)], -1.0f, 1.0f) : 0.0f;
        frame_->pts = nextSample_;
        nextSample_ += chunk;
        if (!Send(audio_, audioStream_, frame_, error)) return false;
    }
    return true;
}

bool ClipEncoder::Finish(std::string& error) {
    if (!headerWritten_) {
        error = "the clip was not started";
        return false;
    }
    // The encoders may still hold packets back, so they must be emptied before the trailer closes
    // the file's index.
    if (!Send(video_, videoStream_, nullptr, error)) return false;
    if (audio_ && !Send(audio_, audioStream_, nullptr, error)) return false;
    if (!Check(av_write_trailer(format_), "the file cannot be finished", error)) return false;
    headerWritten_ = false;
    Free();
    return true;
}

} // namespace assetgen
