#pragma once
// Draws a vector sprite at its object: tinted by a colour with alpha, mirrored about the pivot by flipX
// and flipY, swapped at run time. Hidden while disabled; its bounds stay measurable then.

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer final : public Renderer {
public:
    void Fields(FieldVisitor& v) override;

    const AssetRef<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(AssetRef<Sprite> sprite) { sprite_ = std::move(sprite); }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }

    AxisBox Bounds() const override;
    void Draw(const CameraProjection& camera, DrawList& out) const override;

private:
    Vec3 Flipped(Vec2 p) const { return {flipX_ ? -p.x : p.x, flipY_ ? -p.y : p.y, 0.0f}; }

    AssetRef<Sprite> sprite_;
    Color color_ = Color::White();
    bool flipX_ = false;
    bool flipY_ = false;
};

} // namespace engine
