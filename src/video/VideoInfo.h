#pragma once
// One character of the video call.

#include <string>

#include "platform/media/VideoClip.h"
#include "platform/render/Sprite.h"

namespace Velto::Video {

struct VideoInfo {
    std::string name;    // shown on the list entry and the call screens
    qz::Sprite icon;     // the character's picture: list entry and caller's avatar
    qz::VideoClip video; // the prerecorded call
};

} // namespace Velto::Video
