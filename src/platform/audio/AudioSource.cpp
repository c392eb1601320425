#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"

namespace qz {

// A source can be used inside a build scope and destroyed before it was ever created (so without
// OnDestroy): it may still sound and be listed by the system here.
AudioSource::~AudioSource() {
    if (!system_) return;
    StopShots();
    system_->ReleaseChannel(main_.channel);
    system_->Unregister(*this);
}

// --- Hooks

void AudioSource::OnCreate() {
    System();
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
    if (system_) {
        system_->ReleaseChannel(main_.channel);
        system_->Unregister(*this);
    }
    main_ = {};
    system_ = nullptr;
}

void AudioSource::Describe(nlohmann::ordered_json& out) const {
    nlohmann::ordered_json& j = name.empty() ? out : out["audio"][name];
    j["clip"] = playing_ ? main_.clipPath : clip;
    j["state"] = paused_ ? "paused" : isPlaying() ? "playing" : "stopped";
    j["volume"] = volume;
    j["mute"] = mute;
    j["loop"] = loop;
    nlohmann::ordered_json shots = nlohmann::ordered_json::array();
    for (const Voice& v : shots_)
        shots.push_back(v.clipPath);
    j["oneShots"] = std::move(shots);
}

// --- Operations

AudioSystem* AudioSource::System() {
    if (!system_) {
        system_ = AudioSystem::Current();
        if (system_) system_->Register(*this);
    }
    if (!system_ && !warnedNoSystem_) {
        warnedNoSystem_ = true;
        Log::Warning("audio source on \"{}\" plays nothing: no audio system runs", gameObject().name);
    }
    return system_;
}

float AudioSource::EffectiveVolume(const Voice& v) const {
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * std::clamp(v.volumeScale, 0.0f, 1.0f);
}

void AudioSource::ApplyVolume(Voice& v) {
    float target = EffectiveVolume(v);
    if (target == v.appliedVolume) return;
    v.appliedVolume = target;
    system_->SetChannelVolume(v.channel, target);
}

void AudioSource::Note(AudioEventKind kind, const std::string& clipPath, float vol) {
    system_->Record({gameObject().Path(), clipPath, vol, mute, kind, engine().time.frameCount});
}

void AudioSource::Play() {
    if (!ActiveAndEnabled()) {
        Log::Warning("audio source on \"{}\" cannot play while inactive or disabled", gameObject().name);
        return;
    }
    if (!System()) return;
    StopMain();
    paused_ = false;
    if (clip.empty()) return;
    const AudioClip* data = system_->Clip(clip);
    if (!data) return;
    if (main_.channel < 0) main_.channel = system_->AcquireChannel();
    main_.clipPath = clip;
    main_.data = data;
    main_.position = 0;
    main_.volumeScale = 1;
    main_.startedLooping = loop;
    main_.appliedVolume = -1;
    ApplyVolume(main_);
    system_->StartChannel(main_.channel, *data, loop);
    playing_ = true;
    Note(AudioEventKind::Play, clip, std::clamp(volume, 0.0f, 1.0f));
}

void AudioSource::PlayOneShot(const std::string& clipPath, float volumeScale) {
    if (!ActiveAndEnabled()) {
        Log::Warning("audio source on \"{}\" cannot play while inactive or disabled", gameObject().name);
        return;
    }
    if (!System() || clipPath.empty()) return;
    const AudioClip* data = system_->Clip(clipPath);
    if (!data) return;
    Voice v;
    v.clipPath = clipPath;
    v.data = data;
    v.channel = system_->AcquireChannel();
    v.volumeScale = volumeScale;
    ApplyVolume(v);
    system_->StartChannel(v.channel, *data, false);
    if (paused_) system_->PauseChannel(v.channel);
    Note(AudioEventKind::OneShot, clipPath,
         std::clamp(volume, 0.0f, 1.0f) * std::clamp(volumeScale, 0.0f, 1.0f));
    shots_.push_back(std::move(v));
}

void AudioSource::StopMain() {
    if (!playing_) return;
    if (system_) system_->HaltChannel(main_.channel);
    playing_ = false;
    main_.position = 0;
}

void AudioSource::StopShots() {
    for (Voice& v : shots_)
        if (system_) system_->ReleaseChannel(v.channel);
    shots_.clear();
}

void AudioSource::Stop() {
    if (!playing_ && shots_.empty()) {
        paused_ = false;
        return;
    }
    std::string what = playing_ ? main_.clipPath : shots_.front().clipPath;
    StopMain();
    StopShots();
    paused_ = false;
    if (system_) Note(AudioEventKind::Stop, what, std::clamp(volume, 0.0f, 1.0f));
}

void AudioSource::Pause() {
    if (paused_ || (!playing_ && shots_.empty()) || !system_) return;
    paused_ = true;
    if (playing_) system_->PauseChannel(main_.channel);
    for (Voice& v : shots_)
        system_->PauseChannel(v.channel);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (!system_) return;
    if (playing_) system_->ResumeChannel(main_.channel);
    for (Voice& v : shots_)
        system_->ResumeChannel(v.channel);
}

bool AudioSource::isPlaying() const {
    return !paused_ && (playing_ || !shots_.empty());
}

float AudioSource::time() const {
    return playing_ ? float(main_.position) : 0.0f;
}

// --- Playback

void AudioSource::Advance(double dt) {
    if (paused_ || !system_) return;
    if (playing_) {
        main_.position += dt;
        double length = main_.data->seconds;
        if (main_.position >= length) {
            if (loop && length > 0) {
                main_.position = std::fmod(main_.position, length);
                // Looping was switched on after the start: the channel has to repeat now.
                if (!main_.startedLooping) {
                    main_.startedLooping = true;
                    system_->StartChannel(main_.channel, *main_.data, true);
                    main_.appliedVolume = -1;
                }
            } else {
                StopMain();
            }
        }
        if (playing_) ApplyVolume(main_);
    }
    for (size_t i = 0; i < shots_.size();) {
        Voice& v = shots_[i];
        v.position += dt;
        if (v.position >= v.data->seconds) {
            system_->ReleaseChannel(v.channel);
            shots_.erase(shots_.begin() + std::ptrdiff_t(i));
            continue;
        }
        ApplyVolume(v);
        ++i;
    }
}

void AudioSource::StartVoices() {
    if (!system_) return;
    // From the clip's beginning: a device opens within a frame of the sound's start.
    auto start = [this](Voice& v, bool repeat) {
        if (v.channel < 0 || !v.data) return;
        v.appliedVolume = -1;
        ApplyVolume(v);
        system_->StartChannel(v.channel, *v.data, repeat);
        if (paused_) system_->PauseChannel(v.channel);
    };
    if (playing_) start(main_, main_.startedLooping);
    for (Voice& v : shots_)
        start(v, false);
}

void AudioSource::Detach() {
    playing_ = false;
    paused_ = false;
    shots_.clear();
    main_ = {};
    system_ = nullptr;
}

} // namespace qz
