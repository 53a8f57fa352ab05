#pragma once
// A UI picture: a sprite stretched over the element's rectangle (or the plain rectangle without one),
// tinted by the colour; values above 1 saturate when drawn. The fill amount, clamped to 0..1, shows
// part of it: from the left edge (horizontal) or clockwise from twelve o'clock about the centre (radial).

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class FillMethod { Horizontal = 0, Radial = 1 };

class Image final : public Graphic {
public:
    void Fields(FieldVisitor& v) override;

    const AssetRef<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(AssetRef<Sprite> sprite) { sprite_ = std::move(sprite); }
    float FillAmount() const;
    void SetFillAmount(float amount);
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }

    void Draw(DrawList& out) const override;

private:
    AssetRef<Sprite> sprite_;
    float fillAmount_ = 1.0f;
    FillMethod fillMethod_ = FillMethod::Horizontal;
};

} // namespace engine
