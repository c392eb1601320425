#include "core/SceneFade.h"

#include <algorithm>

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

void SceneFade::OnFrame() {
    if (!veil) return;
    const std::string& scene = engine().ActiveSceneName();
    if (scene != scene_) {
        // The start scene comes up without a veil; every scene after it fades in.
        if (!scene_.empty()) left_ = kSeconds;
        scene_ = scene;
    }
    const bool show = left_ > 0.0f;
    if (veil->gameObject().activeSelf() != show) veil->gameObject().SetActive(show);
    if (!show) return;
    veil->color.a = std::clamp(left_ / kSeconds, 0.0f, 1.0f);
    left_ -= engine().time.unscaledDeltaTime;
}
