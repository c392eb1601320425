#include "platform/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/runtime/Log.h"

namespace qz {
namespace {

AudioSystem* g_current = nullptr;
constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024; // about 23 ms of latency
constexpr int kFirstChannels = 16;
// The history is bounded so a long windowed session cannot grow without end.
constexpr size_t kMaxHistory = 10000;

// The mixer converts a sound into a buffer sized for the worst case of its conversion (up to
// sixteen times what it keeps, for a mono 22 kHz sound); give the unused tail back.
void ShrinkToFit(Mix_Chunk* chunk) {
    if (!chunk || !chunk->allocated || !chunk->abuf || chunk->alen == 0) return;
    if (void* fitted = SDL_realloc(chunk->abuf, chunk->alen)) chunk->abuf = static_cast<Uint8*>(fitted);
}

// The sound in a WAV file, as the mixer plays it; null when it cannot be read.
Mix_Chunk* ReadChunk(const MixerCalls& mixer, const std::string& file) {
    Mix_Chunk* chunk = mixer.LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
    ShrinkToFit(chunk);
    return chunk;
}

// A resource path names a file under the asset folder and nothing outside it.
bool SafeResourcePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    for (const auto& part : std::filesystem::path(path))
        if (part == "..") return false;
    return true;
}

} // namespace

const char* AudioEventKindName(AudioEventKind kind) {
    switch (kind) {
    case AudioEventKind::Play:
        return "play";
    case AudioEventKind::OneShot:
        return "oneShot";
    case AudioEventKind::Stop:
        return "stop";
    }
    return "play";
}

AudioSystem::AudioSystem(Engine& engine, std::string assetDir, AudioStart start)
    : engine_(engine), assetDir_(std::move(assetDir)) {
    assert(!g_current && "only one AudioSystem may exist at a time");
    g_current = this;
    engine_.AddSystem(this, SystemOrder::Audio);
    if (start == AudioStart::AfterFirstFrame)
        pending_ = true;
    else
        OpenDevice();
}

void AudioSystem::OpenDevice() {
    pending_ = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("no audio device ({}); the game plays silently", SDL_GetError());
        return;
    }
    sdlAudio_ = true;
    std::string why;
    mixer_ = Mixer(why);
    if (!mixer_) {
        Log::Warning("no sound mixer ({}); the game plays silently", why);
        return;
    }
    if (mixer_->OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkFrames) != 0) {
        Log::Warning("audio output could not be opened ({}); the game plays silently", Mix_GetError());
        return;
    }
    open_ = true;
    Uint16 format = 0;
    mixer_->QuerySpec(&frequency_, &format, &channelsPerFrame_);
    bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
    meterable_ = format == AUDIO_S16SYS;
    // Channels handed out while the device was closed are kept.
    const int wanted = int(std::max<size_t>(kFirstChannels, channelInUse_.size()));
    channelInUse_.resize(size_t(mixer_->AllocateChannels(wanted)), false);
    mixer_->SetPostMix(&AudioSystem::PostMix, this);
    Log::Info("audio: {} Hz, {} channels, driver {}", frequency_, channelsPerFrame_,
              SDL_GetCurrentAudioDriver());
    for (auto& [path, clip] : clips_) {
        if (clip.chunk || clip.file.empty()) continue;
        clip.chunk = ReadChunk(*mixer_, clip.file);
        if (!clip.chunk)
            Log::Warning("sound \"{}\" cannot be read: {}; it plays nothing", path, Mix_GetError());
    }
    for (AudioSource* s : sources_)
        s->StartVoices();
}

AudioSystem::~AudioSystem() {
    for (AudioSource* s : std::vector<AudioSource*>(sources_))
        s->Detach();
    sources_.clear();
    if (open_) {
        mixer_->SetPostMix(nullptr, nullptr);
        mixer_->HaltChannel(-1);
        for (auto& [path, clip] : clips_)
            if (clip.chunk) mixer_->FreeChunk(clip.chunk);
        mixer_->CloseAudio();
    }
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    engine_.RemoveSystem(this);
    if (g_current == this) g_current = nullptr;
}

AudioSystem* AudioSystem::Current() {
    return g_current;
}

// --- Clips

const AudioClip* AudioSystem::Clip(const std::string& path) {
    if (auto it = clips_.find(path); it != clips_.end()) return &it->second;
    if (missing_.count(path)) return nullptr;
    auto miss = [&](const std::string& why) {
        missing_[path] = true;
        Log::Warning("sound \"{}\" {}; it plays nothing", path, why);
        return nullptr;
    };
    if (!SafeResourcePath(path)) return miss("is not a resource path");
    std::string file = (std::filesystem::path(assetDir_) / (path + ".wav")).string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return miss("is missing (" + file + ")");

    AudioClip clip;
    clip.path = path;
    clip.file = file;
    if (open_) {
        clip.chunk = ReadChunk(*mixer_, file);
        if (!clip.chunk) return miss(std::string("cannot be read: ") + Mix_GetError());
        double bytesPerSecond = double(frequency_) * channelsPerFrame_ * bytesPerSample_;
        clip.seconds = bytesPerSecond > 0 ? double(clip.chunk->alen) / bytesPerSecond : 0;
    } else {
        // Silent: the file is still read for its length, so sources end when it would.
        SDL_AudioSpec wav;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV(file.c_str(), &wav, &buffer, &length))
            return miss(std::string("cannot be read: ") + SDL_GetError());
        double bytesPerSecond = double(wav.freq) * wav.channels * (SDL_AUDIO_BITSIZE(wav.format) / 8);
        clip.seconds = bytesPerSecond > 0 ? double(length) / bytesPerSecond : 0;
        SDL_FreeWAV(buffer);
    }
    return &clips_.emplace(path, std::move(clip)).first->second;
}

const AudioClip* AudioSystem::AddClip(const std::string& path, const std::vector<int16_t>& samples, int rate,
                                      int channels) {
    if (auto it = clips_.find(path); it != clips_.end()) return &it->second;
    if (samples.empty() || rate <= 0 || channels <= 0) return nullptr;
    // The samples are not kept: the mixer has to take them now.
    if (pending_) OpenDevice();
    AudioClip clip;
    clip.path = path;
    clip.seconds = double(samples.size()) / double(channels) / double(rate);
    if (open_) {
        // The mixer converts whole WAV files to its own format, so the samples go in as one.
        const uint32_t data = uint32_t(samples.size() * sizeof(int16_t));
        std::vector<uint8_t> wav(44 + data);
        auto put32 = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i)
                wav[at + size_t(i)] = uint8_t(v >> (8 * i));
        };
        auto put16 = [&](size_t at, uint16_t v) {
            wav[at] = uint8_t(v);
            wav[at + 1] = uint8_t(v >> 8);
        };
        std::memcpy(&wav[0], "RIFF", 4);
        put32(4, 36 + data);
        std::memcpy(&wav[8], "WAVEfmt ", 8);
        put32(16, 16);
        put16(20, 1);
        put16(22, uint16_t(channels));
        put32(24, uint32_t(rate));
        put32(28, uint32_t(rate * channels * 2));
        put16(32, uint16_t(channels * 2));
        put16(34, 16);
        std::memcpy(&wav[36], "data", 4);
        put32(40, data);
        std::memcpy(&wav[44], samples.data(), data);
        clip.chunk = mixer_->LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
        if (!clip.chunk) {
            Log::Warning("sound \"{}\" cannot be taken by the mixer: {}; it plays nothing", path,
                         Mix_GetError());
            return nullptr;
        }
        ShrinkToFit(clip.chunk);
    }
    return &clips_.emplace(path, std::move(clip)).first->second;
}

// --- Sources and channels

void AudioSystem::Register(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    std::erase(sources_, &source);
}

int AudioSystem::AcquireChannel() {
    for (size_t i = 0; i < channelInUse_.size(); ++i)
        if (!channelInUse_[i]) {
            channelInUse_[i] = true;
            return int(i);
        }
    size_t grown = std::max<size_t>(kFirstChannels, channelInUse_.size() * 2);
    if (open_) grown = size_t(mixer_->AllocateChannels(int(grown)));
    size_t first = channelInUse_.size();
    channelInUse_.resize(grown, false);
    channelInUse_[first] = true;
    return int(first);
}

void AudioSystem::ReleaseChannel(int channel) {
    if (channel < 0 || size_t(channel) >= channelInUse_.size()) return;
    HaltChannel(channel);
    channelInUse_[size_t(channel)] = false;
}

void AudioSystem::StartChannel(int channel, const AudioClip& clip, bool loop) {
    if (!open_ || !clip.chunk) return;
    if (mixer_->PlayChannelTimed(channel, clip.chunk, loop ? -1 : 0, -1) < 0)
        Log::Warning("sound \"{}\" could not start: {}", clip.path, Mix_GetError());
}

void AudioSystem::HaltChannel(int channel) {
    if (open_) mixer_->HaltChannel(channel);
}

void AudioSystem::PauseChannel(int channel) {
    if (open_) mixer_->Pause(channel);
}

void AudioSystem::ResumeChannel(int channel) {
    if (open_) mixer_->Resume(channel);
}

void AudioSystem::SetChannelVolume(int channel, float volume) {
    if (open_) mixer_->Volume(channel, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void AudioSystem::Record(AudioEvent event) {
    if (history_.size() >= kMaxHistory)
        history_.erase(history_.begin(), history_.begin() + std::ptrdiff_t(kMaxHistory / 10));
    history_.push_back(std::move(event));
}

// --- The frame

void AudioSystem::PollEvents() {
    // The second frame: the first has been drawn.
    if (pending_ && engine_.time.frameCount > 1) OpenDevice();
    double dt = engine_.time.unscaledDeltaTime;
    for (AudioSource* s : sources_)
        s->Advance(dt);
}

void AudioSystem::PostMix(void* self, uint8_t* stream, int len) {
    // Runs on the audio thread: touches nothing but the meter.
    auto* sys = static_cast<AudioSystem*>(self);
    if (!sys->meterable_) return;
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    int peak = 0;
    for (int i = 0; i < len / 2; ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    sys->peak_.store(float(peak) / 32768.0f);
}

} // namespace qz
