#include "engine/physics/ObjectTouches.h"

#include "engine/physics/Contact.h"

namespace engine {

bool ObjectTouches::Begin(const Contact& contact) {
    return ++pairs_[contact.otherObject] == 1;
}

void ObjectTouches::End(const Contact& contact) {
    const auto it = pairs_.find(contact.otherObject);
    if (it == pairs_.end()) return;
    if (--it->second <= 0) pairs_.erase(it);
}

} // namespace engine
