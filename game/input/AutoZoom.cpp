/*
 * Turns a level's zone texts and screen shares into two lists matched by index, parsed zones and
 * camera z positions, and answers from them which zone a point has just entered and how far to
 * zoom there. Initialise has to run before the queries are of use; a new screen size afterwards
 * renews only the z positions. The zone last found is remembered between queries, which is what
 * makes an entry count once.
 */
#include "game/input/AutoZoom.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/JsonRecord.h"
#include "engine/data/TextCheckRegistry.h"
#include "game/input/InputControl.h"

namespace game {

ZARBO_COMPONENT(AutoZoom);

namespace {
constexpr std::string_view logTag = "QK";

std::string ListSizes(const AutoZoom& zoom) {
    return std::to_string(zoom.presenceZoneStringList.size()) + " presence zones and " +
           std::to_string(zoom.targetPlayerProportionOfScreenList.size()) + " target shares";
}

[[maybe_unused]] const bool kZonesChecked = engine::TextCheckRegistry::Instance().Add<AutoZoom>(
    [](AutoZoom& zoom, const engine::TextCheckRegistry::Report& report) {
        for (std::size_t i = 0; i < zoom.presenceZoneStringList.size(); ++i) {
            PresenceZone zone;
            const std::string& text = zoom.presenceZoneStringList[i];
            // An entry that cannot be parsed is reported for that alone, not also for having no
            // boxes.
            if (!engine::FromJsonText(text, zone))
                report("presenceZoneStringList",
                       "entry " + std::to_string(i) + " is not a JSON object: \"" + text + "\"");
            else if (zone.listOfBounds.empty())
                report("presenceZoneStringList", "entry " + std::to_string(i) +
                                                     " has no boxes, so it is never entered: \"" + text +
                                                     "\"");
        }
        if (zoom.presenceZoneStringList.size() != zoom.targetPlayerProportionOfScreenList.size())
            report("targetPlayerProportionOfScreenList",
                   ListSizes(zoom) + ": a zone without a share zooms all the way in");
    });
} // namespace

void AutoZoom::Fields(engine::FieldVisitor& v) {
    v.Field("presenceZoneStringList", presenceZoneStringList);
    v.Field("targetPlayerProportionOfScreenList", targetPlayerProportionOfScreenList);
    v.Field("presenceZoneList", presenceZoneList);
    v.Field("targetCameraZPositions", targetCameraZPositions);
    v.Field("zoneObjectIsAlreadyIn", zoneObjectIsAlreadyIn);
}

void AutoZoom::Initialise() {
    // Cleared so that a repeated call does not append. Each text adds one zone, even a faulty one,
    // which keeps the zone numbers in step with the shares.
    presenceZoneList.clear();
    for (std::size_t i = 0; i < presenceZoneStringList.size(); ++i)
        presenceZoneList.push_back(PresenceZone::Initialise(
            presenceZoneStringList[i],
            Owner().Path() + ": AutoZoom.presenceZoneStringList entry " + std::to_string(i)));
    if (presenceZoneStringList.size() != targetPlayerProportionOfScreenList.size())
        engine::Log::Write(logTag, Owner().Path() + ": AutoZoom has " + ListSizes(*this) +
                                       "; a zone without a share zooms all the way in");
    FindTargetCameraZPositions();
    initialised_ = true;
}

void AutoZoom::ReflectNewScreenSituation() {
    // Before Initialise a new screen size can be ignored, since Initialise measures the screen
    // itself.
    if (initialised_) FindTargetCameraZPositions();
}

void AutoZoom::FindTargetCameraZPositions() {
    // Emptied before the lookup, so without an InputControl no old zooms remain and every zone
    // falls back to noZoneCameraZ.
    targetCameraZPositions.clear();
    auto* input = Find<InputControl>();
    if (!input) {
        engine::Log::Write(logTag, Owner().Path() + ": AutoZoom has no InputControl beside it to measure by");
        return;
    }
    // One z for each share, not for each zone, so this list can be shorter or longer than the zone
    // list.
    for (const float share : targetPlayerProportionOfScreenList)
        targetCameraZPositions.push_back(input->FindProposedZoom(input->minCameraZ, share));
}

// Asking changes the answer: a second call with the same point gives -1. If zones 0 and 1 overlap,
// a point entering zone 1 alone gives 1, moving into the overlap gives 0 because the first match
// wins, and staying there gives -1.
int AutoZoom::PresenceZoneThatObjectIsIn(engine::Vec2 objectToTest) {
    for (int i = 0; i < static_cast<int>(presenceZoneList.size()); ++i) {
        if (!presenceZoneList[static_cast<std::size_t>(i)].IsInZone(objectToTest)) continue;
        if (i == zoneObjectIsAlreadyIn) return -1;
        zoneObjectIsAlreadyIn = i;
        return i;
    }
    // Forgetting the zone on leaving lets a later return to it be reported again.
    zoneObjectIsAlreadyIn = -1;
    return -1;
}

// A zone without a zoom of its own (more zones than shares) asks for what an unknown zone asks for.
float AutoZoom::TargetCameraZPositionForPresenceZone(int presenceZone) const {
    // Both lengths are tested because the lists may differ: with three zones and two shares, zone
    // 2 exists but gets noZoneCameraZ.
    if (presenceZone < 0 || static_cast<std::size_t>(presenceZone) >= presenceZoneList.size() ||
        static_cast<std::size_t>(presenceZone) >= targetCameraZPositions.size())
        return noZoneCameraZ;
    return targetCameraZPositions[static_cast<std::size_t>(presenceZone)];
}

} // namespace game
