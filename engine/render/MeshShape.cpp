/*
 * Keeps a local-space triangle mesh and draws it through the object's current pose, either in one
 * colour or as prebuilt styled corners. Two caches back this: the world box, which depends on the
 * vertices and the pose, and the styled triangles, which depend on the mesh and the surface.
 * Whatever changes an input must clear the matching flag, and the next Bounds or Draw rebuilds.
 */
#include "engine/render/MeshShape.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/StyledMesh.h"

namespace engine {

ZARBO_COMPONENT(MeshShape);

MeshShape::~MeshShape() {
    // OnCreate may never have run, so only a registered watch is removed.
    if (watching_) Owner().Unwatch(*this);
}

void MeshShape::OnCreate() {
    ReportBadIndices();
    Owner().Watch(*this);
    watching_ = true;
    boundsKnown_ = false;
}

void MeshShape::Fields(FieldVisitor& v) {
    // The visitor may write new mesh data into the fields, so both caches are given up.
    boundsKnown_ = false;
    styledKnown_ = false;
    v.Field("vertices", vertices_);
    v.Field("triangles", triangles_);
    v.Field("color", color_);
    v.Field("sceneLook", sceneLook_);
    Renderer::Fields(v);
}

void MeshShape::SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    boundsKnown_ = false;
    styledKnown_ = false;
    ReportBadIndices();
}

void MeshShape::SetSurface(std::shared_ptr<const SurfaceLook> surface) {
    surface_ = std::move(surface);
    // The world box stays valid, since it is computed from vertices_ alone.
    styledKnown_ = false;
}

void MeshShape::ReportBadIndices() const {
    const std::string where = Owner().Path() + ": MeshShape.triangles: ";
    if (triangles_.size() % 3 != 0)
        Log::Error("Mesh",
                   where + std::to_string(triangles_.size()) + " indices is not a whole number of triangles");
    for (size_t i = 0; i < triangles_.size(); ++i) {
        if (IndexInRange(triangles_[i])) continue;
        Log::Error("Mesh", where + "index " + std::to_string(i) + " is " + std::to_string(triangles_[i]) +
                               ", but there are " + std::to_string(vertices_.size()) + " vertices");
        // Stops at the first bad index, so one call logs at most one range error.
        return;
    }
}

AxisBox MeshShape::Bounds() const {
    // Reading the pose re-arms the watch, so the next move is heard.
    const Transform::Axes& place = GetTransform().WorldAxes();
    // Before OnCreate registers the watch, no move would clear boundsKnown_, so the box is
    // recomputed on each call.
    if (boundsKnown_ && watching_) return bounds_;
    std::vector<Vec3> world;
    world.reserve(vertices_.size());
    for (Vec3 v : vertices_) world.push_back(place(v));
    // A mesh without vertices gets a box at the object's origin.
    bounds_ = BoxAround(world.data(), world.size(), place.origin);
    boundsKnown_ = true;
    return bounds_;
}

void MeshShape::Draw(const CameraProjection& camera, DrawList& out) const {
    const Transform::Axes& place = GetTransform().WorldAxes();
    if (surface_) {
        // Built in local space, so moving the object needs no rebuild; the pose is applied to each
        // corner below.
        if (!styledKnown_) styled_ = StyledMesh::Build(vertices_, triangles_, *surface_);
        styledKnown_ = true;
        for (size_t i = 0; i + 2 < styled_.size(); i += 3) {
            const Corner& a = styled_[i];
            const Corner& b = styled_[i + 1];
            const Corner& c = styled_[i + 2];
            DrawWorldTriangle(camera, {place(a.position), a.color}, {place(b.position), b.color},
                              {place(c.position), c.color}, Blending::Normal, out);
        }
        return;
    }
    // Leftover indices are ignored: with 7, i takes 0 and 3, and 6 fails because 8 < 7 is false.
    // Writing size() - 2 instead would wrap around on an empty list.
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        // Must come before the lookups below, which index vertices_ unchecked.
        if (!IndexInRange(triangles_[i]) || !IndexInRange(triangles_[i + 1]) ||
            !IndexInRange(triangles_[i + 2]))
            continue;
        DrawWorldTriangle(camera, place(vertices_[static_cast<size_t>(triangles_[i])]),
                          place(vertices_[static_cast<size_t>(triangles_[i + 1])]),
                          place(vertices_[static_cast<size_t>(triangles_[i + 2])]), color_, out);
    }
}

} // namespace engine
