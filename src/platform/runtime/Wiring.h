#pragma once
// Wiring a scene: the fields a scene setup promises to fill, checked once the setup has run, and
// the one way to show or hide an object through a reference that may be empty.
//
// In a scene setup, after the wiring:
//
//     qz::Promise(scene, "step2", scene.step2);       // a Ref
//     qz::Promise(scene, "listBtnBG", scene.listBtnBG); // a list of Refs: not empty, none empty
//
// A promised field still empty when the setup returns is an error, "scene "GameScene":
// IngameManager.step2 is not wired", and is listed in Engine::unwiredFields().

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/runtime/Engine.h"

namespace qz {

// The readable name of a class ("IngameManager", "qz::Label").
std::string ClassName(const std::type_info& type);

template <class C, class T> void Promise(C& owner, const std::string& field, const Ref<T>& ref) {
    owner.engine().Promise(owner, ClassName(typeid(C)), field, [&ref] { return bool(ref); });
}

template <class C, class T>
void Promise(C& owner, const std::string& field, const std::vector<Ref<T>>& refs) {
    owner.engine().Promise(owner, ClassName(typeid(C)), field, [&refs] {
        if (refs.empty()) return false;
        for (const Ref<T>& r : refs)
            if (!r) return false;
        return true;
    });
}

// Shows or hides the object `field` refers to; an empty reference is a warning naming the field
// (and nothing else happens). True when the object was there.
bool SetActive(const Ref<GameObject>& object, bool active, std::string_view field);

} // namespace qz
