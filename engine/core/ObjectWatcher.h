#pragma once
// Something that mirrors a scene object elsewhere (the physics bodies and shapes, kept render bounds)
// and wants to hear when it changes, instead of looking at every object every step. Registered with
// SceneObject::Watch; it must stop watching before it goes.

namespace engine {

class ObjectWatcher {
public:
    // The world pose or scale may have changed. The object may still be mid-change: read it later.
    // Heard again only after the object's world values have been read since (see Transform).
    virtual void TransformChanged() {}
    virtual void LayerChanged() {}

protected:
    ~ObjectWatcher() = default;
};

} // namespace engine
