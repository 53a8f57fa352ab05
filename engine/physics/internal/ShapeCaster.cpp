#include "engine/physics/internal/ShapeCaster.h"

#include "engine/physics/Collider.h"
#include "engine/physics/internal/PhysicsMath.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cassert>
#include <cmath>

namespace engine {

static_assert(ShapeCaster::kTouch == 0.5f * b2_linearSlop,
              "the touching band is Box2D's shape-cast tolerance");

namespace {

Collider* Eligible(b2Fixture* fixture, uint32_t mask) {
    if (fixture->IsSensor()) return nullptr;
    auto* collider = reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
    return (mask >> collider->Owner().Layer()) & 1u ? collider : nullptr;
}

// The radius of a shape beyond its core (points for circles, the outline for polygons and edges).
float CoreRadius(const b2Shape& shape) {
    return shape.GetType() == b2Shape::e_circle ? shape.m_radius : 0.0f;
}

Vec2 Direction(b2Vec2 from, b2Vec2 to) {
    return FromB2(to - from).Normalized();
}

// One shape child against a circle at `center`: the nearest points of their cores.
struct Proximity {
    b2Vec2 onShape;  // on the shape's outline
    b2Vec2 toCircle; // unit, from the shape toward the circle's centre; zero when the centre is on it
    float gap;       // between the outline and the circle; negative when overlapping
};

Proximity Measure(const b2Fixture& fixture, int32 child, b2Vec2 center, float radius) {
    b2DistanceInput input;
    input.proxyA.Set(fixture.GetShape(), child);
    input.proxyB.m_vertices = &center;
    input.proxyB.m_count = 1;
    input.proxyB.m_radius = 0.0f;
    input.transformA = fixture.GetBody()->GetTransform();
    input.transformB.SetIdentity();
    input.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    const float core = CoreRadius(*fixture.GetShape());
    const Vec2 n = Direction(output.pointA, output.pointB);
    return {output.pointA + core * ToB2(n), ToB2(n), output.distance - core - radius};
}

class ClosestRay final : public b2RayCastCallback {
public:
    explicit ClosestRay(uint32_t mask) : mask_(mask) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider* collider = Eligible(fixture, mask_);
        if (!collider) return -1.0f;
        if (!hit || fraction < hit.fraction) {
            hit.collider = collider;
            hit.point = FromB2(point);
            hit.normal = FromB2(normal);
            hit.fraction = fraction;
        }
        return fraction;
    }
    CastHit hit;

private:
    uint32_t mask_;
};

class FirstHolding final : public b2QueryCallback {
public:
    FirstHolding(b2Vec2 point, uint32_t mask) : point_(point), mask_(mask) {}
    bool ReportFixture(b2Fixture* fixture) override {
        Collider* collider = Eligible(fixture, mask_);
        if (collider && fixture->TestPoint(point_)) found = collider;
        return found == nullptr;
    }
    Collider* found = nullptr;

private:
    b2Vec2 point_;
    uint32_t mask_;
};

// A circle swept from `origin` by `travel` along the unit `dir` (travel 0: standing still).
class SweptCircle final : public b2QueryCallback {
public:
    SweptCircle(b2Vec2 origin, float radius, Vec2 dir, float travel, const b2AABB& swept, uint32_t mask)
        : origin_(origin), radius_(radius), dir_(dir), travel_(travel), swept_(swept), mask_(mask) {}

    bool ReportFixture(b2Fixture* fixture) override {
        Collider* collider = Eligible(fixture, mask_);
        if (!collider) return true;
        for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child)
            Test(*fixture, child, *collider);
        // Nothing comes before a hit at the start.
        return !(hit && hit.fraction == 0.0f);
    }

    // Point and normal of a swept hit, measured where the circle stopped.
    void Finish() {
        if (!hit || !sweptFixture_) return;
        const b2Vec2 center = origin_ + (hit.fraction * travel_) * ToB2(dir_);
        const Proximity p = Measure(*sweptFixture_, sweptChild_, center, radius_);
        hit.point = FromB2(p.onShape);
        if (p.toCircle.LengthSquared() > 0.0f) hit.normal = FromB2(p.toCircle);
    }

    CastHit hit;

private:
    void Test(const b2Fixture& fixture, int32 child, Collider& collider) {
        // The broad phase answers with loose boxes; the shape's own box settles most candidates.
        const b2AABB& box = fixture.GetAABB(child);
        if (!b2TestOverlap(box, swept_)) return;
        const float dx =
            std::fmax(std::fmax(box.lowerBound.x - origin_.x, origin_.x - box.upperBound.x), 0.0f);
        const float dy =
            std::fmax(std::fmax(box.lowerBound.y - origin_.y, origin_.y - box.upperBound.y), 0.0f);
        const float reach = radius_ + ShapeCaster::kTouch;
        if (dx * dx + dy * dy > reach * reach) {
            Sweep(fixture, child, collider);
            return;
        }
        const Proximity p = Measure(fixture, child, origin_, radius_);
        if (p.gap < -ShapeCaster::kTouch) {
            Record(collider, 0.0f, FromB2(p.onShape), -dir_);
            return;
        }
        if (p.gap <= ShapeCaster::kTouch) {
            // Touching: a hit only when heading into the surface.
            const Vec2 n = FromB2(p.toCircle);
            if (travel_ > 0.0f && Vec2::Dot(dir_, n) < 0.0f) Record(collider, 0.0f, FromB2(p.onShape), n);
            return;
        }
        Sweep(fixture, child, collider);
    }

    // The circle starts clear of the shape.
    void Sweep(const b2Fixture& fixture, int32 child, Collider& collider) {
        if (travel_ <= 0.0f) return;
        b2ShapeCastInput input;
        input.proxyA.Set(fixture.GetShape(), child);
        // Box2D keeps its polygon skin apart; widen the circle's core by the same so the cast stops at
        // the outline.
        input.proxyA.m_radius = CoreRadius(*fixture.GetShape()) + b2_polygonRadius;
        input.proxyB.m_vertices = &origin_;
        input.proxyB.m_count = 1;
        input.proxyB.m_radius = radius_;
        input.transformA = fixture.GetBody()->GetTransform();
        input.transformB.SetIdentity();
        input.translationB = travel_ * ToB2(dir_);
        b2ShapeCastOutput output;
        if (!b2ShapeCast(&output, &input)) return;
        if (Record(collider, output.lambda, FromB2(output.point), FromB2(output.normal))) {
            sweptFixture_ = &fixture;
            sweptChild_ = child;
        }
    }

    bool Record(Collider& collider, float fraction, Vec2 point, Vec2 normal) {
        if (hit && fraction >= hit.fraction) return false;
        hit.collider = &collider;
        hit.point = point;
        hit.normal = normal;
        hit.fraction = fraction;
        sweptFixture_ = nullptr;
        return true;
    }

    b2Vec2 origin_;
    float radius_;
    Vec2 dir_;
    float travel_;
    b2AABB swept_;
    uint32_t mask_;
    const b2Fixture* sweptFixture_ = nullptr;
    int32 sweptChild_ = 0;
};

CastHit Finished(CastHit hit, float length) {
    if (!hit) return {};
    hit.object = &hit.collider->Owner();
    hit.distance = hit.fraction * length;
    return hit;
}

} // namespace

CastHit ShapeCaster::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) const {
    assert(std::isfinite(distance) && "cast lengths are finite");
    if (!std::isfinite(distance) || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return {};
    const Vec2 dir = direction.Normalized();
    // A length too short to move the end off the origin in float is none: Box2D asserts on such a ray.
    if (!(distance > 0.0f) || dir == Vec2{} || origin + dir * distance == origin) {
        CastHit hit;
        hit.collider = OverlapPoint(origin, layerMask);
        hit.point = origin;
        hit.normal = -dir;
        return Finished(hit, 0.0f);
    }
    ClosestRay callback(layerMask);
    world_.RayCast(&callback, ToB2(origin), ToB2(origin + dir * distance));
    return Finished(callback.hit, distance);
}

CastHit ShapeCaster::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                uint32_t layerMask) const {
    assert(std::isfinite(distance) && std::isfinite(radius) && radius >= 0.0f);
    if (!std::isfinite(distance) || !std::isfinite(radius) || radius < 0.0f) return {};
    const Vec2 dir = direction.Normalized();
    const float travel = distance > 0.0f && dir != Vec2{} ? distance : 0.0f;
    const Vec2 end = origin + dir * travel;
    b2AABB box;
    box.lowerBound = b2Vec2(std::fmin(origin.x, end.x) - radius, std::fmin(origin.y, end.y) - radius);
    box.upperBound = b2Vec2(std::fmax(origin.x, end.x) + radius, std::fmax(origin.y, end.y) + radius);
    SweptCircle callback(ToB2(origin), radius, dir, travel, box, layerMask);
    world_.QueryAABB(&callback, box);
    callback.Finish();
    return Finished(callback.hit, travel);
}

Collider* ShapeCaster::OverlapCircle(Vec2 center, float radius, uint32_t layerMask) const {
    return CircleCast(center, radius, {}, 0.0f, layerMask).collider;
}

Collider* ShapeCaster::OverlapPoint(Vec2 point, uint32_t layerMask) const {
    FirstHolding callback(ToB2(point), layerMask);
    b2AABB box;
    box.lowerBound = ToB2(point);
    box.upperBound = ToB2(point);
    world_.QueryAABB(&callback, box);
    return callback.found;
}

} // namespace engine
