/*
 * Polls the background's texture path each frame and switches rings only on the first frame or
 * after the path has changed.
 */
#include "drink_scene/CurrentBackgroundMark.h"

#include "platform/runtime/GameObject.h"

void CurrentBackgroundMark::OnFrame() {
    const std::string shown = BG ? BG->texturePath() : std::string();
    if (!first_ && shown == marked_) return;
    first_ = false;
    marked_ = shown;
    for (const Choice& c : choices)
        if (c.ring && c.ring->activeSelf() != (c.picture == shown)) c.ring->SetActive(c.picture == shown);
}
