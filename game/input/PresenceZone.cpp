/*
 * Turns a zone into JSON text and back, and tests points of the level against its boxes.
 */
#include "game/input/PresenceZone.h"

#include "engine/core/Log.h"
#include "engine/data/JsonRecord.h"

#include <algorithm>

namespace game {

namespace {
constexpr std::string_view logTag = "QK";
} // namespace

PresenceZone PresenceZone::Initialise(const std::string& serialisedPresenceZone, const std::string& where) {
    PresenceZone zone;
    if (!engine::FromJsonText(serialisedPresenceZone, zone)) {
        engine::Log::Write(logTag, (where.empty() ? std::string("presence zone") : where) +
                                       ": not a JSON object, so an empty zone: " + serialisedPresenceZone);
        // A new zone, so that nothing a failed read left in the first one reaches the caller.
        return PresenceZone{};
    }
    return zone;
}

std::string PresenceZone::Serialise() {
    std::string text = engine::ToJsonText(*this);
    engine::Log::Write(logTag, text);
    return text;
}

// With no boxes the answer is false.
bool PresenceZone::IsInZone(engine::Vec2 objectToTest) const {
    const engine::Vec3 point{objectToTest.x, objectToTest.y, 0.0f};
    return std::any_of(listOfBounds.begin(), listOfBounds.end(),
                       [&](const engine::AxisBox& box) { return box.Contains(point); });
}

void PresenceZone::TemporarySetUp() {
    // Centre, then half-size: this box spans -10 to 10 on both axes, the next -25 to -15, so (-12,
    // -12) is in neither. Calling twice adds both again.
    listOfBounds.push_back({{0.0f, 0.0f, 0.0f}, {10.0f, 10.0f, 0.0f}});
    listOfBounds.push_back({{-20.0f, -20.0f, 0.0f}, {5.0f, 5.0f, 0.0f}});
}

} // namespace game
