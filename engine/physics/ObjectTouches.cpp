/*
 * Keeps one count per other object: Begin is true when it rises to 1, End when it falls to 0.
 */
#include "engine/physics/ObjectTouches.h"

#include "engine/physics/Contact.h"

namespace engine {

bool ObjectTouches::Begin(const Contact& contact) {
    return ++touching_[contact.otherObject] == 1;
}

bool ObjectTouches::End(const Contact& contact) {
    const auto it = touching_.find(contact.otherObject);
    // After Clear, a late end finds no entry and reports nothing.
    if (it == touching_.end()) return false;
    if (--it->second > 0) return false;
    touching_.erase(it);
    return true;
}

} // namespace engine
