#include "engine/render/ParticleEffect.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/ParticleCollisions.h"

#include <algorithm>
#include <cmath>

namespace engine {

ZARBO_COMPONENT(ParticleEffect);

namespace {

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

// The value of keys (sorted by time as given) at `t`: held before the first and after the last.
template <class Key, class Value, class Of> Value AtLife(const std::vector<Key>& keys, float t, Of of) {
    if (t <= keys.front().time) return of(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (t > b.time) continue;
        const float span = b.time - a.time;
        return span > 0.0f ? Mix(of(a), of(b), (t - a.time) / span) : of(b);
    }
    return of(keys.back());
}

Vec2 Rotated(Vec2 v, float degrees) {
    const float c = std::cos(degrees * kRadiansPerDegree);
    const float s = std::sin(degrees * kRadiansPerDegree);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
} // namespace

void ParticleEffect::Fields(FieldVisitor& v) {
    settings_.Fields(v);
    Renderer::Fields(v);
    v.Field("isPlaying", playing_);
    v.Field("time", time_);
}

void ParticleEffect::Operations(OperationVisitor& ops) {
    ops.Op("Play", [this] { Play(); });
    ops.Op("Stop", [this] { Stop(); });
}

void ParticleEffect::BeforeFirstFrame() {
    if (settings_.playOnStart) Play();
}

void ParticleEffect::Play() {
    if (playing_) return;
    playing_ = true;
    time_ = 0.0f;
    emissionDebt_ = 0.0f;
}

void ParticleEffect::Stop() {
    playing_ = false;
}

void ParticleEffect::FrameStep() {
    const float dt = GetTime().deltaTime;
    if (dt <= 0.0f) return; // paused: the effect holds still and hurts no one
    // 1. Emission over this frame.
    if (playing_) AdvanceEmission(dt);
    // 2. Movement and ageing.
    MoveParticles(dt);
    // 3. The stop action, once the effect has played out.
    if (!IsAlive() && settings_.stopAction == ParticleStopAction::Destroy && !destroyRequested_) {
        destroyRequested_ = true;
        GetWorld().Destroy(&Owner());
    }
}

// Once a step whatever the frame rate, so that a stream of particles hurts and pushes at the same pace.
void ParticleEffect::PhysicsStep() {
    if (settings_.collides) ReportCollisions();
}

void ParticleEffect::AdvanceEmission(float dt) {
    const float duration = std::max(settings_.duration, 1e-3f);
    float remaining = dt;
    while (remaining > 0.0f) {
        if (time_ >= duration) {
            if (!settings_.looping) {
                playing_ = false;
                return;
            }
            time_ = 0.0f;
            // Whole cycles at once: a frame a billion seconds long would take as many passes, and its
            // float remainder would stop shrinking by a cycle's length long before.
            if (remaining >= duration) {
                EmitWholeCycles(std::floor(static_cast<double>(remaining) / duration), duration);
                remaining = std::fmod(remaining, duration);
                continue;
            }
        }
        const float step = std::min(remaining, duration - time_);
        EmitBursts(time_, time_ + step);
        EmitFromRate(settings_.emissionRate * step);
        time_ += step;
        remaining -= step;
    }
    if (time_ >= duration && !settings_.looping) playing_ = false;
}

void ParticleEffect::EmitBursts(float from, float to) {
    for (const ParticleBurst& b : settings_.bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
}

// What the cycles emit one by one, in one go: every particle emitted in a frame ages alike.
void ParticleEffect::EmitWholeCycles(double cycles, float duration) {
    const double most = static_cast<double>(settings_.maxParticles);
    double bursts = 0.0;
    for (const ParticleBurst& b : settings_.bursts)
        if (b.time >= 0.0f && b.time < duration && b.count > 0) bursts += b.count * cycles;
    Emit(static_cast<int>(std::min(bursts, most)));
    const double owed = static_cast<double>(settings_.emissionRate) * duration * cycles;
    EmitFromRate(static_cast<float>(std::clamp(owed, -1.0, most + 1.0)));
}

void ParticleEffect::EmitFromRate(float owed) {
    emissionDebt_ += owed;
    const float due = std::floor(emissionDebt_);
    const float most = static_cast<float>(settings_.maxParticles);
    // A negative rate emits nothing, and a debt beyond what the effect holds can never be paid: neither is
    // carried on (where it would grow into infinity and NaN).
    if (!(due >= 0.0f && due <= most)) {
        emissionDebt_ = 0.0f;
        if (due > most) Emit(settings_.maxParticles);
        return;
    }
    emissionDebt_ -= due;
    Emit(static_cast<int>(due));
}

void ParticleEffect::Emit(int count) {
    const Transform& t = GetTransform();
    const Vec3 origin = t.Position();
    // Through the full transform, so a mirrored emitter sprays the other way.
    Vec2 base = (t.TransformPoint(Vec3(settings_.direction)) - origin).xy().Normalized();
    if (base == Vec2{}) base = t.Right().xy().Normalized();
    Random& rng = Draws();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < settings_.maxParticles; ++i) {
        Particle p;
        const float radius = settings_.emitterRadius * std::sqrt(rng.Value());
        const float around = rng.Range(0.0f, 360.0f);
        p.position = origin + Vec3(Rotated({radius, 0.0f}, around));
        const float half = settings_.spreadAngle * 0.5f;
        const Vec2 dir = Rotated(base, rng.Range(-half, half));
        const float sv = settings_.speedVariation;
        p.velocity = dir * (settings_.startSpeed * (1.0f + rng.Range(-sv, sv)));
        const float lv = settings_.lifetimeVariation;
        p.lifetime = std::max(settings_.startLifetime * (1.0f + rng.Range(-lv, lv)), 1e-3f);
        particles_.push_back(p);
    }
}

void ParticleEffect::MoveParticles(float dt) {
    const ParticleCollisions* walls = settings_.collides && settings_.blockingMask != 0
                                          ? &GetWorld().System<ParticleCollisions>()
                                          : nullptr;
    const auto mask = static_cast<uint32_t>(settings_.blockingMask);
    std::erase_if(particles_, [&](Particle& p) {
        const Vec2 from = p.position.xy();
        p.age += dt;
        p.velocity += settings_.gravity * dt;
        p.position += Vec3(p.velocity * dt);
        return p.age >= p.lifetime || (walls && walls->Blocked(from, p.position.xy(), mask));
    });
}

void ParticleEffect::ReportCollisions() {
    const auto& collisions = GetWorld().System<ParticleCollisions>();
    std::vector<Ref<SceneObject>> touched;
    for (const Particle& p : particles_) {
        for (SceneObject* o : collisions.Touching(p.position.xy(), SizeOf(p) * 0.5f,
                                                  static_cast<uint32_t>(settings_.collisionMask)))
            if (std::find(touched.begin(), touched.end(), o) == touched.end()) touched.emplace_back(o);
    }
    // Handlers may destroy things; both sides are re-checked before each call.
    for (const Ref<SceneObject>& other : touched) {
        std::vector<Ref<Component>> receivers;
        for (const auto& c : Owner().Components()) receivers.emplace_back(c.get());
        for (const Ref<Component>& r : receivers)
            if (r && other && r->IsActiveAndEnabled()) r->OnParticleContact(*other);
    }
}

Random& ParticleEffect::Draws() const {
    return settings_.onlyShows && !settings_.collides ? GetWorld().LookRng() : GetWorld().Rng();
}

float ParticleEffect::SizeOf(const Particle& p) const {
    const float t = std::min(p.age / p.lifetime, 1.0f);
    if (settings_.sizeOverLife.empty()) return Mix(settings_.startSize, settings_.endSize, t);
    return AtLife<ParticleSizeKey, float>(settings_.sizeOverLife, t,
                                          [](const ParticleSizeKey& k) { return k.size; });
}

Color ParticleEffect::ColorOf(const Particle& p) const {
    const float t = std::min(p.age / p.lifetime, 1.0f);
    if (settings_.colorOverLife.empty()) return Mix(settings_.startColor, settings_.endColor, t);
    return AtLife<ParticleColorKey, Color>(settings_.colorOverLife, t,
                                           [](const ParticleColorKey& k) { return k.color; });
}

AxisBox ParticleEffect::Bounds() const {
    std::vector<Vec3> corners;
    corners.reserve(particles_.size() * 2);
    for (const Particle& p : particles_) {
        const float h = SizeOf(p) * 0.5f;
        corners.push_back(p.position - Vec3{h, h, 0.0f});
        corners.push_back(p.position + Vec3{h, h, 0.0f});
    }
    return BoxAround(corners.data(), corners.size(), GetTransform().Position());
}

void ParticleEffect::Draw(const CameraProjection& camera, DrawList& out) const {
    // Each particle is a small hexagon in the plane of the level: a fan about its centre, whose rim
    // fades with the softness.
    constexpr Vec2 kHexagon[6] = {{1.0f, 0.0f},  {0.5f, 0.8660254f},   {-0.5f, 0.8660254f},
                                  {-1.0f, 0.0f}, {-0.5f, -0.8660254f}, {0.5f, -0.8660254f}};
    const float rimAlpha = 1.0f - std::clamp(settings_.softness, 0.0f, 1.0f);
    for (const Particle& p : particles_) {
        const float r = SizeOf(p) * 0.5f;
        const Color c = ColorOf(p);
        const Color rim{c.r, c.g, c.b, c.a * rimAlpha};
        Vec3 ring[6];
        for (int k = 0; k < 6; ++k) ring[k] = p.position + Vec3(kHexagon[k] * r);
        for (int k = 0; k < 6; ++k)
            DrawWorldTriangle(camera, {p.position, c}, {ring[k], rim}, {ring[(k + 1) % 6], rim},
                              settings_.blending, out);
    }
}

} // namespace engine
