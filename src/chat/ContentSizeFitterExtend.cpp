/*
 * Passes this rectangle's size changes on to another one after the base class has handled them;
 * with the default `extend`, 200 by 50 makes the target 330 by 160.
 */
#include "chat/ContentSizeFitterExtend.h"

#include "platform/runtime/GameObject.h"

void ContentSizeFitterExtend::OnRectSizeChanged() {
    qz::ContentSizeFitter::OnRectSizeChanged();
    UpdateSize();
}

void ContentSizeFitterExtend::UpdateSize() {
    auto* own = gameObject().GetComponent<qz::RectTransform>();
    if (!own) return;
    if (!target)
        if (qz::RectTransform* parent = own->parentRect()) target = parent->SelfRef<qz::RectTransform>();
    if (target) target->SetSize(own->Size() + extend);
}
