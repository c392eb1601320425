#pragma once
// Shows the drink scene's background picture behind the world. The scene's background is a raw
// image, but canvases draw over the world's sprites, so that picture would hide the drink: this
// sprite at the back of the world shows whatever picture the raw image is given instead.

#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RawImage.h"

class WorldBackdrop : public qz::Component {
public:
    void OnFrame() override;

    qz::Ref<qz::RawImage> source;        // the scene background, as the game sets it
    qz::Ref<qz::SpriteRenderer> picture; // draws it behind the world
};
