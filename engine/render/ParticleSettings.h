#pragma once
// What a particle effect emits and how its particles live. Listed flat among the ParticleEffect's fields.

#include "engine/core/Color.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Vec2.h"
#include "engine/render/DrawList.h"

#include <vector>

namespace engine {

template <> struct EnumNames<Blending> {
    static constexpr std::array<std::string_view, 2> names{"normal", "additive"};
};

// A particle's colour or size at a point of its life (0 at birth, 1 at death); between keys it blends
// from one to the next, and before the first and after the last it holds theirs.
struct ParticleColorKey {
    float time = 0.0f;
    Color color = Color::White();

    template <class V> void Fields(V& v) {
        v.Field("time", time);
        v.Field("color", color);
    }
};

struct ParticleSizeKey {
    float time = 0.0f;
    float size = 0.2f;

    template <class V> void Fields(V& v) {
        v.Field("time", time);
        v.Field("size", size);
    }
};

struct ParticleBurst {
    float time = 0.0f; // seconds into each cycle
    int count = 0;

    template <class V> void Fields(V& v) {
        v.Field("time", time);
        v.Field("count", count);
    }
};

enum class ParticleStopAction { None = 0, Destroy = 1 };

struct ParticleSettings {
    float duration = 5.0f; // one cycle of emission
    bool looping = true;
    bool playOnStart = true;
    float emissionRate = 10.0f; // particles per second
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;

    float startLifetime = 1.0f;
    float lifetimeVariation = 0.0f; // fraction either way
    float startSpeed = 5.0f;
    float speedVariation = 0.0f; // fraction either way
    Vec2 direction{1.0f, 0.0f};  // in the object's frame, so its rotation and mirroring turn the stream
    float spreadAngle = 0.0f;    // degrees, the whole cone
    float emitterRadius = 0.0f;  // particles start anywhere within this circle
    Vec2 gravity;                // world units per second squared

    // From start to end over the life, unless keys over the life are given (which then decide).
    float startSize = 0.2f;
    float endSize = 0.2f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    std::vector<ParticleSizeKey> sizeOverLife;
    std::vector<ParticleColorKey> colorOverLife;
    // Additive particles add light (fire, sparks, glows); normal ones cover what is behind them.
    Blending blending = Blending::Normal;
    // 0 draws a particle solid to its rim; 1 fades it from its centre to nothing there, a soft glow.
    float softness = 0.0f;

    bool collides = false;
    int collisionMask = -1; // layer bits
    // Layer bits of the surfaces that colliding particles die on ("Platforms", layer 9): flames stop
    // at walls and ceilings instead of burning through them.
    int blockingMask = 1 << 9;
    ParticleStopAction stopAction = ParticleStopAction::None;
    // For an effect that only shows (sparks, glows): its draws come from the world's look stream, so that
    // adding or changing it never changes how a run plays. Particles that collide are part of the play
    // and always draw from the game's stream.
    bool onlyShows = false;

    template <class V> void Fields(V& v) {
        v.Field("duration", duration);
        v.Field("looping", looping);
        v.Field("playOnStart", playOnStart);
        v.Field("emissionRate", emissionRate);
        v.Field("bursts", bursts);
        v.Field("maxParticles", maxParticles);
        v.Field("startLifetime", startLifetime);
        v.Field("lifetimeVariation", lifetimeVariation);
        v.Field("startSpeed", startSpeed);
        v.Field("speedVariation", speedVariation);
        v.Field("direction", direction);
        v.Field("spreadAngle", spreadAngle);
        v.Field("emitterRadius", emitterRadius);
        v.Field("gravity", gravity);
        v.Field("startSize", startSize);
        v.Field("endSize", endSize);
        v.Field("startColor", startColor);
        v.Field("endColor", endColor);
        v.Field("sizeOverLife", sizeOverLife);
        v.Field("colorOverLife", colorOverLife);
        v.Field("blending", blending);
        v.Field("softness", softness);
        v.Field("collides", collides);
        v.Field("collisionMask", collisionMask);
        v.Field("blockingMask", blockingMask);
        v.Field("stopAction", stopAction);
        v.Field("onlyShows", onlyShows);
    }
};

} // namespace engine
