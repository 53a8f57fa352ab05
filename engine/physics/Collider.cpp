/*
 * Turns the pieces a subclass describes into Box2D fixtures and keeps them in step with the
 * collider's data. Setters and Fields store a value and tell Physics2D what went stale: the shape,
 * the material, the placement or the layer. CreateFixtures takes the subclass's Pieces, maps each
 * through MapPiece and adds the usable ones to fixtures_, which Bounds, RefreshMaterial and
 * DestroyFixtures then work on. ShapeProblem runs the same Pieces and MapPiece without a body.
 * While physics_ is null, changes are just stored.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/TextCheckRegistry.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/internal/PhysicsMath.h"

#include <box2d/box2d.h>

#include <cassert>
#include <cmath>

namespace engine {

namespace {

// Box2D welds points closer than half its linear slop and cannot take a sliver; pieces that small are
// left out (a zero scale gives them).
bool UsablePolygon(const std::vector<b2Vec2>& v) {
    const float weld = 0.5f * b2_linearSlop;
    int distinct = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        bool welded = false;
        for (size_t j = 0; j < i && !welded; ++j) welded = b2DistanceSquared(v[i], v[j]) < weld * weld;
        if (!welded) ++distinct;
    }
    // Four corners with two welded still leave a triangle; with two distinct points there is no
    // area to fill.
    if (distinct < 3) return false;
    float area = 0.0f;
    // Shoelace sum, twice the signed area. The sign depends on the winding, which a mirroring
    // scale reverses, so the size alone is compared below.
    for (size_t i = 0; i < v.size(); ++i) area += b2Cross(v[i], v[(i + 1) % v.size()]);
    return std::fabs(area) * 0.5f > b2_linearSlop * b2_linearSlop;
}

// The shapes that a load would build, judged without running the scene.
[[maybe_unused]] const bool kShapesChecked = TextCheckRegistry::Instance().Add<Collider>(
    [](Collider& collider, const TextCheckRegistry::Report& report) {
        if (const std::string problem = collider.ShapeProblem(); !problem.empty()) report({}, problem);
    });

} // namespace

void Collider::SetTrigger(bool trigger) {
    SetShapeData(isTrigger_, trigger);
}

void Collider::SetOffset(Vec2 offset) {
    SetShapeData(offset_, offset);
}

void Collider::SetMaterial(const AssetRef<SurfaceMaterial>& material) {
    // Setting the same asset again costs nothing; a new one goes through MaterialChanged and does
    // not mark the shapes dirty.
    if (material_.asset == material.asset) return;
    material_ = material;
    if (physics_) physics_->MaterialChanged(*this);
}

AxisBox Collider::Bounds() const {
    // Moves may still be queued, and the fixtures would give the old place without this.
    if (physics_) physics_->SyncTransforms();
    const Vec3 position = GetTransform().Position();
    // Returning here also keeps body_ from being read before any fixture was made.
    if (fixtures_.empty()) return {position, {}};
    b2AABB box{};
    bool first = true;
    for (const b2Fixture* f : fixtures_) {
        const b2Shape* shape = f->GetShape();
        b2AABB piece;
        // Child 0 is the whole shape, as polygons, circles and single edges have one child each.
        shape->ComputeAABB(&piece, body_->GetTransform(), 0);
        // Polygons and edges carry a thin skin that is not part of their outline.
        if (shape->GetType() != b2Shape::e_circle) {
            piece.lowerBound += b2Vec2(shape->m_radius, shape->m_radius);
            piece.upperBound -= b2Vec2(shape->m_radius, shape->m_radius);
        }
        // The first piece starts the box; combining with the zeroed one would stretch the bounds
        // to the world origin.
        if (first)
            box = piece;
        else
            box.Combine(piece);
        first = false;
    }
    return AxisBox::FromMinMax({box.lowerBound.x, box.lowerBound.y, position.z},
                               {box.upperBound.x, box.upperBound.y, position.z});
}

void Collider::OnCreate() {
    GetWorld().System<Physics2D>().Add(*this);
}

void Collider::OnEnabled() {
    if (physics_) physics_->MarkDirty(*this);
}

void Collider::OnDisabled() {
    if (physics_) physics_->MarkDirty(*this);
}

void Collider::OnDestroyed() {
    if (physics_) physics_->Remove(*this);
}

void Collider::TransformChanged() {
    // The body's own step moving it keeps the shapes where they are on the body.
    if (physics_ && !(attached_ && attached_->writingBack_)) physics_->QueueSync(*this);
}

void Collider::LayerChanged() {
    if (physics_) physics_->QueueRefilter(*this);
}

void Collider::Fields(FieldVisitor& v) {
    ShapeField(v, "isTrigger", isTrigger_);
    ShapeField(v, "offset", offset_);
    // The visitor may write straight into material_, so the asset is remembered to notice a change
    // afterwards.
    const auto material = material_.asset;
    v.Field("material", material_);
    if (material != material_.asset && physics_) physics_->MaterialChanged(*this);
}

void Collider::ShapeChanged() {
    // Lets data that is still bad after a change be logged again.
    problemReported_ = false;
    if (physics_) physics_->MarkDirty(*this);
}

const SurfaceMaterial& Collider::EffectiveMaterial() const {
    // Static, so the returned reference stays valid after the call.
    static const SurfaceMaterial defaults;
    if (material_) return *material_;
    if (attached_ && attached_->Material()) return *attached_->Material();
    return defaults;
}

// Appends to fixtures_, so earlier fixtures must be destroyed first. A problem is logged but does
// not stop the build: whatever pieces were given are still made.
void Collider::CreateFixtures(b2Body& body, const Affine2& toBody) {
    std::vector<Piece> pieces;
    std::string problem;
    Pieces(pieces, problem);
    if (!problem.empty() && !problemReported_) {
        problemReported_ = true;
        Log::Error("Physics", Owner().Path() + ": " + std::string(TypeName()) + ": " + problem);
    }

    const SurfaceMaterial& material = EffectiveMaterial();
    b2FixtureDef def;
    def.density = 1.0f;
    def.friction = material.friction;
    def.restitution = material.bounciness;
    def.isSensor = isTrigger_;
    // ContactTracker casts this pointer back to find the collider of a fixture, so each fixture
    // must carry it.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = &body;

    for (const Piece& piece : pieces) {
        Piece mapped;
        // One unusable piece is skipped and the rest are still built.
        if (!MapPiece(piece, toBody, mapped)) continue;
        switch (mapped.kind) {
        case Piece::Kind::Polygon: {
            std::vector<b2Vec2> corners;
            for (Vec2 p : mapped.points) corners.push_back(ToB2(p));
            b2PolygonShape shape;
            shape.Set(corners.data(), static_cast<int32>(corners.size()));
            // A local shape is enough, because CreateFixture clones it.
            def.shape = &shape;
            fixtures_.push_back(body.CreateFixture(&def));
            break;
        }
        case Piece::Kind::Circle: {
            b2CircleShape shape;
            shape.m_p = ToB2(mapped.points[0]);
            shape.m_radius = mapped.radius;
            def.shape = &shape;
            fixtures_.push_back(body.CreateFixture(&def));
            break;
        }
        case Piece::Kind::Edge: {
            b2EdgeShape shape;
            shape.SetTwoSided(ToB2(mapped.points[0]), ToB2(mapped.points[1]));
            def.shape = &shape;
            fixtures_.push_back(body.CreateFixture(&def));
            break;
        }
        }
    }
}

// Maps the points first, then judges the size of the result, so a piece fine at scale 1 can fail
// at a tiny scale.
bool Collider::MapPiece(const Piece& piece, const Affine2& toFrame, Piece& mapped) {
    mapped = piece;
    for (Vec2& p : mapped.points) p = toFrame.Apply(p);
    switch (piece.kind) {
    case Piece::Kind::Polygon: {
        assert(piece.points.size() <= b2_maxPolygonVertices && "pieces come split to Box2D's size");
        std::vector<b2Vec2> corners;
        for (Vec2 p : mapped.points) corners.push_back(ToB2(p));
        // The count is tested again because the assert is gone in release builds.
        return corners.size() <= b2_maxPolygonVertices && UsablePolygon(corners);
    }
    case Piece::Kind::Circle:
        // A circle cannot become an ellipse here: radius 0.5 under scale (2, 3) becomes 1.5.
        mapped.radius = piece.radius * toFrame.MaxStretch();
        return mapped.radius >= b2_linearSlop;
    case Piece::Kind::Edge:
        return b2DistanceSquared(ToB2(mapped.points[0]), ToB2(mapped.points[1])) >=
               b2_linearSlop * b2_linearSlop;
    }
    return false;
}

std::string Collider::ShapeProblem() {
    std::vector<Piece> pieces;
    std::string problem;
    Pieces(pieces, problem);
    if (!problem.empty()) return problem;
    Affine2 world;
    // Walks from the object up to the root, putting each parent's transform in front, so a point
    // goes through the innermost transform first.
    for (const SceneObject* o = &Owner(); o; o = o->Parent())
        world = Affine2::Local(o->GetTransform()) * world;
    for (const Piece& piece : pieces) {
        Piece mapped;
        if (!MapPiece(piece, world, mapped))
            return "a piece is too small for the physics at this scale (under " + Log::Num(b2_linearSlop) +
                   " units) and is left out";
    }
    return {};
}

// body_ must still be alive when there are fixtures. Box2D ends the touching contacts of each
// fixture as it goes.
void Collider::DestroyFixtures() {
    for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
    fixtures_.clear();
}

// Box2D contacts keep the friction and restitution mixed when they were made, so setting the
// fixtures alone does not alter a touch in progress.
void Collider::RefreshMaterial() {
    const SurfaceMaterial& material = EffectiveMaterial();
    for (b2Fixture* f : fixtures_) {
        f->SetFriction(material.friction);
        f->SetRestitution(material.bounciness);
    }
}

} // namespace engine
