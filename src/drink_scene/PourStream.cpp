/*
 * Picks the stream's sprite on enabling, using milk 0 without a GameManager, and starts hidden
 * until OnFrame reads the pointer.
 */
#include "drink_scene/PourStream.h"

#include "core/GameManager.h"
#include "platform/input/Input.h"

void PourStream::OnEnable() {
    if (!stream) return;
    const int milk = GameManager::ins ? GameManager::ins->indexMilk : 0;
    stream->SetSprite("pour/" + std::to_string(milk));
    stream->SetEnabled(false);
}

void PourStream::OnFrame() {
    if (stream) stream->SetEnabled(qz::Input::Get().pointer.held);
}
