#pragma once
// Builds the frame's draw list from a world: the world as each rendering camera sees it, cameras in
// ascending depth, then the UI canvases in ascending sort order on top, and any open drop-down list over
// everything. Within a camera, renderers paint from the farthest to the nearest, then by sorting order,
// then in scene order; what is wholly off screen or outside the clip planes is left out, as is any
// triangle with a corner outside them.
//
// With interpolation on (the desktop program; tests and the headless runner see the real poses), an
// object that the last physics step moved, and everything below it, is drawn the world's step alpha of
// the way from its pose before that step to its pose after it: one step behind, but smooth at any
// display rate. An object that game code has moved since the step is drawn where it is.

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace engine {

class SceneRenderer {
public:
    explicit SceneRenderer(World& world) : world_(world) {}

    void SetInterpolation(bool on) { interpolate_ = on; }

    DrawList Render() const;
    // The same into a list kept from frame to frame.
    void Render(DrawList& out) const;
    void DrawCamera(const Camera& camera, DrawList& out) const;
    void DrawCanvases(DrawList& out) const;

private:
    World& world_;
    bool interpolate_ = false;
};

} // namespace engine
