#pragma once
// One layer of a scene look's backdrop (SceneLook): a square of 2 * halfSize world units at scale 1
// around its object, drawn with the layer's fill and shapes. The camera framing scales it to cover every
// view; its depth behind the scene gives the parallax.

#include "engine/render/Renderer.h"
#include "engine/render/SceneLook.h"

#include <memory>
#include <string>

namespace engine {

class BackdropLayer final : public Renderer {
public:
    static constexpr float kHalfSize = 10.0f;

    void OnCreate() override;
    void Fields(FieldVisitor& v) override;

    // Shows layer `layer` of the look of that name (assets/looks/NAME.json).
    void Use(std::string look, int layer);
    const std::string& LookName() const { return lookName_; }
    int Layer() const { return layer_; }

    AxisBox Bounds() const override;
    void Draw(const CameraProjection& camera, DrawList& out) const override;

private:
    void Resolve();

    std::string lookName_;
    int layer_ = 0;
    float halfSize_ = kHalfSize;
    std::shared_ptr<const SceneLook> look_;
};

} // namespace engine
