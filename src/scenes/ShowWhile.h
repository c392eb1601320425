#pragma once
// Scene glue: keeps an object shown exactly while a condition holds (a hint while a list is
// empty, a placeholder while a picture has no texture), checked every frame.

#include <functional>

#include "platform/runtime/Engine.h"

class ShowWhile : public qz::Component {
public:
    void OnFrame() override {
        if (!target || !condition) return;
        const bool show = condition();
        if (target->activeSelf() != show) target->SetActive(show);
    }

    qz::Ref<qz::GameObject> target;
    std::function<bool()> condition;
};
