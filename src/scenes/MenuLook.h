#pragma once
// The menu's look, shared by its screens: colours, the candy buttons and plates, popups and the
// small animations. Positions and sizes are reference pixels, as in SceneKit.

#include <functional>
#include <string>
#include <vector>

#include "menu/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "scenes/SceneKit.h"

namespace menulook {

using qz::GameObject;

// A handler of `component` for a button; it does nothing once the component is gone.
template <class T> std::function<void()> On(T& component, void (T::*handler)()) {
    return [c = component.template SelfRef<T>(), handler] {
        if (c) (c.get()->*handler)();
    };
}

// The same for a handler with a fixed argument (a slot, a milk).
template <class T> std::function<void()> On(T& component, void (T::*handler)(int), int argument) {
    return [c = component.template SelfRef<T>(), handler, argument] {
        if (c) (c.get()->*handler)(argument);
    };
}

const glm::vec4 kWhite{1.0f};
const glm::vec4 kCocoa = kit::Rgb(110, 72, 52);
const glm::vec4 kPinkText = kit::Rgb(214, 84, 132);
const glm::vec4 kPinkShadow = kit::Rgb(176, 70, 112);

constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kTopRight{1.0f, 1.0f};

// One line of text that shrinks its font until it fits `width`.
qz::Label& OneLine(qz::Label& label, float width);

// A line with a soft drop shadow under it, for white text on coloured plates.
qz::Label& ShadowedLabel(GameObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                         const std::string& text, float fontSize, glm::vec4 color, glm::vec4 shadow);

qz::Image& Sliced(GameObject& object, const std::string& sprite, glm::vec4 border);

// A round icon button; the icon is the button's own picture, so it darkens while pressed.
GameObject& IconButton(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                       float size, const std::string& icon, std::function<void()> onClick);

// A settings toggle: a button with an "on" and an "off" icon child; UIManager shows one of them.
GameObject& ToggleButton(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                         float size, const std::string& onIcon, const std::string& offIcon,
                         std::function<void()> onClick);

// The pink ribbon plate with a title on it.
void TitlePlate(GameObject& parent, glm::vec2 anchor, glm::vec2 position, float width,
                const std::string& title, float fontSize);

// A full-screen dim and a panel in the middle; returns the panel.
GameObject& Popup(GameObject& root, glm::vec2 panelSize);

// A rounded text button on one of the candy button pictures.
GameObject& TextButton(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, const std::string& picture, const std::string& text, float fontSize,
                       glm::vec4 shadow, std::function<void()> onClick);

qz::TransformTrack ScaleTrack(const std::string& path, std::vector<qz::Vec3Key> keys);

qz::TransformTrack PositionTrack(const std::string& path, std::vector<qz::Vec3Key> keys);

// A canvas group's alpha; the group stops taking taps while it is mostly transparent.
qz::FloatTrack FadeTrack(qz::CanvasGroup& group, std::vector<qz::FloatKey> keys);

// A pop of the children at `paths` on "play"; with `breathe`, a slow pulse while idle.
qz::Animator& PopAnimator(GameObject& object, const std::vector<std::string>& paths, bool breathe);

// A mode screen: stretched, hidden, with the back button and the screen's title.
GameObject& ModeScreen(GameObject& root, UIManager& ui, const std::string& name, const std::string& title);

} // namespace menulook
