#include "platform/physics/Rigidbody2D.h"

#include <cassert>

#include <box2d/box2d.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"

namespace qz {

void Rigidbody2D::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::For(engine()))
        world->AddBody(*this);
    else
        Log::Warning("body of \"{}\" has no physics world; it stays where it is", gameObject().name);
}

void Rigidbody2D::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::For(engine())) world->RemoveBody(*this);
}

void Rigidbody2D::OnDestroy() {
    OnDisable();
}

glm::vec2 Rigidbody2D::velocity() const {
    if (!body_) return savedVelocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(glm::vec2 v) {
    savedVelocity_ = v;
    if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    return glm::degrees(body_ ? body_->GetAngularVelocity() : savedAngularVelocity_);
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    savedAngularVelocity_ = glm::radians(degreesPerSecond);
    if (body_) body_->SetAngularVelocity(savedAngularVelocity_);
}

void Rigidbody2D::AddForce(glm::vec2 force, ForceMode2D mode) {
    if (!body_) {
        Log::Warning("force on \"{}\" ignored: its body is not in the world", gameObject().name);
        return;
    }
    if (mode == ForceMode2D::Force)
        body_->ApplyForceToCenter({force.x, force.y}, true);
    else
        body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
}

void Rigidbody2D::MovePosition(glm::vec2 target) {
    if (bodyType == BodyKind::Kinematic) {
        moveTarget_ = target;
        return;
    }
    assert(false && "MovePosition is for kinematic bodies; set the transform to move another kind");
    PlaceInPlane(gameObject(), target, std::nullopt);
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (bodyType == BodyKind::Kinematic) {
        rotateTarget_ = glm::radians(degrees);
        return;
    }
    assert(false && "MoveRotation is for kinematic bodies; set the transform to turn another kind");
    PlaceInPlane(gameObject(), FrameOf(gameObject()).position, glm::radians(degrees));
}

glm::vec2 Rigidbody2D::position() const {
    if (!body_) {
        const glm::vec3 p = gameObject().WorldPosition();
        return {p.x, p.y};
    }
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return glm::degrees(body_ ? body_->GetAngle() : FrameOf(gameObject()).angle);
}

float Rigidbody2D::Mass() const {
    return body_ ? body_->GetMass() : 0.0f;
}

bool Rigidbody2D::IsAwake() const {
    return body_ && body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

} // namespace qz
