#pragma once
// Copies of an object tree. Build the tree once (a template), then make as many copies as are
// needed; the engine copies every object (name, tag, active flag, transform) and every component
// with all its fields, so game code never copies fields by hand.
//
//     qz::Prefab ball = qz::Prefab::Build(engine, "ball", [](qz::GameObject& root) {
//         root.AddComponent<qz::SpriteRenderer>().SetSprite("topping/0");
//         root.AddComponent<qz::CircleCollider2D>().radius = 0.2f;
//     });
//     qz::GameObject& copy = ball.Instantiate(&cup); // "ball(Clone)" under cup
//
// A component is copied with its class's copy constructor. An engine component that holds
// runtime state (a physics body, a playing voice) copies only its settings; the copy joins the
// world on its own once it is enabled. A component whose class cannot be copied is left out of
// the copy, with an error naming it.
//
// A Ref held by a copied component that points at an object or component inside the copied tree
// points at its counterpart in the copy; a Ref to anything outside the tree is kept as it is.
// (Refs that are direct members of the component are remapped; a Ref inside a container member
// keeps pointing at the template's tree.)
//
// The copy's components get OnCreate/OnEnable once the whole copy exists, with its Refs remapped.

#include <functional>
#include <string>

#include "platform/runtime/Engine.h"

namespace qz {

class Prefab {
public:
    Prefab() = default;
    // An existing object and its subtree as the template (kept where it is; an inactive shelf
    // keeps a template out of the game).
    explicit Prefab(GameObject& templ);
    // A new object `name`, filled in by `build`, as the template; it waits under an inactive root
    // "<name>(prefab)". It is a scene object like any other: it goes with the scene unless kept.
    static Prefab Build(Engine& engine, const std::string& name,
                        const std::function<void(GameObject&)>& build);

    // The template's root; null once it was destroyed.
    GameObject* root() const { return root_.get(); }
    // A copy of the template under `parent` (a root when null), named after it with "(Clone)",
    // active as the template's root is in itself.
    GameObject& Instantiate(GameObject* parent) const;

private:
    Ref<GameObject> root_;
};

// A copy of `original` and its subtree under `parent`, as Prefab::Instantiate makes it.
GameObject& Instantiate(const GameObject& original, GameObject* parent);

} // namespace qz
