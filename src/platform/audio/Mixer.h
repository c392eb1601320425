#pragma once
// The SDL_mixer calls the audio system makes, taken from the library once the sound device is to
// open. The desktop opens the library then (after a window's first frame): it pulls in some twenty
// libraries (MIDI, tracker and compressed-audio decoders, a sound server's client) that the
// dynamic loader would otherwise resolve before the first frame. The web links it in.

#include <string>

#include <SDL_mixer.h>

namespace qz {

// Typed as the library declares them.
struct MixerCalls {
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_QuerySpec) QuerySpec;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_SetPostMix) SetPostMix;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_Pause) Pause;
    decltype(&Mix_Resume) Resume;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_CloseAudio) CloseAudio;
};

// The calls, the library opened at the first call and kept for the run; null, with `error` set,
// when it cannot be opened (then every later call says the same at once).
const MixerCalls* Mixer(std::string& error);

} // namespace qz
