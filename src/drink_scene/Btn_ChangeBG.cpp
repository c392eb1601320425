#include "drink_scene/Btn_ChangeBG.h"

#include "drink_scene/IngameManager.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Button.h"

void Btn_ChangeBG::OnFirstActive() {
    const auto& children = gameObject().children();
    qz::Button* button = children.empty() ? nullptr : children.front()->GetComponent<qz::Button>();
    if (!button) {
        qz::Log::Warning("drink scene: background button {} has no button on its first child", id);
        return;
    }
    button->onClick.AddListener([value = id] {
        if (IngameManager::ins) IngameManager::ins->Btn_ChangeBG(value);
    });
}
