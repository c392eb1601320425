#pragma once
// A scene object: name, tag, active flag, parent and children, a transform and components.
// Objects are owned by the engine; hold them through Ref<GameObject> where they can be destroyed.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>

#include "platform/runtime/Component.h"
#include "platform/runtime/Transform.h"

namespace qz {

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(Engine& engine, std::string name);

    std::string name;
    std::string tag = "Untagged";
    Transform transform;

    Engine& engine() const { return engine_; }

    // --- Activation
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // --- Hierarchy
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    void SetParent(GameObject* parent); // keeps the local transform
    // Names joined by "/" from the root.
    std::string Path() const;
    // The path ends with these whole names: "btnSound", "panel/btnSound" or the whole path.
    bool PathEndsWith(std::string_view suffix) const;
    // First descendant (depth first, hierarchy order) with that name, or null.
    GameObject* FindChild(const std::string& name) const;
    int SiblingIndex() const;
    void SetAsLastSibling();

    // --- World placement
    // Kept from the last call while this object's and its parents' transforms stay the same.
    glm::mat4 LocalToWorld() const;
    // The same matrix and a stamp that is new whenever the matrix is computed again (unique
    // across all objects), so what is derived from it can be kept too.
    const glm::mat4& WorldMatrix(uint64_t& stamp) const;
    glm::vec3 WorldPosition() const;
    void SetWorldPosition(const glm::vec3& p);
    // Inside a SettledTransforms stretch, the code that opened it calls this right after it
    // changed this object's transform; elsewhere it does nothing.
    void TransformChanged() const;
    float WorldAngleZ() const;
    // The local rotations from this object up to the root composed (each parent's on the left of
    // what lies below it), kept while the world matrix keeps its stamp.
    const glm::quat& WorldRotation() const;
    // This object and every parent have exactly the identity as their local rotation (kept
    // as WorldRotation is).
    bool UnturnedChain() const;
    glm::vec3 WorldScale() const;

    // --- Components
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *c;
        // &T::OnFrame names Component's own member unless a class on the way down declares one.
        c->hasStepHook_ = !std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>;
        c->hasFrameHook_ = !std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>;
        if constexpr (std::is_copy_constructible_v<T>) c->copy_ = &CopyAs<T>;
        Attach(std::move(c));
        return ref;
    }
    template <class T> T* GetComponent() const {
        const void* type = &typeid(T);
        for (const Lookup& l : lookups_)
            if (l.type == type) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
                found = t;
                break;
            }
        lookups_.push_back({type, found});
        return found;
    }
    template <class T> T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* child : children_)
            if (T* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T> Ref<T> GetRef() const {
        T* t = GetComponent<T>();
        return t ? t->template SelfRef<T>() : Ref<T>();
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    Ref<GameObject> SelfRef() { return Ref<GameObject>(shared_from_this()); }
    bool destroyed() const { return destroyed_; }
    bool survivesSceneLoad() const { return survivesLoad_; }

private:
    friend class Engine;
    friend GameObject& Instantiate(const GameObject& original, GameObject* parent);
    void Attach(std::shared_ptr<Component> c);
    // A copy of `from` by its class's copy constructor, for a prefab. The Refs copied with it that
    // lie inside the new component are added to the list being kept.
    template <class T> static std::shared_ptr<Component> CopyAs(const Component& from) {
        std::vector<detail::CopiedRef>* kept = detail::copiedRefs;
        std::vector<detail::CopiedRef> made;
        detail::copiedRefs = &made;
        auto c = std::make_shared<T>(static_cast<const T&>(from));
        detail::copiedRefs = kept;
        const auto begin = reinterpret_cast<uintptr_t>(static_cast<T*>(c.get()));
        if (kept)
            for (const detail::CopiedRef& r : made)
                if (const auto at = reinterpret_cast<uintptr_t>(r.ref); at >= begin && at < begin + sizeof(T))
                    kept->push_back(r);
        return c;
    }
    void RefreshActive(bool parentActive);
    // Called whenever a component joins, leaves or is marked destroyed.
    void ForgetLookups() { lookups_.clear(); }

    // The inverse of the world matrix, kept with it.
    const glm::mat4& WorldInverse() const;
    void ComputeWorld(const glm::mat4* parentMatrix, uint64_t parentStamp) const;

    // The world matrix as last computed, and what from: it holds while the transform is the same
    // bit for bit and the parent's matrix still has the stamp it had then. The physics and the
    // drawing ask for every body and sprite each step, mostly of objects that did not move.
    struct WorldCache {
        Transform local;
        uint64_t parentStamp = 0;
        uint64_t stamp = 0; // 0: not computed yet
        glm::mat4 matrix{1.0f};
        uint64_t inverseStamp = 0; // the stamp `inverse` was taken at
        glm::mat4 inverse{1.0f};
        uint64_t settled = 0;       // the SettledTransforms stretch the matrix was last checked in
        uint64_t rotationStamp = 0; // the stamp `rotation` was taken at
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool unturned = true; // every local rotation composed into `rotation` is the identity
    };
    void RefreshRotation() const;

    // What GetComponent found (or not) by type, so the UI and physics, which ask every frame,
    // pay for the dynamic_casts once.
    struct Lookup {
        const void* type;
        void* found; // the T*, or null
    };

    Engine& engine_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool survivesLoad_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::shared_ptr<Component>> components_;
    mutable std::vector<Lookup> lookups_;
    mutable WorldCache world_;
};

// A stretch of engine code in which no transform changes but those it reports with
// GameObject::TransformChanged (the physics between a step's reads and writes): a world matrix
// checked once in it holds to its end, so the many objects under one parent check that parent
// once. One at a time; game code never runs inside one.
class SettledTransforms {
public:
    SettledTransforms();
    ~SettledTransforms();
    SettledTransforms(const SettledTransforms&) = delete;
    SettledTransforms& operator=(const SettledTransforms&) = delete;
};

} // namespace qz
