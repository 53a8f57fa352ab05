#pragma once
// Touches between whole objects, from the contact events of their colliders: a touch of an object begins
// with the first of its collider pairs that touches and ends when the last one lets go, whatever the
// number of colliders on either side. What hurts on contact counts once per touch this way.
//
// The receiver feeds it every contact begin and end, and clears it when it is switched off (its pairs
// may end while it hears no events).

#include <map>

namespace engine {

class SceneObject;
struct Contact;

class ObjectTouches {
public:
    // True when the contact begins a touch of its other object.
    bool Begin(const Contact& contact);
    void End(const Contact& contact);
    void Clear() { pairs_.clear(); }

private:
    std::map<const SceneObject*, int> pairs_;
};

} // namespace engine
