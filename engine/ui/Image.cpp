#include "engine/ui/Image.h"

#include "engine/core/MathUtil.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

ZARBO_COMPONENT(Image);

namespace {
// A half-plane: the points p with dot(normal, p) <= limit.
struct HalfPlane {
    Vec2 normal;
    float limit;
};
using Region = std::vector<HalfPlane>; // convex: every half-plane holds

// Corners carry their place on a drawing's picture, cut edges a point between them.
using Corners = std::vector<DrawVertex>;

Corners Clip(const Corners& in, const HalfPlane& h) {
    Corners out;
    for (size_t i = 0; i < in.size(); ++i) {
        const DrawVertex& a = in[i];
        const DrawVertex& b = in[(i + 1) % in.size()];
        const float da = Vec2::Dot(h.normal, a.position) - h.limit;
        const float db = Vec2::Dot(h.normal, b.position) - h.limit;
        if (da <= 0.0f) out.push_back(a);
        if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f)) {
            const float t = da / (da - db);
            out.push_back({a.position + (b.position - a.position) * t, a.color, a.uv + (b.uv - a.uv) * t});
        }
    }
    return out;
}

// Clockwise from twelve o'clock.
Vec2 Clockwise(float degrees) {
    return {std::sin(degrees * kRadiansPerDegree), std::cos(degrees * kRadiansPerDegree)};
}

// The points around `centre` between two clockwise angles at most 180 degrees apart.
Region Sector(Vec2 centre, float from, float to) {
    const Vec2 d0 = Clockwise(from);
    const Vec2 d1 = Clockwise(to);
    const Vec2 n0{-d0.y, d0.x};
    const Vec2 n1{d1.y, -d1.x};
    return {{n0, Vec2::Dot(n0, centre)}, {n1, Vec2::Dot(n1, centre)}};
}
} // namespace

void Image::Fields(FieldVisitor& v) {
    v.Field("sprite", sprite_);
    Graphic::Fields(v);
    v.Field("fillAmount", fillAmount_);
    v.Field("fillMethod", fillMethod_);
}

float Image::FillAmount() const {
    return std::clamp(fillAmount_, 0.0f, 1.0f);
}

void Image::SetFillAmount(float amount) {
    // NaN would pass through clamp and leave the bar undefined.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::Draw(DrawList& out) const {
    const float fill = FillAmount();
    if (fill <= 0.0f) return;
    const RectFrame f = Rect().Frame();

    // 1. The picture over the rectangle: a drawing's picture, a shape sprite's triangles, or white.
    std::vector<Corners> picture;
    const Vec2 a = f.ToScreen(f.rectMin);
    const Vec2 b = f.ToScreen({f.rectMin.x, f.rectMax.y});
    const Vec2 c = f.ToScreen(f.rectMax);
    const Vec2 d = f.ToScreen({f.rectMax.x, f.rectMin.y});
    const Color white = Color::White();
    if (sprite_ && !sprite_->IsArt()) {
        const Vec2 spriteMin = sprite_->RectMin();
        const Vec2 spriteSize = sprite_->RectMax() - spriteMin;
        const Vec2 size = f.Size();
        auto place = [&](Vec2 p, Color color) {
            const float u = spriteSize.x > 0.0f ? (p.x - spriteMin.x) / spriteSize.x : 0.0f;
            const float v = spriteSize.y > 0.0f ? (p.y - spriteMin.y) / spriteSize.y : 0.0f;
            return DrawVertex{f.ToScreen({f.rectMin.x + u * size.x, f.rectMin.y + v * size.y}), color, {}};
        };
        for (const FlatTriangle& t : sprite_->Triangles())
            picture.push_back({place(t.a, t.color), place(t.b, t.color), place(t.c, t.color)});
    } else {
        // The picture's top-left is the rectangle's top-left, whatever way the frame turns.
        picture = {{{a, white, {0.0f, 1.0f}}, {b, white, {0.0f, 0.0f}}, {c, white, {1.0f, 0.0f}}},
                   {{a, white, {0.0f, 1.0f}}, {c, white, {1.0f, 0.0f}}, {d, white, {1.0f, 1.0f}}}};
    }

    // 2. The filled part, as convex regions of the screen.
    std::vector<Region> regions;
    const Vec2 lo = f.ScreenMin();
    const Vec2 hi = f.ScreenMax();
    if (fill >= 1.0f) {
        regions.emplace_back();
    } else if (fillMethod_ == FillMethod::Horizontal) {
        regions.push_back({{{1.0f, 0.0f}, lo.x + fill * (hi.x - lo.x)}});
    } else {
        const Vec2 centre = (lo + hi) * 0.5f;
        regions.push_back(Sector(centre, 0.0f, std::min(fill, 0.5f) * 360.0f));
        if (fill > 0.5f) regions.push_back(Sector(centre, 180.0f, fill * 360.0f));
    }

    // 3. Each triangle cut to each region, tinted.
    const Sprite* art = sprite_ && sprite_->IsArt() ? sprite_.asset.get() : nullptr;
    for (const Corners& t : picture) {
        const Color color = DrawList::Tint(t[0].color, GetColor());
        for (const Region& region : regions) {
            Corners poly = t;
            for (const HalfPlane& h : region) poly = Clip(poly, h);
            for (size_t k = 1; k + 1 < poly.size(); ++k) {
                if (art)
                    out.AddArtTriangle(*art, poly[0], poly[k], poly[k + 1], color);
                else
                    out.AddTriangle(poly[0].position, poly[k].position, poly[k + 1].position, color);
            }
        }
    }
}

} // namespace engine
