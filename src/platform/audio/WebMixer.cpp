#include "platform/audio/Mixer.h"

namespace qz {

// The page links the mixer in.
const MixerCalls* Mixer(std::string&) {
    static const MixerCalls calls{&Mix_OpenAudio,  &Mix_QuerySpec, &Mix_AllocateChannels, &Mix_SetPostMix,
                                  &Mix_LoadWAV_RW, &Mix_FreeChunk, &Mix_PlayChannelTimed, &Mix_HaltChannel,
                                  &Mix_Pause,      &Mix_Resume,    &Mix_Volume,           &Mix_CloseAudio};
    return &calls;
}

} // namespace qz
