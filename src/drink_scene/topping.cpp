#include "drink_scene/topping.h"

#include "drink_scene/IngameManager.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

void topping::OnTriggerBegin(qz::Collider& other) {
    if (!other.CompareTag(tagFinish) || drunk) return;
    drunk = true;
    if (auto* shape = gameObject().GetComponent<qz::Collider>())
        shape->contactMask &= uint16_t(~kFinishContact);
    if (IngameManager::ins) IngameManager::ins->countTotalTopping--;
}

qz::GameObject& topping::Instantiate(const qz::GameObject& templ, qz::GameObject& parent) {
    qz::Engine& engine = parent.engine();
    // Hooks run once the copy is whole, so the body enters the world with the template's settings.
    engine.BeginBuild();
    qz::GameObject& copy = engine.CreateObject(templ.name + "(Clone)", &parent);
    copy.tag = templ.tag;
    copy.transform = templ.transform;
    if (auto* from = templ.GetComponent<qz::SpriteRenderer>()) {
        auto& to = copy.AddComponent<qz::SpriteRenderer>();
        to.sprite = from->sprite;
        to.color = from->color;
        to.size = from->size;
        to.pixelsPerUnit = from->pixelsPerUnit;
        to.sortingOrder = from->sortingOrder;
        to.flipX = from->flipX;
        to.flipY = from->flipY;
    }
    if (auto* from = templ.GetComponent<qz::Rigidbody2D>()) {
        auto& to = copy.AddComponent<qz::Rigidbody2D>();
        to.bodyType = from->bodyType;
        to.gravityScale = from->gravityScale;
        to.mass = from->mass;
        to.linearDamping = from->linearDamping;
        to.angularDamping = from->angularDamping;
        to.fixedRotation = from->fixedRotation;
        to.sleepingAllowed = from->sleepingAllowed;
    }
    if (auto* from = templ.GetComponent<qz::CircleCollider2D>()) {
        auto& to = copy.AddComponent<qz::CircleCollider2D>();
        to.isTrigger = from->isTrigger;
        to.friction = from->friction;
        to.restitution = from->restitution;
        to.density = from->density;
        to.offset = from->offset;
        to.radius = from->radius;
        to.contactCategory = from->contactCategory;
        to.contactMask = from->contactMask;
    }
    if (templ.GetComponent<topping>()) copy.AddComponent<topping>();
    engine.EndBuild();
    return copy;
}
