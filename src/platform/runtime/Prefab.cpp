/*
 * Copies an object tree in two passes. The first walks the tree from the top, cloning objects and
 * components while noting each original's counterpart and every Ref copied on the way; the second
 * points those Refs into the new tree. Both passes sit between BeginBuild and EndBuild. Prefab
 * adds a template to copy from, held by a weak Ref.
 */
#include "platform/runtime/Prefab.h"

#include <typeinfo>

#include "platform/runtime/Log.h"

namespace qz {

GameObject& Instantiate(const GameObject& original, GameObject* parent) {
    Engine& engine = original.engine();
    // The hooks run once the copy is whole and its Refs point into it.
    engine.BeginBuild();
    detail::RefTargets targets;          // each original of the tree to its copy
    std::vector<detail::CopiedRef> refs; // the Refs copied along, remapped once the tree exists
    auto copyTree = [&](auto& self, const GameObject& from, GameObject* under,
                        const std::string& name) -> GameObject& {
        GameObject& to = engine.CreateObject(name, under);
        to.tag = from.tag;
        to.transform = from.transform;
        targets.emplace(&from, to.shared_from_this());
        for (const std::shared_ptr<Component>& c : from.components()) {
            // Components already marked destroyed are skipped without an error, unlike those with
            // no copy function.
            if (c->destroyed_) continue;
            if (!c->copy_) {
                const Component& uncopied = *c;
                Log::Error("prefab: {} on {} cannot be copied; the copy {} has none", typeid(uncopied).name(),
                           from.Path(), to.Path());
                continue;
            }
            // The list is set only around this one copy, so Refs copied elsewhere are not
            // recorded. The recorded addresses lie inside the new component, which stays put when
            // its shared_ptr is moved.
            detail::copiedRefs = &refs;
            std::shared_ptr<Component> made = c->copy_(*c);
            detail::copiedRefs = nullptr;
            targets.emplace(c.get(), made);
            // A Ref looks up its target by the address of its own type, which can differ from the
            // Component address under multiple inheritance. This second key covers the most
            // derived class and shares ownership with `made`; where both addresses agree, emplace
            // keeps the first entry.
            targets.emplace(dynamic_cast<const void*>(c.get()),
                            std::shared_ptr<void>(made, dynamic_cast<void*>(made.get())));
            to.Attach(std::move(made));
        }
        for (const GameObject* child : from.children())
            if (!child->destroyed()) self(self, *child, &to, child->name);
        // Takes the object's own flag, so a template below an inactive parent can still give an
        // active copy.
        to.SetActive(from.activeSelf());
        return to;
    };
    GameObject& copy = copyTree(copyTree, original, parent, original.name + "(Clone)");
    for (const detail::CopiedRef& r : refs)
        r.remap(r.ref, targets);
    engine.EndBuild();
    return copy;
}

Prefab::Prefab(GameObject& templ) : root_(templ.SelfRef()) {}

Prefab Prefab::Build(Engine& engine, const std::string& name, const std::function<void(GameObject&)>& build) {
    engine.BeginBuild();
    GameObject& shelf = engine.CreateObject(name + "(prefab)");
    // Only the shelf is switched off. The root below it keeps its own flag, which is the one a
    // copy takes.
    shelf.SetActive(false);
    GameObject& root = engine.CreateObject(name, &shelf);
    build(root);
    engine.EndBuild();
    return Prefab(root);
}

GameObject& Prefab::Instantiate(GameObject* parent) const {
    GameObject* templ = root_.get();
    if (!templ) {
        // A template gone with its scene: an empty object keeps the caller going.
        Log::Error("prefab: the template is gone; an empty object stands in for its copy");
        return Engine::Current().CreateObject("(missing prefab)", parent);
    }
    return qz::Instantiate(*templ, parent);
}

} // namespace qz
