#pragma once
// The 2D world over Box2D: one per engine, registered with it (Engine::AddSystem, SystemOrder::Physics) by
// whoever makes it. One world unit is one Box2D metre; the game's screen is 10 units tall.
//
// Each fixed step (StepWorld):
//   1. bodies and colliders take up what game code changed: settings, shapes, scale, and the
//      placement of static and kinematic objects (and of any object game code moved);
//   2. one Box2D step;
//   3. dynamic (and moving kinematic) bodies write their pose back to their objects;
//   4. trigger contacts that began or ended in the step are handed to the components of both
//      objects. Box2D's callbacks only fill a list; no game code runs inside them.
//
// Trigger contacts. A pair of colliders of which at least one is a trigger begins when their
// shapes start to overlap and ends when they stop. Box2D reports pairs that have a dynamic body;
// pairs of a kinematic body with a static or kinematic one are found here after the step, so a
// kinematic trigger moved by game code meets static walls (give a moving trigger a kinematic
// Rigidbody2D: two static colliders never meet). Box2D tests a pair with a dynamic body as its
// step begins, so that pair is reported in the step after the shapes meet or part. A
// collider that leaves the world (its object destroyed or deactivated, the component disabled)
// ends its contacts silently: neither side gets OnTriggerEnd, and if it comes back, overlaps
// begin anew. A contact whose collider is only rebuilt (a new size, a new body kind) goes on
// without a new begin.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/runtime/Engine.h"

class b2Body;
class b2Fixture;
class b2World;

namespace qz {

class Collider;
class Rigidbody2D;

class PhysicsWorld : public FrameSystem {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    // The furthest a body can move in one step, world units: Box2D moves it at most 2 units
    // (b2_maxTranslation) and then corrects overlaps by at most 0.2 an iteration. The world runs
    // without continuous collision, so a wall holds a body when half the wall's thickness plus the
    // body's radius is more than this: its centre never gets past the wall's middle, and the
    // nearest face it is pushed out of is the one it came through.
    static constexpr float kMaxStepTravel = 2.0f + 0.2f * kPositionIterations;

    // Takes in the bodies and colliders already live in `engine`.
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of `engine`, or null when it has none.
    static PhysicsWorld* For(const Engine& engine);

    // World units/s², default (0, -9.81). A change wakes every dynamic body, so bodies that came
    // to rest move again as soon as gravity turns.
    glm::vec2 gravity() const;
    void SetGravity(glm::vec2 gravity);

    void StepWorld(float dt) override;

    // A hash of every body's position, angle, velocities and sleep state: equal after the same
    // steps from the same start.
    uint64_t StateHash() const { return StateHash(*world_); }
    // The same for any Box2D world, such as a bare one built to compare with.
    static uint64_t StateHash(const b2World& world);
    int BodyCount() const;
    // Trigger pairs that have begun and not ended.
    int TouchingTriggerPairs() const { return int(touching_.size()); }
    // For debug drawing and tools; bodies made directly here are not tied to scene objects.
    b2World& box2d() { return *world_; }

private:
    friend class Collider;
    friend class Rigidbody2D;
    class ContactListener;
    using PairKey = std::pair<uint64_t, uint64_t>; // serials, lower first
    struct Touching {
        Collider* a;
        Collider* b;
        bool recheck; // Box2D does not watch this pair: test the overlap after each step
    };
    struct RawContact {
        Collider* a;
        Collider* b;
        bool begin;
    };
    struct Delivery {
        Ref<Collider> a;
        Ref<Collider> b;
        uint64_t serialA, serialB;
        bool begin;
    };

    // --- Membership (components call these from their hooks)
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);

    // --- Step phases
    void SyncBeforeStep(float dt);
    void SyncBody(Rigidbody2D& rb, float dt);
    void ApplySettings(Rigidbody2D& rb);
    void SyncCollider(Collider& c);
    void TakeUpCollider(Collider& c);
    bool SameAsLastSync(const Collider& c) const;
    void ApplyMass(Rigidbody2D& rb);
    void WriteBackAfterStep();
    void CollectTriggerEvents();
    void DeliverTriggerEvents();

    // --- Helpers
    Rigidbody2D* FindAttachedBody(const Collider& c) const;
    void DetachFixture(Collider& c);
    void DetachCollidersOf(Rigidbody2D& rb);
    void MarkRecheck(const Collider& c);
    void WakeAround(b2Body* body, bool solidOnly);
    static bool Overlapping(const Collider& a, const Collider& b);
    static bool HasDynamicBody(const Collider& a, const Collider& b);
    static PairKey KeyOf(const Collider& a, const Collider& b);

    Engine& engine_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactListener> listener_;
    std::vector<Rigidbody2D*> bodies_; // in the order they joined
    std::vector<Collider*> colliders_; // in the order they joined
    uint64_t nextSerial_ = 1;
    bool stepping_ = false;       // inside b2World::Step
    bool syncing_ = false;        // bodies' frames of this step are taken
    std::vector<RawContact> raw_; // filled by the listener during the step
    // Counts what this world did to bodies and shapes (made, removed, rebuilt, put somewhere) and
    // kinematic bodies moving; the static and kinematic trigger pairs are looked for when it moved.
    uint64_t layoutVersion_ = 1;
    // Counts bodies joining and leaving: until it changes, a collider with no body on its object or
    // above still has none.
    uint64_t bodiesVersion_ = 1;
    uint64_t layoutChecked_ = 0;
    // The engine's destructionsQueued() when the world last looked for members marked destroyed:
    // the others leave through their OnDisable at once.
    uint64_t destructionsChecked_ = 0;
    bool movingRechecks_ = false;      // a pair to test again may have a dynamic body
    bool bodiesShareAnObject_ = false; // two Rigidbody2D in the world on one object, ever
    std::map<PairKey, Touching> touching_;
    std::vector<Delivery> deliveries_;
};

} // namespace qz
