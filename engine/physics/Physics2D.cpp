/*
 * Keeps scene objects and a Box2D world in agreement. Moves and shape changes wait in queues that
 * SyncTransforms empties before a query or a step, so Box2D is asked about current poses. A step
 * then runs the world, writes new poses back to the transforms, delivers contact events and moves
 * the debris. Pose caches hold what a transform and its body last agreed on, so a write in one
 * direction is not taken for a move in the other. A collider's fixtures sit on the nearest Body2D
 * above it or, without one, on a static body of its own.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Log.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Body3D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/PhysicsMath.h"
#include "engine/physics/internal/ShapeCaster.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

template <class T> void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// The live members of a queue of references, each once, in the order `before` gives; `queued` is the
// member flag that kept each out of the queue twice, cleared here.
template <class T, class Before>
std::vector<T*> TakeQueued(std::vector<Ref<T>>& queue, bool T::*queued, Before before) {
    std::vector<T*> taken;
    taken.reserve(queue.size());
    // An item removed and added again can have two entries here; the first clears the flag and the
    // second is then passed over. A flag cleared by Remove drops the entry in the same way.
    for (const Ref<T>& ref : queue)
        if (T* item = ref.Get(); item && item->*queued) {
            item->*queued = false;
            taken.push_back(item);
        }
    // The queue is empty before the caller handles its first item, so whatever that work queues
    // again waits for the next call.
    queue.clear();
    std::stable_sort(taken.begin(), taken.end(), before);
    return taken;
}

template <class T, class F> void ForEachIn(const Roster<T>& roster, F&& f) {
    for (size_t i = 0; i < roster.Slots(); ++i)
        if (T* item = roster[i]) f(*item);
}

b2BodyType B2Type(Body2D::Type type) {
    switch (type) {
    case Body2D::Type::Kinematic:
        return b2_kinematicBody;
    case Body2D::Type::Static:
        return b2_staticBody;
    // Dynamic leaves through the return below the switch, so a value outside the enum also gives a
    // dynamic body.
    case Body2D::Type::Dynamic:
        break;
    }
    return b2_dynamicBody;
}

// Moves `body` to where the transform says, if that differs from what the two last agreed on. The angle
// stays continuous with the body's own unless `degrees` gives it.
void Teleport(b2Body& body, const Transform& transform, PoseCache& pose, std::optional<float> degrees) {
    const Vec3 p = transform.Position();
    const Quat q = transform.Rotation();
    const bool turned = !(q == pose.rotation);
    // Exact comparison works because the cache holds the very values read last time. A change in z
    // alone moves nothing, since Box2D has no depth.
    if (!degrees && !turned && p.x == pose.position.x && p.y == pose.position.y) return;
    // Kept when only the position changed, so full turns are not lost: a transform turned by 370
    // degrees looks the same as one turned by 10.
    float angle = body.GetAngle();
    if (degrees)
        angle = *degrees * kRadiansPerDegree;
    else if (turned)
        angle = ContinuousAngle(angle * kDegreesPerRadian, q.Angles().z) * kRadiansPerDegree;
    body.SetTransform({p.x, p.y}, angle);
    // The position is read back from the body, so WriteBack's exact comparison sees no movement
    // until a step really moves it.
    pose = {p.xy(), q, FromB2(body.GetPosition()), angle};
}

// Box2D mixes friction and restitution into a contact when it is created, so existing contacts
// keep the old values until they are reset.
void ResetContacts(b2Body& body) {
    for (b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) {
        edge->contact->ResetFriction();
        edge->contact->ResetRestitution();
    }
}

// How a collider's own coordinates map into the frame of the body it is on: its placement below the
// body's object, then that object's world scale.
Affine2 Placement(const Collider& collider, const SceneObject& frame) {
    // Walks up from the collider's object and stops before the frame, putting each parent's local
    // transform on the left so that it applies after the child's. For a collider on the frame
    // itself the loop adds nothing.
    Affine2 chain;
    for (const SceneObject* o = &collider.Owner(); o && o != &frame; o = o->Parent())
        chain = Affine2::Local(o->GetTransform()) * chain;
    // A Box2D body has position and angle but no scale, so the frame's scale has to go into the
    // shapes.
    const Vec3 s = frame.GetTransform().LossyScale();
    return Affine2::Scale({s.x, s.y}) * chain;
}

} // namespace

// The Box2D world and what listens to it, kept out of the header so that game code never sees Box2D.
struct Physics2D::Simulation {
    b2World b2{b2Vec2(0.0f, -9.81f)};
    ContactTracker contacts;
};

Physics2D::Physics2D(World& world) : world_(world), sim_(std::make_unique<Simulation>()) {
    sim_->b2.SetContactFilter(&sim_->contacts);
    sim_->b2.SetContactListener(&sim_->contacts);
    // Resting pairs must report a stay every step, and teleported or re-shaped neighbours must wake
    // what rests on them: nothing sleeps.
    sim_->b2.SetAllowSleeping(false);
}

// Defined here because deleting through the unique_ptr needs the complete Simulation type.
Physics2D::~Physics2D() = default;

Vec2 Physics2D::Gravity() const {
    return FromB2(sim_->b2.GetGravity());
}

void Physics2D::SetGravity(Vec2 gravity) {
    sim_->b2.SetGravity(ToB2(gravity));
}

void Physics2D::MeasureBox2D(bool on) {
    // Without this test a second switch-on would restart the clock and a second switch-off would
    // add the same seconds twice.
    if (on == measureBox2D_) return;
    if (on)
        box2dClock_.Start();
    else
        box2dSeconds_ += box2dClock_.Seconds();
    measureBox2D_ = on;
}

// The callable must return a value, because the measured path stores it before stopping the clock.
template <class F> auto Physics2D::InBox2D(F&& f) {
    if (!measureBox2D_) return f();
    const uint64_t start = SpanClock::Now();
    auto result = f();
    box2dClock_.Add(start, SpanClock::Now());
    return result;
}

// Like the other queries, this syncs first, so an object moved since the last step is hit where it
// is now.
CastHit Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    SyncTransforms();
    CastHit hit =
        InBox2D([&] { return ShapeCaster(sim_->b2).Raycast(origin, direction, distance, layerMask); });
    if (recordCasts_) Record(origin, direction, distance, 0.0f, hit);
    return hit;
}

CastHit Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, uint32_t layerMask) {
    SyncTransforms();
    CastHit hit = InBox2D(
        [&] { return ShapeCaster(sim_->b2).CircleCast(origin, radius, direction, distance, layerMask); });
    if (recordCasts_) Record(origin, direction, distance, radius, hit);
    return hit;
}

void Physics2D::Record(Vec2 origin, Vec2 direction, float distance, float radius, const CastHit& hit) {
    // Further casts go unrecorded until the next step takes the list away.
    if (casts_.size() >= kCastRecordLimit) return;
    // A miss is recorded at full length and a negative distance as 0. With direction (0,2),
    // distance 5 and a hit at 3, the recorded end lies (0,3) from the origin.
    const float length = hit ? hit.distance : std::max(distance, 0.0f);
    // A zero direction has no unit vector, so the record shrinks to its origin.
    const Vec2 along = direction.SqrLength() > 0.0f ? direction.Normalized() * length : Vec2{};
    casts_.push_back({origin, origin + along, radius, static_cast<bool>(hit), hit.point});
}

void Physics2D::SetRecordCasts(bool on) {
    recordCasts_ = on;
    casts_.clear();
    lastStepCasts_.clear();
}

void Physics2D::ForEachShape(const std::function<void(const WorldShape&)>& visit) const {
    // One object is refilled for every fixture, so the visitor must copy what it wants to keep
    // after its call. Nothing is synced here: shapes appear where Box2D has them.
    WorldShape shape;
    for (size_t slot = 0; slot < colliders_.Slots(); ++slot) {
        const Collider* c = colliders_[slot];
        if (!c) continue;
        for (const b2Fixture* f : c->fixtures_) {
            const b2Transform& at = f->GetBody()->GetTransform();
            shape.collider = c;
            shape.isTrigger = f->IsSensor();
            shape.points.clear();
            shape.closed = false;
            // Reset because the object is reused; a polygon after a circle would otherwise still
            // carry the circle's radius.
            shape.radius = 0.0f;
            switch (f->GetType()) {
            case b2Shape::e_circle: {
                const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
                const b2Vec2 centre = b2Mul(at, circle->m_p);
                shape.center = {centre.x, centre.y};
                shape.radius = circle->m_radius;
                break;
            }
            case b2Shape::e_polygon: {
                const auto* polygon = static_cast<const b2PolygonShape*>(f->GetShape());
                for (int i = 0; i < polygon->m_count; ++i) {
                    const b2Vec2 p = b2Mul(at, polygon->m_vertices[i]);
                    shape.points.push_back({p.x, p.y});
                }
                shape.closed = true;
                break;
            }
            case b2Shape::e_edge: {
                const auto* edge = static_cast<const b2EdgeShape*>(f->GetShape());
                for (const b2Vec2& end : {edge->m_vertex1, edge->m_vertex2}) {
                    const b2Vec2 p = b2Mul(at, end);
                    shape.points.push_back({p.x, p.y});
                }
                break;
            }
            default: // chains: never made
                // Goes on to the next fixture, so the visit below is not reached with a
                // half-filled shape.
                continue;
            }
            visit(shape);
        }
    }
}

Collider* Physics2D::OverlapCircle(Vec2 center, float radius, uint32_t layerMask) {
    SyncTransforms();
    return InBox2D([&] { return ShapeCaster(sim_->b2).OverlapCircle(center, radius, layerMask); });
}

Collider* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
    SyncTransforms();
    return InBox2D([&] { return ShapeCaster(sim_->b2).OverlapPoint(point, layerMask); });
}

// ---------------------------------------------------------------------------------------------------
// The step

void Physics2D::PhysicsStep() {
    // Casts made since the last step began become the finished list, and recording starts again
    // with an empty one.
    if (recordCasts_) {
        lastStepCasts_.swap(casts_);
        casts_.clear();
    }
    bodies_.Compact();
    colliders_.Compact();
    debris_.Compact();
    // Only layer changes of built colliders matter here; one rebuilt by the sync below takes its
    // current layer anyway.
    RefilterChangedLayers();
    SyncTransforms();
    // Start poses are taken after the sync, so a teleport made before the step belongs to the
    // start and not to the step's motion.
    stepPoses_.Clear();
    ForEachIn(bodies_, [this](const Body2D& b) {
        if (b.body_->IsEnabled() && b.body_->GetType() != b2_staticBody) stepPoses_.Start(b.Owner());
    });
    // The lambda returns true only because InBox2D needs a result to store.
    InBox2D([&] {
        sim_->b2.Step(world_.GetTime().fixedDeltaTime, kVelocityIterations, kPositionIterations);
        return true;
    });
    // Transforms are written before the events go out, so a contact handler reads poses from after
    // the step. By then Step has returned and the Box2D world is no longer locked against creating
    // and destroying bodies.
    WriteBack();
    stepPoses_.Finish();
    sim_->contacts.Deliver();
    IntegrateDebris();
}

void Physics2D::SyncTransforms() {
    // Which fixtures exist comes first: activity, shape data, new bodies.
    if (!dirty_.empty()) {
        // The comparison is false for every pair, so the stable sort keeps the colliders in the
        // order they were marked.
        for (Collider* c :
             TakeQueued(dirty_, &Collider::dirty_, [](const Collider*, const Collider*) { return false; }))
            Rebuild(*c);
    }
    if (!movedBodies_.empty() || !movedColliders_.empty()) SyncMoved();
}

void Physics2D::SyncMoved() {
    // In the order they joined, as a pass over all of them would take them.
    for (Body2D* b : TakeQueued(movedBodies_, &Body2D::syncQueued_,
                                [](const Body2D*a, const Body2D*c) { return a->order_ < c->order_; }))
        if (b->physics_ == this) Teleport(*b->body_, b->GetTransform(), b->pose_, {});
    for (Collider* c : TakeQueued(movedColliders_, &Collider::syncQueued_,
                                  [](const Collider*a, const Collider*b) { return a->id_ < b->id_; })) {
        c->GetTransform().Refresh();
        // A collider without fixtures is passed over, since Rebuild reads its placement afresh.
        if (c->physics_ == this && c->built_) FollowPlacement(*c);
    }
}

void Physics2D::QueueSync(Body2D& body) {
    // However often a body moves between two syncs, it has one entry and is teleported once, to
    // its latest pose.
    if (body.syncQueued_) return;
    body.syncQueued_ = true;
    movedBodies_.emplace_back(&body);
}

void Physics2D::QueueSync(Collider& collider) {
    if (collider.syncQueued_) return;
    collider.syncQueued_ = true;
    movedColliders_.emplace_back(&collider);
}

// Taken up by the next step, not by the next query, because only PhysicsStep calls
// RefilterChangedLayers.
void Physics2D::QueueRefilter(Collider& collider) {
    if (collider.refilterQueued_) return;
    collider.refilterQueued_ = true;
    relayered_.emplace_back(&collider);
}

void Physics2D::FollowPlacement(Collider& collider) {
    Body2D* body = collider.Owner().FindAbove<Body2D>();
    const SceneObject& frame = body ? body->Owner() : collider.Owner();
    // Shapes are built with the placement worked into them, so a new body or a changed placement
    // needs new fixtures. A child shifted below its body is rebuilt; when the body itself moves,
    // the placement stays equal and the fixtures ride along.
    if (body != collider.attached_ || !(Placement(collider, frame) == collider.builtPlacement_)) {
        Rebuild(collider);
        return;
    }
    // Only a collider on its own static body gets here with something to move.
    if (collider.implicit_)
        Teleport(*collider.implicit_, collider.GetTransform(), collider.implicitPose_, {});
}

void Physics2D::RefilterChangedLayers() {
    if (relayered_.empty()) return;
    for (Collider* c : TakeQueued(relayered_, &Collider::refilterQueued_,
                                  [](const Collider*a, const Collider*b) { return a->id_ < b->id_; })) {
        // A layer changed and set back before the step compares equal and costs no refilter.
        if (c->physics_ != this || !c->built_ || c->Owner().Layer() == c->builtLayer_) continue;
        c->builtLayer_ = c->Owner().Layer();
        for (b2Fixture* f : c->fixtures_) f->Refilter();
    }
}

void Physics2D::WriteBack() {
    moved_.clear();
    ForEachIn(bodies_, [this](Body2D& b) {
        const b2Body& body = *b.body_;
        if (!body.IsEnabled() || body.GetType() == b2_staticBody) return;
        // A body the step did not move leaves its transform untouched, so nothing below it hears
        // of a move.
        if (FromB2(body.GetPosition()) == b.pose_.bodyPosition && body.GetAngle() == b.pose_.bodyAngle)
            return;
        // The number of ancestors, 0 for a root object.
        int depth = 0;
        for (const SceneObject* o = b.Owner().Parent(); o; o = o->Parent()) ++depth;
        moved_.emplace_back(depth, &b);
    });
    // Parents first, so that a child's world pose is written against its parent's new one.
    std::stable_sort(moved_.begin(), moved_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, b] : moved_) {
        // What rides on the body hears of the move; the body and its own shapes need no sync for it.
        b->writingBack_ = true;
        Transform& t = b->GetTransform();
        const b2Vec2 p = b->body_->GetPosition();
        const float angle = b->body_->GetAngle();
        // The z of the transform is kept, since Box2D knows only x and y.
        t.SetPosition({p.x, p.y, t.Position().z});
        // An unchanged angle leaves the rotation alone, so it gathers no rounding from conversions
        // back and forth.
        if (angle != b->pose_.bodyAngle) {
            const Quat q = t.Rotation();
            const float degrees = angle * kDegreesPerRadian;
            // Without x and y parts the rotation is purely about z and can be built directly. A
            // tilted object keeps its other two angles and only z is replaced.
            if (q.x == 0.0f && q.y == 0.0f) {
                t.SetRotation(Quat::AngleAxis(degrees, {0, 0, 1}));
            } else {
                const Vec3 e = q.Angles();
                t.SetRotation(Quat::Euler(e.x, e.y, degrees));
            }
        }
        // Read back from the transform after writing, so that the next Teleport compares equal and
        // does not push the same pose into Box2D again.
        b->pose_ = {t.Position().xy(), t.Rotation(), FromB2(p), angle};
        b->writingBack_ = false;
    }
}

void Physics2D::IntegrateDebris() {
    const float dt = world_.GetTime().fixedDeltaTime;
    // Index loop over the slots there were: integrating adds no debris, but keep to the ones there are.
    const size_t n = debris_.Slots();
    for (size_t i = 0; i < n; ++i)
        if (Body3D* b = debris_[i]; b && b->IsActiveAndEnabled()) b->Integrate(dt);
}

// Gathers the colliders of the whole subtree first and ends their pairs in one call, before the
// objects are gone.
void Physics2D::OnObjectDestroying(SceneObject& object) {
    std::vector<const Collider*> going;
    object.ForEachInTree([&going](SceneObject& o) {
        for (const Collider* c : o.FindEach<Collider>()) going.push_back(c);
    });
    if (!going.empty()) sim_->contacts.EndPairsOf(going, &object);
}

// ---------------------------------------------------------------------------------------------------
// Bodies

void Physics2D::Add(Body2D& body) {
    if (body.physics_) return;
    body.physics_ = this;
    // Must come before the definition is filled: Box2D asserts that both dampings are finite and
    // not negative.
    ValidateSettings(body);
    const Transform& t = body.GetTransform();
    const Vec3 p = t.Position();
    const Body2D::Settings& s = body.settings_;
    b2BodyDef def;
    def.type = B2Type(s.bodyType);
    def.position.Set(p.x, p.y);
    def.angle = ContinuousAngle(body.rotation_, t.Angles().z) * kRadiansPerDegree;
    def.linearVelocity = ToB2(body.velocity_);
    // The component keeps degrees, Box2D takes radians. With the rotation frozen the body starts
    // without spin.
    def.angularVelocity = s.freezeRotation ? 0.0f : body.angularVelocity_ * kRadiansPerDegree;
    def.linearDamping = s.linearDrag;
    def.angularDamping = s.angularDrag;
    def.gravityScale = s.gravityScale;
    def.fixedRotation = s.freezeRotation;
    def.bullet = s.isBullet;
    def.enabled = body.Live();
    body.body_ = sim_->b2.CreateBody(&def);
    body.pose_ = {p.xy(), t.Rotation(), FromB2(def.position), def.angle};
    body.order_ = nextBodyOrder_++;
    // The definition already has the current pose, so an older queue entry has nothing left to do.
    body.syncQueued_ = false;
    bodies_.Add(&body);
    body.Owner().Watch(body);
    ApplyMass(body);
    // Colliders below that found another body, or none, now belong to this one.
    body.Owner().ForEachInTree([this](SceneObject& o) {
        // Colliders not yet added are skipped; they mark themselves in their own Add.
        for (Collider* c : o.FindEach<Collider>())
            if (c->physics_) MarkDirty(*c);
    });
}

void Physics2D::Remove(Body2D& body) {
    // The fixtures go with the Box2D body; the colliders find another body at the next sync.
    for (Collider* c : body.colliders_) {
        // Forgotten rather than destroyed one by one: DestroyBody below frees them. With body_ and
        // attached_ null as well, the later Detach touches neither the fixtures nor this body.
        c->fixtures_.clear();
        c->attached_ = nullptr;
        c->body_ = nullptr;
        c->built_ = false;
        MarkDirty(*c);
    }
    body.colliders_.clear();
    sim_->b2.DestroyBody(body.body_);
    body.body_ = nullptr;
    stepPoses_.Forget(body.Owner());
    body.Owner().Unwatch(body);
    bodies_.Remove(&body);
    body.physics_ = nullptr;
}

void Physics2D::EnabledChanged(Body2D& body) {
    body.body_->SetEnabled(body.Live());
}

void Physics2D::ValidateSettings(Body2D& body) {
    Body2D::Settings& s = body.settings_;
    const Body2D::Settings defaults;
    // `value` is a reference into the settings, so a failed check logs the bad number and then
    // overwrites it with the default. A mass of -2, for example, is replaced before Box2D sees it.
    auto check = [&body](bool ok, const char* field, const char* rule, float& value, float fallback) {
        if (ok) return;
        Log::Error("Physics", body.Owner().Path() + ": Body2D." + field + " " + rule + " (was " +
                                  Log::Num(value) + "); " + Log::Num(fallback) + " kept");
        value = fallback;
    };
    // Compared as an int because an enum variable can hold a number that has no name.
    const int type = static_cast<int>(s.bodyType);
    if (type < 0 || type > 2) {
        Log::Error("Physics", body.Owner().Path() +
                                  ": Body2D.bodyType must be 0 (dynamic), 1 (kinematic) or 2 (static) (was " +
                                  std::to_string(type) + "); 0 kept");
        s.bodyType = defaults.bodyType;
    }
    // The finite test is needed as well: infinity is above 0 and would pass the second one alone.
    check(std::isfinite(s.mass) && s.mass > 0.0f, "mass", "must be above 0", s.mass, defaults.mass);
    check(std::isfinite(s.linearDrag) && s.linearDrag >= 0.0f, "linearDrag", "must be at least 0",
          s.linearDrag, defaults.linearDrag);
    check(std::isfinite(s.angularDrag) && s.angularDrag >= 0.0f, "angularDrag", "must be at least 0",
          s.angularDrag, defaults.angularDrag);
    check(std::isfinite(s.gravityScale), "gravityScale", "must be a finite number", s.gravityScale,
          defaults.gravityScale);
}

void Physics2D::ApplySettings(Body2D& body) {
    ValidateSettings(body);
    const Body2D::Settings& s = body.settings_;
    b2Body& b = *body.body_;
    b.SetType(B2Type(s.bodyType));
    b.SetLinearDamping(s.linearDrag);
    b.SetAngularDamping(s.angularDrag);
    b.SetGravityScale(s.gravityScale);
    b.SetFixedRotation(s.freezeRotation);
    b.SetBullet(s.isBullet);
    // Comes last because Box2D recomputes the mass from the fixtures when the type or the fixed
    // rotation changes, which would undo the body's own mass.
    ApplyMass(body);
}

void Physics2D::ApplyMass(Body2D& body) {
    b2Body& b = *body.body_;
    // Static and kinematic bodies have no mass in Box2D.
    if (b.GetType() != b2_dynamicBody) return;
    // The colliders' areas share the mass out; the body's mass and centre are then set over them.
    b.ResetMassData();
    b2MassData data;
    b.GetMassData(&data);
    // Say the fixtures give mass 4, inertia 10 about the origin and centre (1,0), and the body's
    // mass is 2. About the centre that is 10 - 4 = 6, scaled by 2/4 to 3; the shift back adds 2,
    // so Box2D gets 5.
    const float mass = body.settings_.mass;
    // Inertia about the centre, scaled to the mass; none without area (or with the rotation fixed).
    const float inertia =
        data.mass > 0.0f ? (data.I - data.mass * b2Dot(data.center, data.center)) * (mass / data.mass) : 0.0f;
    // Set after the inertia is worked out, which needs the fixtures' own centre, and before the
    // shift, which needs the final one.
    if (body.customCenter_) data.center = ToB2(body.center_);
    data.mass = mass;
    // Box2D takes the inertia about the origin and must get a positive one back about the centre.
    const float shift = mass * b2Dot(data.center, data.center);
    data.I = inertia + shift;
    // A tiny inertia can vanish in a large shift and leave a difference of 0, on which Box2D would
    // assert. The negated test catches NaN too; with 0 the body does not turn under forces.
    if (!(data.I - shift > 0.0f)) data.I = 0.0f;
    b.SetMassData(&data);
}

void Physics2D::MaterialChanged(Body2D& body) {
    // A collider with its own material is not affected by the body's.
    for (Collider* c : body.colliders_)
        if (!c->material_) c->RefreshMaterial();
    ResetContacts(*body.body_);
}

// Acts at once instead of queueing. Given degrees force the move even when the transform matches
// the cache.
void Physics2D::PushPose(Body2D& body, std::optional<float> degrees) {
    Teleport(*body.body_, body.GetTransform(), body.pose_, degrees);
}

// ---------------------------------------------------------------------------------------------------
// Colliders

void Physics2D::Add(Collider& collider) {
    if (collider.physics_) return;
    assert(nextColliderId_ < (1u << 31) && "pair keys hold 31-bit collider ids");
    collider.physics_ = this;
    // Ids only grow, so sorting by them gives the order in which colliders were added.
    collider.id_ = nextColliderId_++;
    collider.syncQueued_ = false;
    collider.refilterQueued_ = false;
    colliders_.Add(&collider);
    collider.Owner().Watch(collider);
    // Fixtures wait for the next sync, since the body above may not have been added yet.
    MarkDirty(collider);
}

void Physics2D::Remove(Collider& collider) {
    // Its places in the queues read as done.
    collider.dirty_ = false;
    collider.syncQueued_ = false;
    collider.refilterQueued_ = false;
    // Pairs are ended while the fixtures still exist; Detach destroys them next, and the
    // collider's own static body goes after that.
    sim_->contacts.EndPairsOf({&collider});
    Detach(collider);
    if (collider.implicit_) sim_->b2.DestroyBody(collider.implicit_);
    collider.implicit_ = nullptr;
    collider.Owner().Unwatch(collider);
    colliders_.Remove(&collider);
    collider.physics_ = nullptr;
}

void Physics2D::MarkDirty(Collider& collider) {
    if (collider.dirty_) return;
    collider.dirty_ = true;
    dirty_.emplace_back(&collider);
}

void Physics2D::MaterialChanged(Collider& collider) {
    collider.RefreshMaterial();
    // Without a Box2D body there are no contacts to reset.
    if (collider.body_) ResetContacts(*collider.body_);
}

// Takes the collider off its body but keeps its own static body, which Rebuild can use again.
// Calling it on a collider that is not built does no harm.
void Physics2D::Detach(Collider& collider) {
    if (collider.body_) collider.DestroyFixtures();
    collider.body_ = nullptr;
    collider.built_ = false;
    if (Body2D* body = collider.attached_) {
        collider.attached_ = nullptr;
        Erase(body->colliders_, &collider);
        // The body's mass stays the same, but centre and inertia must now come from the colliders
        // that are left.
        ApplyMass(*body);
    }
}

void Physics2D::Rebuild(Collider& collider) {
    Detach(collider);
    // A switched-off collider ends here, without fixtures and not built.
    if (!collider.IsActiveAndEnabled()) return;
    Body2D* body = collider.Owner().FindAbove<Body2D>();
    if (body && !body->physics_) {
        // Its body is not awake yet (it comes later in the same creation pass): try again next time.
        MarkDirty(collider);
        return;
    }
    b2Body* target = nullptr;
    if (body) {
        // Under a Body2D the collider no longer needs a static body of its own.
        if (collider.implicit_) sim_->b2.DestroyBody(collider.implicit_);
        collider.implicit_ = nullptr;
        collider.attached_ = body;
        body->colliders_.push_back(&collider);
        target = body->body_;
    } else if (collider.implicit_) {
        Teleport(*collider.implicit_, collider.GetTransform(), collider.implicitPose_, {});
        target = collider.implicit_;
    } else {
        const Transform& t = collider.GetTransform();
        const Vec3 p = t.Position();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(p.x, p.y);
        def.angle = t.Angles().z * kRadiansPerDegree;
        collider.implicit_ = sim_->b2.CreateBody(&def);
        collider.implicitPose_ = {p.xy(), t.Rotation(), FromB2(def.position), def.angle};
        target = collider.implicit_;
    }
    // Built from a known pose: a later move of the object is heard.
    collider.GetTransform().Refresh();
    // Remembered so that FollowPlacement can tell a real change from a move of the whole body.
    collider.builtPlacement_ = Placement(collider, body ? body->Owner() : collider.Owner());
    collider.builtLayer_ = collider.Owner().Layer();
    collider.CreateFixtures(*target, collider.builtPlacement_);
    collider.built_ = true;
    // The new fixtures change how the mass is spread, so centre and inertia are worked out again
    // for each collider that joins.
    if (body) ApplyMass(*body);
}

// ---------------------------------------------------------------------------------------------------
// Debris

void Physics2D::Add(Body3D& body) {
    // Debris gets no Box2D body; being in the roster is enough for IntegrateDebris to move it once
    // per step while it is active.
    if (body.physics_) return;
    body.physics_ = this;
    debris_.Add(&body);
}

void Physics2D::Remove(Body3D& body) {
    debris_.Remove(&body);
    body.physics_ = nullptr;
}

} // namespace engine
