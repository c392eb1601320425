#include "drink_scene/CharacterViewer.h"

#include "platform/runtime/Log.h"

namespace {

void SetDrink(const qz::Ref<qz::Animator>& animator, bool on) {
    if (animator)
        animator->SetBool(CharacterViewer::drink, on);
    else
        qz::Log::Warning("drink scene: the character has no animator; \"drink\" not set");
}

} // namespace

void CharacterViewer::OnPointerDown(qz::PointerEventData&) {
    SetDrink(animator, true);
}

void CharacterViewer::OnPointerUp(qz::PointerEventData&) {
    SetDrink(animator, false);
}
