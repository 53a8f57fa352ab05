/*
 * Reports scene mistakes in cog machinery without changing anything. Parts looks at the objects
 * one driver moves, and Rideable at an object that carries a Cog; both depend on whether the
 * object has a collider that is not a trigger.
 */
#include "game/mechanisms/CogChecks.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider.h"
#include "game/mechanisms/Cog.h"

#include <string>

namespace game {

namespace {

bool HasSolidCollider(const engine::SceneObject& object) {
    for (const engine::Collider* c : object.FindEach<engine::Collider>())
        if (!c->IsTrigger()) return true;
    return false;
}

} // namespace

void CogChecks::Parts(const engine::TextCheckRegistry::Report& report, std::initializer_list<Part> parts) {
    // Each part is compared with those before it, so the later field gets the report. One object
    // in three fields gives three reports: one for the second field and two for the third.
    for (auto part = parts.begin(); part != parts.end(); ++part) {
        const engine::SceneObject* object = part->object.Get();
        if (!object) continue;
        for (auto earlier = parts.begin(); earlier != part; ++earlier)
            if (earlier->object.Get() == object)
                report(part->field, "\"" + object->Path() + "\" is " + std::string(earlier->field) +
                                        " too; it would move twice each step");
        const auto* body = object->Find<engine::Body2D>();
        // A part with no body at all passes.
        if (body && body->BodyType() != engine::Body2D::Type::Kinematic)
            report(part->field,
                   "\"" + object->Path() + "\" has a body that is not kinematic; physics would move it too");
        // Parts with trigger colliders alone, or none, need no Cog, since nothing can stand on
        // them.
        if (HasSolidCollider(*object) && !object->Find<Cog>())
            report(part->field,
                   "\"" + object->Path() + "\" has no Cog; nothing that stands on it is carried");
    }
}

void CogChecks::Rideable(const engine::SceneObject& object, const engine::TextCheckRegistry::Report& report) {
    if (!HasSolidCollider(object)) report("", "has no solid collider on its object; nothing can ride it");
}

} // namespace game
