#pragma once
// Base of the 2D colliders. A collider moves with the nearest Body2D on its object or an ancestor; with
// none it gets a static body of its own that follows its object. Its shape follows the object's world
// scale (a negative scale mirrors it) and, on a child of the body's object, its placement below the
// body. An inactive object or a disabled collider takes no part in the simulation or the queries.
//
// A trigger collider (isTrigger) reports trigger enter / stay / exit instead of contacts, to the
// components of its own object and of the other collider's object. Box2D only pairs colliders when at
// least one of the two bodies is dynamic.

#include "engine/core/AxisBox.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectWatcher.h"
#include "engine/physics/Affine2.h"
#include "engine/physics/SurfaceMaterial.h"
#include "engine/physics/internal/PoseCache.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class b2Body;
class b2Fixture;

namespace engine {

class Body2D;
class Physics2D;

class Collider : public Component, private ObjectWatcher {
public:
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    // The collider's own material; when empty the body's applies, else the defaults.
    const AssetRef<SurfaceMaterial>& Material() const { return material_; }
    void SetMaterial(const AssetRef<SurfaceMaterial>& material);

    // The body this collider moves with; null when it has none (it is static then).
    Body2D* AttachedBody() const { return attached_; }
    // World bounds of the shapes as they stand after transform changes so far; a box of no size at the
    // object's position when the collider has no shape in the simulation.
    AxisBox Bounds() const;
    // How many Box2D shapes the collider is made of right now (convex pieces, edge segments).
    int ShapeCount() const { return static_cast<int>(fixtures_.size()); }
    // What in the data keeps the simulation from making the shapes it describes at the object's world
    // scale (a size or radius of 0 or less, a path that is no polygon, a piece too small for the
    // physics), or nothing; the checker reports it without running the scene.
    std::string ShapeProblem();

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void Fields(FieldVisitor& v) override;

protected:
    struct Piece {
        enum class Kind { Polygon, Circle, Edge };
        Kind kind = Kind::Polygon;
        // Polygon: a convex outline of at most 8 corners; circle: the centre; edge: the two ends.
        std::vector<Vec2> points;
        float radius = 0.0f;
    };

    // The shapes in the object's own coordinates, offset included. `problem` names what in the data
    // keeps a shape from being made; it is logged once until the data changes again.
    virtual void Pieces(std::vector<Piece>& out, std::string& problem) = 0;
    // The shape data changed: rebuild at the next step or query.
    void ShapeChanged();
    // Shape data set from code or visited as a field; a real change rebuilds.
    template <class T> void SetShapeData(T& data, T value) {
        if (data == value) return;
        data = std::move(value);
        ShapeChanged();
    }
    template <class T> void ShapeField(FieldVisitor& v, std::string_view name, T& data) {
        T value = data;
        v.Field(name, value);
        SetShapeData(data, std::move(value));
    }

private:
    friend class ContactTracker;
    friend class Physics2D;

    void TransformChanged() override;
    void LayerChanged() override;
    // The piece mapped by `toFrame`; false when it comes out too small for Box2D.
    static bool MapPiece(const Piece& piece, const Affine2& toFrame, Piece& mapped);

    const SurfaceMaterial& EffectiveMaterial() const;
    // Builds the Box2D shapes on `body`, mapped into its frame by `toBody`.
    void CreateFixtures(b2Body& body, const Affine2& toBody);
    void DestroyFixtures();
    // New friction and bounciness for the fixtures; the contacts are refreshed by the caller.
    void RefreshMaterial();

    bool isTrigger_ = false;
    Vec2 offset_;
    AssetRef<SurfaceMaterial> material_;

    Physics2D* physics_ = nullptr;
    uint32_t id_ = 0;
    Body2D* attached_ = nullptr;
    b2Body* body_ = nullptr;     // the body the fixtures are on
    b2Body* implicit_ = nullptr; // our own static body, when no Body2D carries us
    PoseCache implicitPose_;
    std::vector<b2Fixture*> fixtures_;
    Affine2 builtPlacement_;
    int builtLayer_ = 0;
    bool built_ = false;
    bool dirty_ = false;
    bool syncQueued_ = false;     // a move waits for the next sync
    bool refilterQueued_ = false; // a new layer waits for the next step
    bool problemReported_ = false;
};

} // namespace engine
