/*
 * Turns the zone text into parallel arrays and finds the item that applies to a position and step.
 * The lookup reads only the arrays, so the text must be processed again after it changes.
 */
#include "game/enemies/ExceptionZones.h"

#include "engine/core/Log.h"
#include "game/enemies/ProgramText.h"

#include <algorithm>

namespace game {

void ExceptionZones::ProcessExceptionZones(bool logDuffItems) {
    // Emptied first, so processing again replaces the items instead of doubling them.
    exceptionZoneItems.clear();
    exceptionZoneBounds.clear();
    minExceptionSteps.clear();
    maxExceptionSteps.clear();
    goToExceptionSteps.clear();
    for (const std::string& item : ProgramText::Cut(exceptionZones, ',')) {
        const std::vector<std::string> fields = ProgramText::Cut(item, ':');
        // Separate from the skip below: an item of eight fields is reported but kept, one of six
        // is reported and dropped.
        if (fields.size() != itemFields && logDuffItems)
            engine::Log::Write("QK", "Exception program is duff!!!");
        if (fields.size() < itemFields) continue;
        // For example, 0:0:10:5:2:4:7 gives a box from (0, 0) to (10, 5) that sends steps 2 to 4
        // to step 7.
        const engine::Vec3 lowerLeft{ProgramText::ReadDecimal(fields[0]),
                                     ProgramText::ReadDecimal(fields[1])};
        const engine::Vec3 upperRight{ProgramText::ReadDecimal(fields[2]),
                                      ProgramText::ReadDecimal(fields[3])};
        // All five pushes happen together, or the indexes would drift apart.
        exceptionZoneItems.push_back(item);
        exceptionZoneBounds.push_back({engine::AxisBox::FromMinMax(lowerLeft, upperRight)});
        minExceptionSteps.push_back(ProgramText::ReadWhole(fields[4]));
        maxExceptionSteps.push_back(ProgramText::ReadWhole(fields[5]));
        goToExceptionSteps.push_back(ProgramText::ReadWhole(fields[6]));
    }
}

std::optional<std::size_t> ExceptionZones::ApplyingItem(engine::Vec2 position, int stepCounter) const {
    // The arrays are reachable from scene data, so only as many items as every array holds are tested.
    const std::size_t items = std::min({exceptionZoneBounds.size(), minExceptionSteps.size(),
                                        maxExceptionSteps.size(), goToExceptionSteps.size()});
    // Both ends of the step range count, and where boxes overlap the earlier item wins.
    for (std::size_t i = 0; i < items; ++i)
        if (exceptionZoneBounds[i].Contains(position) && minExceptionSteps[i] <= stepCounter &&
            stepCounter <= maxExceptionSteps[i])
            return i;
    return std::nullopt;
}

} // namespace game
