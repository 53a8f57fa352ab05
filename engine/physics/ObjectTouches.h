#pragma once
// Contact events come per pair of colliders: an object with three colliders (the robot) that touches
// begins three contacts. A component that acts once per touch of an object keeps one of these and feeds
// it its contact begins and ends: a touch starts with the first of the object's colliders and lasts
// until the last has left.

#include <map>

namespace engine {

class SceneObject;
struct Contact;

class ObjectTouches {
public:
    // True when the contact is the first of its object's colliders to touch.
    bool Begin(const Contact& contact);
    // True when it was the last of them to leave.
    bool End(const Contact& contact);
    // For a receiver that is switched off: its pairs end while it hears no events.
    void Clear() { touching_.clear(); }

private:
    // Colliders of each object touching now. Ends are delivered for every begun pair, also when an
    // object goes, so no entry outlives its object.
    std::map<const SceneObject*, int> touching_;
};

} // namespace engine
