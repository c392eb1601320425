/*
 * Maintains the scene tree and works out each object's place in the world from its chain of
 * parents. Activation runs downwards: SetActive and SetParent end in RefreshActive, which tells
 * the engine about components whose state flipped. Placement runs upwards: WorldMatrix asks the
 * parent first and recomputes only when the parent's stamp or the local transform differs from its
 * cache. The inverse and the rotation are kept by that same stamp.
 */
#include "platform/runtime/GameObject.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/runtime/Engine.h"

namespace qz {
namespace {

// Stretch numbers only go up, so a mark left by an earlier stretch cannot match a later one.
uint64_t g_lastSettled = 0;
uint64_t g_settled = 0; // the open SettledTransforms stretch, 0 when none is

} // namespace

SettledTransforms::SettledTransforms() {
    assert(g_settled == 0 && "SettledTransforms stretches do not nest");
    g_settled = ++g_lastSettled;
}

SettledTransforms::~SettledTransforms() {
    g_settled = 0;
}

GameObject::GameObject(Engine& engine, std::string objectName)
    : name(std::move(objectName)), engine_(engine) {}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Under an inactive parent only the flag changes; the hooks wait until the parent becomes
    // active.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroyed_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // Index loop: a hook may add components to this object.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (now)
                engine_.ComponentActivated(c);
            else
                engine_.ComponentDeactivated(c);
        }
    }
    // Reads activeInHierarchy_ afresh, since a hook above may have switched this object again.
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->RefreshActive(activeInHierarchy_);
}

void GameObject::SetParent(GameObject* newParent) {
    assert(newParent != this && "an object cannot be its own parent");
    // Passing the current parent again moves the object to the end of its list.
    auto& oldList = parent_ ? parent_->children_ : engine_.roots_;
    oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
    parent_ = newParent;
    (parent_ ? parent_->children_ : engine_.roots_).push_back(this);
    // A surviving root keeps its mark only while it is a root.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name : name;
}

bool GameObject::PathEndsWith(std::string_view suffix) const {
    const GameObject* o = this;
    while (true) {
        // "panel/btnSound" compares "btnSound" with this object, then "panel" with its parent;
        // running out of parents first is a mismatch.
        const size_t slash = suffix.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? suffix : suffix.substr(slash + 1);
        if (!o || o->name != last) return false;
        if (slash == std::string_view::npos) return true;
        suffix = suffix.substr(0, slash);
        o = o->parent_;
    }
}

GameObject* GameObject::FindChild(const std::string& childName) const {
    for (GameObject* c : children_) {
        if (c->name == childName) return c;
        if (GameObject* d = c->FindChild(childName)) return d;
    }
    return nullptr;
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : engine_.roots_;
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

void GameObject::SetAsLastSibling() {
    auto& list = parent_ ? parent_->children_ : engine_.roots_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.push_back(this);
}

const glm::mat4& GameObject::WorldMatrix(uint64_t& stamp) const {
    static_assert(sizeof(Transform) == 10 * sizeof(float), "Transform is compared as plain bytes");
    // Outside a stretch both numbers can be 0, which must not count as checked.
    if (g_settled != 0 && world_.settled == g_settled) {
        stamp = world_.stamp;
        return world_.matrix;
    }
    uint64_t parentStamp = 0;
    const glm::mat4* parentMatrix = parent_ ? &parent_->WorldMatrix(parentStamp) : nullptr;
    // A root sees parentStamp 0, which no computed matrix carries, so moving between root and
    // child forces a recompute.
    if (world_.stamp == 0 || world_.parentStamp != parentStamp ||
        std::memcmp(&world_.local, &transform, sizeof(Transform)) != 0)
        ComputeWorld(parentMatrix, parentStamp);
    world_.settled = g_settled;
    stamp = world_.stamp;
    return world_.matrix;
}

// Apart from WorldMatrix, whose check of an unchanged chain is what runs nearly always.
[[gnu::noinline]] void GameObject::ComputeWorld(const glm::mat4* parentMatrix, uint64_t parentStamp) const {
    // One counter serves all objects. If a parent goes from stamp 7 to 12, a child that recorded 7
    // no longer matches, recomputes and takes a new stamp, which in turn invalidates its own
    // children.
    static uint64_t lastStamp = 0;
    const glm::mat4 m = transform.LocalMatrix();
    world_.matrix = parentMatrix ? *parentMatrix * m : m;
    world_.local = transform;
    world_.parentStamp = parentStamp;
    world_.stamp = ++lastStamp;
}

const glm::mat4& GameObject::WorldInverse() const {
    uint64_t stamp;
    const glm::mat4& m = WorldMatrix(stamp);
    if (world_.inverseStamp != stamp) {
        world_.inverse = glm::inverse(m);
        world_.inverseStamp = stamp;
    }
    return world_.inverse;
}

glm::mat4 GameObject::LocalToWorld() const {
    uint64_t stamp;
    return WorldMatrix(stamp);
}

glm::vec3 GameObject::WorldPosition() const {
    // The parent's matrix is enough: an object's own rotation and scale do not move its origin.
    if (!parent_) return transform.localPosition;
    uint64_t stamp;
    return glm::vec3(parent_->WorldMatrix(stamp) * glm::vec4(transform.localPosition, 1.0f));
}

void GameObject::SetWorldPosition(const glm::vec3& p) {
    if (!parent_) {
        transform.localPosition = p;
        return;
    }
    // With an unturned, unscaled parent at x = 2, a world x of 5 is stored as local x = 3.
    transform.localPosition = glm::vec3(parent_->WorldInverse() * glm::vec4(p, 1.0f));
}

void GameObject::RefreshRotation() const {
    // The same stamp means the same local transforms all the way up, so the same product.
    uint64_t stamp;
    WorldMatrix(stamp);
    if (world_.rotationStamp == stamp) return;
    const glm::quat identity{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat q = identity;
    bool unturned = true;
    for (const GameObject* o = this; o; o = o->parent_) {
        // For root R, middle M and this object L, q becomes L, then M*L, then R*M*L.
        q = o->transform.localRotation * q;
        // The comparison is exact, so (-1, 0, 0, 0) counts as turned although it is the same
        // rotation.
        unturned = unturned && o->transform.localRotation == identity;
    }
    world_.rotation = q;
    world_.unturned = unturned;
    world_.rotationStamp = stamp;
}

const glm::quat& GameObject::WorldRotation() const {
    RefreshRotation();
    return world_.rotation;
}

bool GameObject::UnturnedChain() const {
    RefreshRotation();
    return world_.unturned;
}

void GameObject::TransformChanged() const {
    if (g_settled == 0) return;
    // What lies below was checked against this object's old matrix: a new stretch checks all again.
    if (children_.empty())
        world_.settled = 0;
    else
        g_settled = ++g_lastSettled;
}

float GameObject::WorldAngleZ() const {
    float a = transform.LocalAngleZ();
    // The sum is not wrapped: 200 under a parent at 200 gives 400.
    return parent_ ? parent_->WorldAngleZ() + a : a;
}

glm::vec3 GameObject::WorldScale() const {
    // Multiplies axis by axis and ignores any rotation between the levels.
    return parent_ ? parent_->WorldScale() * transform.localScale : transform.localScale;
}

void GameObject::Attach(std::shared_ptr<Component> c) {
    c->object_ = this;
    components_.push_back(c);
    // Must come before the engine is told: a remembered null would hide the new component from
    // GetComponent in its own hooks.
    ForgetLookups();
    engine_.ComponentAttached(*c);
}

} // namespace qz
