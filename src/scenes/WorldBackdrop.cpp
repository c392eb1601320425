/*
 * Compares texture paths each frame and sets the sprite only on a difference.
 */
#include "scenes/WorldBackdrop.h"

void WorldBackdrop::OnFrame() {
    if (!source || !picture) return;
    if (picture->sprite.path != source->texturePath()) picture->SetSprite(source->texturePath());
}
