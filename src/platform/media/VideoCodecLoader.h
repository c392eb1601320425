#pragma once
// Where the clip decoder comes from. The desktop build keeps it in a library of its own
// (libquenzy_video.so, beside the program or in ../lib/quenzy), opened at the first clip: FFmpeg
// pulls in about a hundred and thirty libraries that a run without a call never needs. A build
// that links the decoder in (QZ_VIDEO_CODEC_LINKED) makes it directly.

#include <memory>
#include <string>

#include "platform/media/VideoCodec.h"

namespace qz {

// A new decoder; null with `error` set when the decoder library cannot be loaded (then every
// later call says the same at once).
std::unique_ptr<VideoCodec> NewVideoCodec(std::string& error);

// Starts loading the decoder library in the background, so the first clip does not wait for it.
// Safe to call any number of times.
void PreloadVideoCodec();

// Whether NewVideoCodec answers without holding up the frame: the library is in (or could not be
// loaded), or loads are waited for (SetVideoCodecWaits). Starts the load when it has not begun.
bool VideoCodecAtHand();
// On (the default), the first clip holds its frame until the library is in, so a run on a virtual
// clock (tests, scripts) plays the same frames every time. Off (a window on the wall clock), a clip
// asked for while the library still loads is tried again each frame and the screen goes on.
void SetVideoCodecWaits(bool wait);

} // namespace qz
