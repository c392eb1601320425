/*
 * Ties a collider's enabled time to its place in the physics world, joining on enable and leaving
 * on disable or destroy.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"

namespace qz {

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::For(engine()))
        world->AddCollider(*this);
    else
        Log::Warning("collider on \"{}\" has no physics world; it takes no part in contacts",
                     gameObject().name);
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::For(engine())) world->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    // RemoveCollider must accept a collider that has already left, should OnDisable have run
    // before.
    OnDisable();
}

bool Collider::CompareTag(const std::string& tag) const {
    return gameObject().tag == tag;
}

} // namespace qz
