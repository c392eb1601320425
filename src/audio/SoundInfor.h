#pragma once
// An audio clip with the volume it plays at.

#include <string>

struct SoundInfor {
    std::string Clip; // resource path, "sound/pour"; empty plays nothing
    float Volume = 1; // 0..1, set on the channel when the clip starts
};
