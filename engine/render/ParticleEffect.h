#pragma once
// A particle effect: emits at a rate and in bursts over a cycle, particles fly with gravity, grow or
// shrink and change colour over their life (from start to end, or through keys), and live in the world
// (a moving emitter leaves a trail). Each is drawn as a hexagon, soft towards its rim if asked, blended
// normally or added as light. Draws come from the world's Random, so a run with the same seed repeats
// exactly; an effect that only shows draws from the world's look stream instead, so that such sparks and
// glows, however they are changed, never change how a run plays.
//
// Particles are emitted and move in the frame step; those of a colliding effect die where their centre
// meets a surface on the layers of blockingMask, so flames stop at walls. What they touch is found in
// the physics step, so that it does not depend on the frame rate: every object that one or more
// particles touch (through ParticleCollisions, on the layers of collisionMask) is reported once a step
// to every component on this object as OnParticleContact(other), whatever the number of particles.
//
// With stop action Destroy, an effect that has stopped emitting destroys its object once its last
// particle has died, so effects nobody keeps clean themselves up.

#include "engine/render/ParticleSettings.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class ParticleCollisions;
class Random;

struct Particle {
    Vec3 position;
    Vec2 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleEffect final : public Renderer {
public:
    void BeforeFirstFrame() override;
    void FrameStep() override;
    void PhysicsStep() override;
    void Fields(FieldVisitor& v) override;
    void Operations(OperationVisitor& ops) override;

    ParticleSettings& Settings() { return settings_; }
    const ParticleSettings& Settings() const { return settings_; }

    // Starts a cycle from its beginning; nothing while already playing.
    void Play();
    // Stops emitting; living particles play out.
    void Stop();
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // A particle's size and colour at its age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    AxisBox Bounds() const override;
    void Draw(const CameraProjection& camera, DrawList& out) const override;
    bool DrawnInItsObjectFrame() const override { return false; }

private:
    void AdvanceEmission(float dt);
    void EmitBursts(float from, float to);
    void EmitWholeCycles(double cycles, float duration);
    // The whole particles of `owed` more from the rate; the fraction is kept for the next step.
    void EmitFromRate(float owed);
    void MoveParticles(float dt);
    void ReportCollisions();
    Random& Draws() const;

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0.0f; // into the current cycle
    float emissionDebt_ = 0.0f;
    bool destroyRequested_ = false;
};

} // namespace engine
