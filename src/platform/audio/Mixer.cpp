#include "platform/audio/Mixer.h"

#include "platform/runtime/RunTimeLibrary.h"

namespace qz {
namespace {

constexpr const char* kLibraryName = "libSDL2_mixer-2.0.so.0";

struct Loaded {
    MixerCalls calls{};
    bool ok = false;
    std::string error;
};

template <class F> bool Take(void* library, const char* name, F& into, std::string& error) {
    const bool found = TakeRunTimeCall(library, name, into);
    if (!found && error.empty()) error = std::string(kLibraryName) + " has no " + name;
    return found;
}

Loaded Load() {
    Loaded l;
    void* library = OpenRunTimeLibrary(kLibraryName, kLibraryName, l.error);
    if (!library) return l;
    MixerCalls& c = l.calls;
    bool ok = Take(library, "Mix_OpenAudio", c.OpenAudio, l.error);
    ok = Take(library, "Mix_QuerySpec", c.QuerySpec, l.error) && ok;
    ok = Take(library, "Mix_AllocateChannels", c.AllocateChannels, l.error) && ok;
    ok = Take(library, "Mix_SetPostMix", c.SetPostMix, l.error) && ok;
    ok = Take(library, "Mix_LoadWAV_RW", c.LoadWAV_RW, l.error) && ok;
    ok = Take(library, "Mix_FreeChunk", c.FreeChunk, l.error) && ok;
    ok = Take(library, "Mix_PlayChannelTimed", c.PlayChannelTimed, l.error) && ok;
    ok = Take(library, "Mix_HaltChannel", c.HaltChannel, l.error) && ok;
    ok = Take(library, "Mix_Pause", c.Pause, l.error) && ok;
    ok = Take(library, "Mix_Resume", c.Resume, l.error) && ok;
    ok = Take(library, "Mix_Volume", c.Volume, l.error) && ok;
    ok = Take(library, "Mix_CloseAudio", c.CloseAudio, l.error) && ok;
    // Kept open for the run even when incomplete: nothing of it is used then, and closing a
    // library that started threads of its own is not safe.
    l.ok = ok;
    return l;
}

} // namespace

const MixerCalls* Mixer(std::string& error) {
    static const Loaded loaded = Load();
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.calls;
}

} // namespace qz
