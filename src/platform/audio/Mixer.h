#pragma once
// The SDL_mixer calls the audio system makes, taken from the library once the sound device is to
// open. The desktop opens the library then (after a window's first frame): it pulls in some twenty
// libraries (MIDI, tracker and compressed-audio decoders, a sound server's client) that the
// dynamic loader would otherwise resolve before the first frame. The web links it in.

#include <string>

#include <SDL_mixer.h>

namespace qz {

struct MixerCalls {
    int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunkSize);
    int (*QuerySpec)(int* frequency, Uint16* format, int* channels);
    int (*AllocateChannels)(int count);
    void (*SetPostMix)(void (*mix)(void* user, Uint8* stream, int len), void* user);
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* source, int freeSource);
    void (*FreeChunk)(Mix_Chunk* chunk);
    int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
    int (*HaltChannel)(int channel);
    void (*Pause)(int channel);
    void (*Resume)(int channel);
    int (*Volume)(int channel, int volume);
    void (*CloseAudio)();
};

// The calls, the library opened at the first call and kept for the run; null, with `error` set,
// when it cannot be opened (then every later call says the same at once).
const MixerCalls* Mixer(std::string& error);

} // namespace qz
