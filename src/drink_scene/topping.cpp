#include "drink_scene/topping.h"

#include "drink_scene/IngameManager.h"
#include "platform/physics/Collider.h"

void topping::OnTriggerBegin(qz::Collider& other) {
    if (!other.CompareTag(tagFinish) || drunk) return;
    drunk = true;
    if (auto* shape = gameObject().GetComponent<qz::Collider>())
        shape->contactMask &= uint16_t(~kFinishContact);
    if (IngameManager::ins) IngameManager::ins->countTotalTopping--;
}
