#pragma once
// A body in the 2D world for its scene object and the colliders on it and its children.
//
// Static and kinematic bodies follow their object: when game code moves or turns the object (or a
// parent), the body is put there before the next step. A dynamic body drives its object: after
// each step the object's world position (x, y; z is kept) and its turn about z are set from the
// body. A dynamic body whose object game code moves is put there as well (a teleport).
//
// While the object is inactive or the component disabled, the body is out of the world; it keeps
// its velocity for when it comes back.

#include <optional>

#include <glm/glm.hpp>

#include "platform/physics/Frame2D.h"
#include "platform/runtime/Component.h"

class b2Body;

namespace qz {

class PhysicsWorld;

enum class BodyKind {
    Static,    // never moves by itself
    Kinematic, // moves by its velocity or MovePosition; pushes dynamic bodies, nothing pushes it
    Dynamic,   // moved by gravity, forces and contacts
};

enum class ForceMode2D {
    Force,   // newtons, applied over the next step
    Impulse, // newton-seconds, a change of momentum at once
};

// A body's settings, taken up by the body at the next step. A prefab copy copies these and not
// the body itself.
struct Rigidbody2DSettings {
    BodyKind bodyType = BodyKind::Dynamic;
    float gravityScale = 1.0f;    // times the world gravity
    float mass = 0.0f;            // kg; 0 takes the mass from the colliders' density and area
    float linearDamping = 0.0f;   // 1/s
    float angularDamping = 0.05f; // 1/s
    bool fixedRotation = false;   // contacts do not turn it
    bool sleepingAllowed = true;  // it may fall asleep after resting 0.5 s
};

class Rigidbody2D : public Component, public Rigidbody2DSettings {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& other) : Component(other), Rigidbody2DSettings(other) {}

    // --- Hooks
    void OnEnable() override;  // the body enters the world
    void OnDisable() override; // it leaves it
    void OnDestroy() override;

    // --- Motion (world units, degrees counter-clockwise)
    glm::vec2 velocity() const; // units/s
    void SetVelocity(glm::vec2 v);
    float angularVelocity() const; // degrees/s
    void SetAngularVelocity(float degreesPerSecond);
    // At the centre of mass; wakes the body. Ignored with a log line while the body is out of the
    // world.
    void AddForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);
    // Kinematic: the body travels to `position` during the next step, pushing dynamic bodies on
    // its way, and is there after it. On another kind it is put there at once.
    void MovePosition(glm::vec2 position);
    void MoveRotation(float degrees);
    glm::vec2 position() const; // the body's world position after the last step
    float rotation() const;     // degrees
    float Mass() const;         // kg, as the world computed it
    bool IsAwake() const;
    void WakeUp();
    bool inWorld() const { return body_ != nullptr; }

private:
    friend class PhysicsWorld;
    // The settings the body was last given; a difference is applied before the next step.
    struct Applied {
        BodyKind bodyType = BodyKind::Dynamic;
        float gravityScale = 1, mass = 0, linearDamping = 0, angularDamping = 0;
        bool fixedRotation = false, sleepingAllowed = true;
        bool operator==(const Applied&) const = default;
    };
    Applied Wanted() const {
        return {bodyType, gravityScale, mass, linearDamping, angularDamping, fixedRotation, sleepingAllowed};
    }

    b2Body* body_ = nullptr;
    Applied applied_;
    Frame2D pose_;  // the object's frame the body was last placed at (position, angle)
    Frame2D frame_; // the object's frame taken before this step
    FrameMemo frameMemo_;
    glm::vec2 stepStartPosition_{0.0f};
    float stepStartAngle_ = 0.0f;
    bool massDirty_ = true;
    // Motion kept while out of the world.
    glm::vec2 savedVelocity_{0.0f};
    float savedAngularVelocity_ = 0.0f; // rad/s
    std::optional<glm::vec2> moveTarget_;
    std::optional<float> rotateTarget_; // radians
    glm::vec2 velocityBeforeMove_{0.0f};
    float angularVelocityBeforeMove_ = 0.0f;
};

} // namespace qz
