#pragma once
// A level piece given as a triangle mesh: vertices in the object's local frame and three indices per
// triangle, drawn in one colour, or, once the scene's look gives it a surface, shaded with a rim
// (StyledMesh). Mesh colliders read the same data. Its world box is worked out once for each pose of its
// object.

#include "engine/core/ObjectWatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneLook.h"

#include <memory>
#include <vector>

namespace engine {

class MeshShape final : public Renderer, private ObjectWatcher {
public:
    ~MeshShape() override;
    void OnCreate() override;
    void Fields(FieldVisitor& v) override;

    const std::vector<Vec3>& Vertices() const { return vertices_; }
    const std::vector<int>& Triangles() const { return triangles_; }
    // Replaces the mesh; a bad index list is reported and its bad triangles are not drawn.
    void SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    // Whether the scene's look may give this piece its surface (false keeps the piece's own colour).
    bool TakesSceneLook() const { return sceneLook_; }
    // Draws with the surface from now on; null goes back to the flat colour.
    void SetSurface(std::shared_ptr<const SurfaceLook> surface);
    const SurfaceLook* Surface() const { return surface_.get(); }

    AxisBox Bounds() const override;
    void Draw(const CameraProjection& camera, DrawList& out) const override;

private:
    bool IndexInRange(int index) const { return index >= 0 && static_cast<size_t>(index) < vertices_.size(); }
    void ReportBadIndices() const;
    void TransformChanged() override { boundsKnown_ = false; }

    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    Color color_ = Color::White();
    bool sceneLook_ = true;
    std::shared_ptr<const SurfaceLook> surface_;
    // The surface's triangles in the object's frame, built at the first draw after a change.
    mutable std::vector<Corner> styled_;
    mutable bool styledKnown_ = false;
    // The world box, kept while the object and the mesh stay as they are (watched from OnCreate on).
    bool watching_ = false;
    mutable bool boundsKnown_ = false;
    mutable AxisBox bounds_;
};

} // namespace engine
