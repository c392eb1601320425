#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include <box2d/box2d.h>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"

namespace qz {
namespace {

PhysicsWorld* g_world = nullptr;
const Engine* g_worldEngine = nullptr;

// Shapes that differ by less than this (relative, or absolute below 1) are not rebuilt: the pose
// of a child under a moving parent carries float rounding from step to step.
constexpr float kShapeTolerance = 1e-5f;

b2BodyType ToBox2D(BodyKind kind) {
    switch (kind) {
    case BodyKind::Static:
        return b2_staticBody;
    case BodyKind::Kinematic:
        return b2_kinematicBody;
    case BodyKind::Dynamic:
        return b2_dynamicBody;
    }
    return b2_staticBody;
}

bool Near(float a, float b) {
    // Equal is the usual case: the same shape taken again each step.
    return a == b || std::abs(a - b) <= kShapeTolerance * std::max({1.0f, std::abs(a), std::abs(b)});
}

bool Near(glm::vec2 a, glm::vec2 b) {
    return Near(a.x, b.x) && Near(a.y, b.y);
}

bool SameBits(glm::vec2 a, glm::vec2 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && Near(a.center, b.center) && Near(a.halfSize, b.halfSize) &&
           Near(a.angle, b.angle) && Near(a.radius, b.radius);
}

b2Filter FilterOf(const Collider& c) {
    b2Filter filter;
    filter.categoryBits = c.contactCategory;
    filter.maskBits = c.contactMask;
    return filter;
}

// The pair passes both colliders' filters.
bool Meet(const b2Fixture* a, const b2Fixture* b) {
    const b2Filter& fa = a->GetFilterData();
    const b2Filter& fb = b->GetFilterData();
    return (fa.maskBits & fb.categoryBits) != 0 && (fb.maskBits & fa.categoryBits) != 0;
}

Collider* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

// Fixtures whose fat bounds touch a box, in the tree's order.
class FixtureQuery : public b2QueryCallback {
public:
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* fixture) override {
        found.push_back(fixture);
        return true;
    }
};

void Notify(GameObject& object, Collider& other, bool begin) {
    // A copy: a hook may add components to its object.
    const std::vector<std::shared_ptr<Component>> components = object.components();
    for (const auto& c : components) {
        if (!c->ActiveAndEnabled()) continue;
        if (begin)
            c->OnTriggerBegin(other);
        else
            c->OnTriggerEnd(other);
    }
}

void HashBytes(uint64_t& h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

void HashFloat(uint64_t& h, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    HashBytes(h, &bits, sizeof bits);
}

} // namespace

// Box2D calls this inside the step; it only writes down trigger contacts for after the step.
class PhysicsWorld::ContactListener : public b2ContactListener {
public:
    explicit ContactListener(PhysicsWorld& world) : world_(world) {}
    void BeginContact(b2Contact* contact) override { Record(contact, true); }
    void EndContact(b2Contact* contact) override { Record(contact, false); }

private:
    void Record(b2Contact* contact, bool begin) {
        // Ends outside the step come from fixtures and bodies this world rebuilds or removes;
        // those pairs are settled after the next step.
        if (!world_.stepping_) return;
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        if (!a->IsSensor() && !b->IsSensor()) return;
        if (!ColliderOf(a) || !ColliderOf(b)) return; // a fixture made directly through box2d()
        world_.raw_.push_back({ColliderOf(a), ColliderOf(b), begin});
    }
    PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      listener_(std::make_unique<ContactListener>(*this)) {
    assert(!g_world && "only one PhysicsWorld may exist at a time");
    g_world = this;
    g_worldEngine = &engine;
    world_->SetContactListener(listener_.get());
    // No time-of-impact pass: it checks every body against every static wall each step and walks
    // the contact list once per impact, which in a crowded world costs more than the rest of the
    // step. A body moves at most b2_maxTranslation (2 units) a step, so a wall holds a body whose
    // centre cannot pass the wall's middle in one step (see kMaxStepTravel).
    world_->SetContinuousPhysics(false);
    // Bodies first, so colliders join them rather than standing alone.
    const std::vector<GameObject*> objects = engine.AllObjects();
    for (GameObject* o : objects)
        for (const auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && rb->ActiveAndEnabled()) AddBody(*rb);
    for (GameObject* o : objects)
        for (const auto& c : o->components())
            if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->ActiveAndEnabled())
                AddCollider(*col);
}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : colliders_) {
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->attached_ = nullptr;
        c->serial_ = 0;
    }
    for (Rigidbody2D* rb : bodies_) {
        rb->savedVelocity_ = rb->velocity();
        rb->savedAngularVelocity_ = rb->body_->GetAngularVelocity();
        rb->body_ = nullptr;
    }
    world_->SetContactListener(nullptr);
    world_.reset();
    if (g_world == this) {
        g_world = nullptr;
        g_worldEngine = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::For(const Engine& engine) {
    return g_worldEngine == &engine ? g_world : nullptr;
}

glm::vec2 PhysicsWorld::gravity() const {
    const b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(glm::vec2 g) {
    if (g == gravity()) return;
    world_->SetGravity({g.x, g.y});
    // Box2D leaves resting bodies asleep under a new gravity.
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

int PhysicsWorld::BodyCount() const {
    return world_->GetBodyCount();
}

uint64_t PhysicsWorld::StateHash(const b2World& world) {
    uint64_t h = 14695981039346656037ull;
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        const int type = int(b->GetType());
        HashBytes(h, &type, sizeof type);
        HashFloat(h, b->GetPosition().x);
        HashFloat(h, b->GetPosition().y);
        HashFloat(h, b->GetAngle());
        HashFloat(h, b->GetLinearVelocity().x);
        HashFloat(h, b->GetLinearVelocity().y);
        HashFloat(h, b->GetAngularVelocity());
        const bool awake = b->IsAwake();
        HashBytes(h, &awake, sizeof awake);
    }
    return h;
}

// --- Membership

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    if (rb.body_) return;
    const Frame2D f = FrameOf(rb.gameObject());
    b2BodyDef def;
    def.type = ToBox2D(rb.bodyType);
    def.position = {f.position.x, f.position.y};
    def.angle = f.angle;
    def.linearVelocity = {rb.savedVelocity_.x, rb.savedVelocity_.y};
    def.angularVelocity = rb.savedAngularVelocity_;
    def.gravityScale = rb.gravityScale;
    def.linearDamping = rb.linearDamping;
    def.angularDamping = rb.angularDamping;
    def.fixedRotation = rb.fixedRotation;
    def.allowSleep = rb.sleepingAllowed;
    rb.body_ = world_->CreateBody(&def);
    ++layoutVersion_;
    ++bodiesVersion_;
    for (const auto& c : rb.gameObject().components())
        if (auto* other = dynamic_cast<Rigidbody2D*>(c.get()); other && other != &rb && other->body_)
            bodiesShareAnObject_ = true;
    rb.applied_ = rb.Wanted();
    rb.pose_ = f;
    rb.frame_ = f;
    bodies_.push_back(&rb);
    // Colliders of the object and its children join the new body now, so its mass is right before
    // the first step.
    std::vector<GameObject*> stack{&rb.gameObject()};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->components())
            if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->inWorld()) SyncCollider(*col);
        for (GameObject* child : o->children())
            stack.push_back(child);
    }
    ApplyMass(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    rb.savedVelocity_ = rb.velocity();
    rb.savedAngularVelocity_ = rb.body_->GetAngularVelocity();
    rb.moveTarget_.reset();
    rb.rotateTarget_.reset();
    // Colliders still in the world join another body (or stand alone) at the next step.
    DetachCollidersOf(rb);
    world_->DestroyBody(rb.body_);
    ++layoutVersion_;
    ++bodiesVersion_;
    rb.body_ = nullptr;
    std::erase(bodies_, &rb);
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.serial_) return;
    c.serial_ = nextSerial_++;
    colliders_.push_back(&c);
    SyncCollider(c);
    if (c.attached_ && c.attached_->massDirty_) ApplyMass(*c.attached_);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (!c.serial_) return;
    // Its contacts end silently.
    std::erase_if(touching_, [&](const auto& entry) {
        return entry.first.first == c.serial_ || entry.first.second == c.serial_;
    });
    std::erase_if(raw_, [&](const RawContact& r) { return r.a == &c || r.b == &c; });
    if (c.fixture_) c.fixture_->GetBody()->DestroyFixture(c.fixture_);
    c.fixture_ = nullptr;
    if (c.ownBody_) world_->DestroyBody(c.ownBody_);
    ++layoutVersion_;
    c.ownBody_ = nullptr;
    if (c.attached_) c.attached_->massDirty_ = true;
    c.attached_ = nullptr;
    c.serial_ = 0;
    std::erase(colliders_, &c);
}

// --- The step

void PhysicsWorld::StepWorld(float dt) {
    if (dt <= 0.0f) return;
    SyncBeforeStep(dt);
    stepping_ = true;
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    stepping_ = false;
    WriteBackAfterStep();
    CollectTriggerEvents();
    DeliverTriggerEvents();
}

void PhysicsWorld::SyncBeforeStep(float dt) {
    // Nothing here moves an object: each parent's matrix is checked once for all its children.
    SettledTransforms settled;
    // Components queued for destruction leave now, not at the end of the frame. Only a Destroy
    // marks a member without its OnDisable, so the lists are looked through after one.
    if (engine_.destructionsQueued() != destructionsChecked_) {
        destructionsChecked_ = engine_.destructionsQueued();
        std::vector<Collider*> leavingColliders;
        for (Collider* c : colliders_)
            if (!c->ActiveAndEnabled()) leavingColliders.push_back(c);
        for (Collider* c : leavingColliders)
            RemoveCollider(*c);
        std::vector<Rigidbody2D*> leavingBodies;
        for (Rigidbody2D* rb : bodies_)
            if (!rb->ActiveAndEnabled()) leavingBodies.push_back(rb);
        for (Rigidbody2D* rb : leavingBodies)
            RemoveBody(*rb);
    }

    for (Rigidbody2D* rb : bodies_)
        SyncBody(*rb, dt);
    syncing_ = true;
    for (Collider* c : colliders_)
        SyncCollider(*c);
    syncing_ = false;
    for (Rigidbody2D* rb : bodies_) {
        if (rb->massDirty_) ApplyMass(*rb);
        rb->stepStartPosition_ = {rb->body_->GetPosition().x, rb->body_->GetPosition().y};
        rb->stepStartAngle_ = rb->body_->GetAngle();
    }
}

void PhysicsWorld::SyncBody(Rigidbody2D& rb, float dt) {
    if (rb.Wanted() != rb.applied_) ApplySettings(rb);
    b2Body* body = rb.body_;
    const Frame2D f = FrameOf(rb.gameObject(), rb.frameMemo_);
    rb.frame_ = f;
    if (f.position != rb.pose_.position || f.angle != rb.pose_.angle) {
        // Game code moved the object (or a parent): the body goes there.
        body->SetTransform({f.position.x, f.position.y}, f.angle);
        ++layoutVersion_;
        if (body->GetType() != b2_staticBody) body->SetAwake(true);
        if (body->GetType() != b2_dynamicBody) WakeAround(body, body->GetType() == b2_kinematicBody);
    }
    rb.pose_ = f;
    if (body->GetType() == b2_kinematicBody && (rb.moveTarget_ || rb.rotateTarget_)) {
        // A velocity that arrives in this step, so the move pushes what lies in its way.
        rb.velocityBeforeMove_ = {body->GetLinearVelocity().x, body->GetLinearVelocity().y};
        rb.angularVelocityBeforeMove_ = body->GetAngularVelocity();
        if (rb.moveTarget_) {
            const glm::vec2 v = (*rb.moveTarget_ - f.position) / dt;
            body->SetLinearVelocity({v.x, v.y});
        }
        if (rb.rotateTarget_) body->SetAngularVelocity((*rb.rotateTarget_ - body->GetAngle()) / dt);
        body->SetAwake(true);
    }
}

void PhysicsWorld::ApplySettings(Rigidbody2D& rb) {
    const Rigidbody2D::Applied want = rb.Wanted();
    Rigidbody2D::Applied& had = rb.applied_;
    b2Body* body = rb.body_;
    if (want.bodyType != had.bodyType) {
        // Box2D drops the body's contacts on a change of kind; trigger pairs are checked again.
        for (Collider* c : colliders_)
            if (c->attached_ == &rb) MarkRecheck(*c);
        body->SetType(ToBox2D(want.bodyType));
        ++layoutVersion_;
        rb.moveTarget_.reset();
        rb.rotateTarget_.reset();
        rb.massDirty_ = true;
    }
    if (want.gravityScale != had.gravityScale) body->SetGravityScale(want.gravityScale);
    if (want.linearDamping != had.linearDamping) body->SetLinearDamping(want.linearDamping);
    if (want.angularDamping != had.angularDamping) body->SetAngularDamping(want.angularDamping);
    if (want.fixedRotation != had.fixedRotation) {
        body->SetFixedRotation(want.fixedRotation);
        rb.massDirty_ = true;
    }
    if (want.sleepingAllowed != had.sleepingAllowed) body->SetSleepingAllowed(want.sleepingAllowed);
    if (want.mass != had.mass) rb.massDirty_ = true;
    had = want;
}

Rigidbody2D* PhysicsWorld::FindAttachedBody(const Collider& c) const {
    for (const GameObject* o = &c.gameObject(); o; o = o->parent())
        if (Rigidbody2D* rb = o->GetComponent<Rigidbody2D>(); rb && rb->body_) return rb;
    return nullptr;
}

void PhysicsWorld::SyncCollider(Collider& c) {
    if (syncing_ && SameAsLastSync(c)) return;
    TakeUpCollider(c);
    Collider::Synced& s = c.synced_;
    s.standalone = syncing_ && c.fixture_ && !c.attached_ && c.ownBody_;
    s.valid = s.standalone ||
              (syncing_ && c.fixture_ && c.attached_ && &c.attached_->gameObject() == &c.gameObject());
    if (!s.valid) return;
    // TakeUpCollider has just read the standalone collider's frame through its memo.
    s.scale = s.standalone ? c.frameMemo_.frame.scale : c.attached_->frame_.scale;
    s.offset = c.offset;
    s.size = c.SizeSetting();
    s.stamp = c.frameMemo_.stamp;
    s.bodiesVersion = bodiesVersion_;
}

bool PhysicsWorld::SameAsLastSync(const Collider& c) const {
    const Collider::Synced& s = c.synced_;
    const Collider::Built& built = c.built_;
    if (!s.valid || !c.fixture_ || !SameBits(s.offset, c.offset) || !SameBits(s.size, c.SizeSetting()) ||
        built.isTrigger != c.isTrigger || built.friction != c.friction ||
        built.restitution != c.restitution || built.density != c.density ||
        built.category != c.contactCategory || built.mask != c.contactMask)
        return false;
    if (s.standalone) {
        // No body has joined or left, so none is on its object or above; an unchanged world
        // matrix stamp means the same parents and the same pose, so its own body stays put.
        if (c.attached_ || !c.ownBody_ || built.body != c.ownBody_ || s.bodiesVersion != bodiesVersion_)
            return false;
        uint64_t stamp;
        c.gameObject().WorldMatrix(stamp);
        return stamp == s.stamp;
    }
    // No body has joined or left, so its object's first Rigidbody2D is still its body, in the
    // world (one destroyed has left before this), and FindAttachedBody would give that body again;
    // the shape comes from the object's scale and the collider's settings.
    const Rigidbody2D* rb = c.attached_;
    return rb && s.bodiesVersion == bodiesVersion_ && built.body == rb->body_ &&
           SameBits(s.scale, rb->frame_.scale);
}

void PhysicsWorld::TakeUpCollider(Collider& c) {
    GameObject& object = c.gameObject();
    Rigidbody2D* rb = FindAttachedBody(c);
    Frame2D placement;
    if (rb && &rb->gameObject() == &object) {
        placement.scale = syncing_ ? rb->frame_.scale : FrameOf(object, c.frameMemo_).scale;
    } else if (rb) {
        const Frame2D bodyFrame = syncing_ ? rb->frame_ : FrameOf(rb->gameObject(), rb->frameMemo_);
        placement = RelativeFrame(bodyFrame, FrameOf(object, c.frameMemo_));
    } else {
        const Frame2D f = FrameOf(object, c.frameMemo_);
        placement.scale = f.scale;
        if (!c.ownBody_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = {f.position.x, f.position.y};
            def.angle = f.angle;
            c.ownBody_ = world_->CreateBody(&def);
            ++layoutVersion_;
        } else if (f.position != c.ownBodyPose_.position || f.angle != c.ownBodyPose_.angle) {
            c.ownBody_->SetTransform({f.position.x, f.position.y}, f.angle);
            ++layoutVersion_;
            WakeAround(c.ownBody_, false);
        }
        c.ownBodyPose_ = f;
    }

    if (rb && c.ownBody_) {
        // It joins a body that appeared on its object or a parent.
        DetachFixture(c);
        world_->DestroyBody(c.ownBody_);
        ++layoutVersion_;
        c.ownBody_ = nullptr;
    }
    if (c.attached_ != rb) {
        DetachFixture(c);
        if (c.attached_) c.attached_->massDirty_ = true;
        c.attached_ = rb;
    }
    b2Body* body = rb ? rb->body_ : c.ownBody_;

    ColliderShape shape = c.ShapeInBody(placement);
    // Box2D cannot collide a shape thinner than its slop.
    shape.halfSize = glm::max(shape.halfSize, glm::vec2(b2_linearSlop));
    shape.radius = std::max(shape.radius, float(b2_linearSlop));
    const Collider::Built& built = c.built_;
    if (c.fixture_ && built.body == body && SameShape(built.shape, shape) && built.isTrigger == c.isTrigger &&
        built.friction == c.friction && built.restitution == c.restitution && built.density == c.density) {
        if (built.category != c.contactCategory || built.mask != c.contactMask) {
            // Box2D ends the pairs that no longer meet in the next step.
            c.fixture_->SetFilterData(FilterOf(c));
            MarkRecheck(c);
            ++layoutVersion_;
            c.built_.category = c.contactCategory;
            c.built_.mask = c.contactMask;
        }
        return;
    }

    DetachFixture(c);
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (shape.kind == ColliderShape::Kind::Box) {
        box.SetAsBox(shape.halfSize.x, shape.halfSize.y, {shape.center.x, shape.center.y}, shape.angle);
        def.shape = &box;
    } else {
        circle.m_p = {shape.center.x, shape.center.y};
        circle.m_radius = shape.radius;
        def.shape = &circle;
    }
    def.isSensor = c.isTrigger;
    def.friction = c.friction;
    def.restitution = c.restitution;
    def.density = c.density;
    def.filter = FilterOf(c);
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.fixture_ = body->CreateFixture(&def);
    ++layoutVersion_;
    c.built_ = {shape,         body,      c.isTrigger,       c.friction,
                c.restitution, c.density, c.contactCategory, c.contactMask};
    if (rb) rb->massDirty_ = true;
    // A new shape on a body that does not move by itself meets resting bodies too.
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
    if (body->GetType() != b2_dynamicBody) WakeAround(body, body->GetType() == b2_kinematicBody);
}

void PhysicsWorld::ApplyMass(Rigidbody2D& rb) {
    rb.massDirty_ = false;
    b2Body* body = rb.body_;
    if (body->GetType() != b2_dynamicBody) return;
    body->ResetMassData();
    if (rb.mass <= 0.0f) return;
    b2MassData md;
    body->GetMassData(&md);
    // Keep the shape's spread of mass, scaled to the mass asked for.
    if (md.mass > 0.0f) {
        md.I *= rb.mass / md.mass;
    } else {
        md.center.SetZero();
        md.I = 0.0f;
    }
    md.mass = rb.mass;
    body->SetMassData(&md);
}

void PhysicsWorld::WriteBackAfterStep() {
    // Placing an object reports itself (PlaceInPlane), so the parents are checked once here too.
    SettledTransforms settled;
    // Until an object with children (or one with two bodies) is placed, every body's object is
    // where the sync before the step found it, so its frame from then stands.
    bool placedAParent = bodiesShareAnObject_;
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        if (body->GetType() == b2_staticBody) continue;
        if (body->GetType() == b2_kinematicBody && (rb->moveTarget_ || rb->rotateTarget_)) {
            // Arrive exactly, then go on with the velocity game code gave the body.
            const b2Vec2 p =
                rb->moveTarget_ ? b2Vec2(rb->moveTarget_->x, rb->moveTarget_->y) : body->GetPosition();
            body->SetTransform(p, rb->rotateTarget_ ? *rb->rotateTarget_ : body->GetAngle());
            ++layoutVersion_;
            body->SetLinearVelocity({rb->velocityBeforeMove_.x, rb->velocityBeforeMove_.y});
            body->SetAngularVelocity(rb->angularVelocityBeforeMove_);
            rb->moveTarget_.reset();
            rb->rotateTarget_.reset();
        }
        const glm::vec2 p{body->GetPosition().x, body->GetPosition().y};
        const float angle = body->GetAngle();
        if (p == rb->stepStartPosition_ && angle == rb->stepStartAngle_) continue;
        if (body->GetType() == b2_kinematicBody) ++layoutVersion_; // moved by its velocity
        GameObject& object = rb->gameObject();
        PlaceInPlane(object, placedAParent ? FrameOf(object, rb->frameMemo_) : rb->frame_, p,
                     angle != rb->stepStartAngle_ ? std::optional<float>(angle) : std::nullopt);
        rb->pose_ = FrameOf(object, rb->frameMemo_);
        if (!object.children().empty()) placedAParent = true;
    }
}

// --- Trigger contacts

PhysicsWorld::PairKey PhysicsWorld::KeyOf(const Collider& a, const Collider& b) {
    return {std::min(a.serial_, b.serial_), std::max(a.serial_, b.serial_)};
}

bool PhysicsWorld::Overlapping(const Collider& a, const Collider& b) {
    const b2Fixture* fa = a.fixture_;
    const b2Fixture* fb = b.fixture_;
    if (!fa || !fb) return false;
    if (!fa->IsSensor() && !fb->IsSensor()) return false;
    if (!Meet(fa, fb)) return false;
    const b2Body* ba = fa->GetBody();
    const b2Body* bb = fb->GetBody();
    if (ba == bb || (ba->GetType() == b2_staticBody && bb->GetType() == b2_staticBody)) return false;
    return b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, ba->GetTransform(), bb->GetTransform());
}

void PhysicsWorld::MarkRecheck(const Collider& c) {
    for (auto& [key, pair] : touching_)
        if (key.first == c.serial_ || key.second == c.serial_) pair.recheck = true;
    movingRechecks_ = true; // may be a pair with a dynamic body
}

bool PhysicsWorld::HasDynamicBody(const Collider& a, const Collider& b) {
    auto dynamic = [](const Collider& c) {
        return c.fixture_ && c.fixture_->GetBody()->GetType() == b2_dynamicBody;
    };
    return dynamic(a) || dynamic(b);
}

void PhysicsWorld::DetachFixture(Collider& c) {
    if (!c.fixture_) return;
    MarkRecheck(c);
    c.fixture_->GetBody()->DestroyFixture(c.fixture_);
    ++layoutVersion_;
    c.fixture_ = nullptr;
}

void PhysicsWorld::DetachCollidersOf(Rigidbody2D& rb) {
    for (Collider* c : colliders_) {
        if (c->attached_ != &rb) continue;
        DetachFixture(*c);
        c->attached_ = nullptr;
    }
}

void PhysicsWorld::WakeAround(b2Body* body, bool solidOnly) {
    FixtureQuery query;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (!solidOnly || !f->IsSensor()) world_->QueryAABB(&query, f->GetAABB(0));
    for (b2Fixture* f : query.found)
        if (f->GetBody() != body && f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
}

void PhysicsWorld::CollectTriggerEvents() {
    auto queue = [&](Collider* a, Collider* b, bool begin) {
        deliveries_.push_back(
            {a->SelfRef<Collider>(), b->SelfRef<Collider>(), a->serial_, b->serial_, begin});
    };
    auto lowerFirst = [](Collider* a, Collider* b) {
        return a->serial_ < b->serial_ ? std::pair(a, b) : std::pair(b, a);
    };

    // 1. What Box2D saw in the step.
    for (const RawContact& r : raw_) {
        const PairKey key = KeyOf(*r.a, *r.b);
        auto it = touching_.find(key);
        if (r.begin) {
            if (it != touching_.end()) {
                it->second.recheck = false; // a rebuilt pair that still overlaps goes on
                continue;
            }
            auto [a, b] = lowerFirst(r.a, r.b);
            touching_.emplace(key, Touching{a, b, false});
            queue(a, b, true);
        } else if (it != touching_.end()) {
            queue(it->second.a, it->second.b, false);
            touching_.erase(it);
        }
    }
    raw_.clear();

    // 2. Pairs Box2D never makes: a kinematic body with a static or kinematic one. Their overlaps
    // change only when such bodies move or shapes come and go.
    const bool layoutChanged = layoutVersion_ != layoutChecked_;
    layoutChecked_ = layoutVersion_;
    if (layoutChanged) {
        for (Rigidbody2D* rb : bodies_) {
            b2Body* body = rb->body_;
            if (body->GetType() != b2_kinematicBody) continue;
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
                FixtureQuery query;
                world_->QueryAABB(&query, f->GetAABB(0));
                for (b2Fixture* g : query.found) {
                    if (g->GetBody() == body || g->GetBody()->GetType() == b2_dynamicBody) continue;
                    if (!f->IsSensor() && !g->IsSensor()) continue;
                    Collider* cf = ColliderOf(f);
                    Collider* cg = ColliderOf(g);
                    if (!cf || !cg) continue;
                    const PairKey key = KeyOf(*cf, *cg);
                    if (touching_.contains(key) || !Overlapping(*cf, *cg)) continue;
                    auto [a, b] = lowerFirst(cf, cg);
                    touching_.emplace(key, Touching{a, b, true});
                    queue(a, b, true);
                }
            }
        }
    }

    // 3. Pairs nothing else watches (found in 2, or whose Box2D contact was dropped by a rebuild).
    // Those of static and kinematic bodies only part after the layout changed; a pair with a
    // dynamic body is tested every step until Box2D reports it again.
    if (!layoutChanged && !movingRechecks_) return;
    movingRechecks_ = false;
    for (auto it = touching_.begin(); it != touching_.end();) {
        if (it->second.recheck && !Overlapping(*it->second.a, *it->second.b)) {
            queue(it->second.a, it->second.b, false);
            it = touching_.erase(it);
        } else {
            if (it->second.recheck && HasDynamicBody(*it->second.a, *it->second.b)) movingRechecks_ = true;
            ++it;
        }
    }
}

void PhysicsWorld::DeliverTriggerEvents() {
    std::vector<Delivery> list;
    list.swap(deliveries_);
    for (const Delivery& d : list) {
        // A hook may take either collider out of the world; what is left of the list skips it.
        auto live = [&] {
            const Collider* a = d.a.get();
            const Collider* b = d.b.get();
            return a && b && a->serial_ == d.serialA && b->serial_ == d.serialB && a->ActiveAndEnabled() &&
                   b->ActiveAndEnabled();
        };
        if (!live()) continue;
        Notify(d.a->gameObject(), *d.b, d.begin);
        if (!live()) continue;
        Notify(d.b->gameObject(), *d.a, d.begin);
    }
}

} // namespace qz
