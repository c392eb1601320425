#include "platform/media/VideoPlayer.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/media/ClipFiles.h"
#include "platform/media/VideoCodecLoader.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"

namespace qz {

void VideoPlayer::OnEnable() {
    if (playOnAwake && !clip_.empty()) Play();
}

void VideoPlayer::OnFrame() {
    if (waiting_ && ClipFileReady(clip_.file) && VideoCodecAtHand()) Play();
    if (!playing_) return;
    // The sound runs on real time: it holds while game time stands still, as the pictures do.
    const bool frozen = engine().time.timeScale == 0;
    if (frozen != soundHeld_ && !soundPath_.empty() && audioOutput && audioOutput->clip == soundPath_) {
        if (frozen)
            audioOutput->Pause();
        else
            audioOutput->UnPause();
        soundHeld_ = frozen;
    }
    Advance(engine().time.deltaTime);
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::OnDestroy() {
    StopSound();
    decoder_.Close();
}

void VideoPlayer::Describe(nlohmann::ordered_json& out) const {
    out["clip"] = clip_.file;
    out["playing"] = playing_;
    out["time"] = time_;
}

void VideoPlayer::SetClip(const VideoClip& clip) {
    Stop();
    decoder_.Close();
    clip_ = clip;
    failed_ = false;
    if (playOnAwake && !clip_.empty() && ActiveAndEnabled()) Play();
}

void VideoPlayer::Play() {
    StopSound();
    playing_ = pending_ = failed_ = false;
    time_ = length_ = 0;
    if (clip_.empty()) return;
    std::string error;
    waiting_ = false;
    if (!decoder_.IsOpen()) {
        // Both asked for at once: the file's fetch and the decoder's load go on together.
        const bool fileIn = ClipFileReady(clip_.file);
        const bool decoderIn = VideoCodecAtHand();
        waiting_ = !fileIn || !decoderIn;
        if (waiting_) return; // tried again each frame; the target shows what it did meanwhile
        if (!decoder_.Open(clip_.file, error)) return Fail(error);
        soundPath_.clear();
        if (decoder_.HasAudio()) {
            DecodedAudio sound;
            AudioSystem* audio = AudioSystem::Current();
            if (!decoder_.DecodeAudio(sound, error))
                Log::Warning("video clip \"{}\" plays without its sound: {}", clip_.file, error);
            else if (audio &&
                     audio->AddClip("video:" + clip_.file, sound.samples, sound.rate, sound.channels))
                soundPath_ = "video:" + clip_.file;
        }
    } else if (!decoder_.Rewind(error)) {
        return Fail(error);
    }
    if (!decoder_.NextFrame(nextPts_, error)) return Fail(error.empty() ? "it has no pictures" : error);
    pending_ = true;
    // The first picture is due at once, whatever its stamp says.
    nextPts_ = std::min(nextPts_, 0.0);
    playing_ = true;
    Advance(0);
    StartSound();
}

void VideoPlayer::Stop() {
    waiting_ = false;
    StopSound();
    playing_ = pending_ = false;
    time_ = 0;
}

void VideoPlayer::Advance(double dt) {
    time_ += dt;
    std::string error;
    // Bounded, so a clip whose stamps do not move on cannot hold up the frame.
    for (int guard = 0; playing_ && pending_ && nextPts_ <= time_ + 1e-6 && guard < 1000; ++guard) {
        length_ = std::max(length_, nextPts_ + decoder_.FrameDuration());
        ShowPicture();
        double pts = 0;
        if (decoder_.NextFrame(pts, error)) {
            nextPts_ = pts;
            continue;
        }
        if (!error.empty()) return Fail(error);
        // The end of the clip.
        if (!isLooping) {
            playing_ = pending_ = false;
            time_ = length_;
            return;
        }
        if (!decoder_.Rewind(error)) return Fail(error);
        if (!decoder_.NextFrame(pts, error)) return Fail(error.empty() ? "it has no pictures" : error);
        time_ = std::max(0.0, time_ - length_);
        nextPts_ = std::min(pts, time_);
    }
}

void VideoPlayer::ShowPicture() {
    if (!targetTexture) return;
    const glm::ivec2 size = targetSize.x > 0 && targetSize.y > 0 ? targetSize : decoder_.Size();
    decoder_.Convert(targetTexture->Pixels(size), size);
    targetTexture->SetOpaque(true); // decoded pictures have no transparency
    targetTexture->MarkChanged();
}

void VideoPlayer::StartSound() {
    soundHeld_ = false;
    if (soundPath_.empty() || !audioOutput || !audioOutput->ActiveAndEnabled()) return;
    audioOutput->clip = soundPath_;
    audioOutput->loop = isLooping;
    audioOutput->Play();
}

void VideoPlayer::StopSound() {
    if (!soundPath_.empty() && audioOutput && audioOutput->clip == soundPath_) audioOutput->Stop();
}

void VideoPlayer::Fail(const std::string& why) {
    Log::Error("video clip \"{}\" cannot be played: {}", clip_.file, why);
    StopSound();
    decoder_.Close();
    playing_ = pending_ = false;
    failed_ = true;
    if (targetTexture) targetTexture->Release();
}

} // namespace qz
