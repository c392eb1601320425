#pragma once
// Short hands for scene setups: a UI object with its rectangle placed, and a canvas root.
//
//     auto& panel = ui::CreateRect(e, canvas, "mainMenu", ui::RectSpec::Stretch());
//     auto& btn = ui::CreateRect(e, &panel, "Btn_OpenPlayMode", {.position = {0, -300}, .size = {600, 180}});

#include <string>

#include <glm/glm.hpp>

#include "platform/runtime/Engine.h"

namespace qz::ui {

struct RectSpec {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};       // anchored position, canvas units
    glm::vec2 size{100.0f, 100.0f}; // sizeDelta: the size when the anchors meet

    // Fills the parent, inset by `inset` on every side.
    static RectSpec Stretch(float inset = 0.0f) {
        return {glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(-2.0f * inset)};
    }
};

// A UI object (with a RectTransform) as the last child of `parent`.
GameObject& CreateRect(Engine& engine, GameObject* parent, const std::string& name, const RectSpec& def = {});
// A root object with a Canvas (and its RectTransform).
GameObject& CreateCanvas(Engine& engine, const std::string& name, int sortingOrder = 0);

} // namespace qz::ui
