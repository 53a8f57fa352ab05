#pragma once
// Exception zones: boxes in the level that, while the actor is inside one and its step counter is in
// the item's range, send its program to another step. Text: items cut at ",", each x1:y1:x2:y2 (the
// lower-left and upper-right corners) then lowest:highest:target as whole numbers.
//
// An item with fewer than seven fields is skipped (the empty item of an empty text included); with more,
// the first seven count. The five arrays hold the items that count, index for index.

#include "engine/core/Vec2.h"
#include "game/enemies/ExceptionZoneBox.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct ExceptionZones {
    static constexpr std::size_t itemFields = 7;
    // Fields 1 to 4 are decimals, 5 to 7 whole numbers.
    static constexpr bool IsWholeField(std::size_t field) { return field >= 4; }

    // Parses exceptionZones into the arrays; logs "Exception program is duff!!!" for every item whose
    // field count is not seven when the actor is one that says so.
    void ProcessExceptionZones(bool logDuffItems);
    // The first item, in text order, whose box holds the position and whose range holds the step counter.
    std::optional<std::size_t> ApplyingItem(engine::Vec2 position, int stepCounter) const;

    std::string exceptionZones;
    std::vector<std::string> exceptionZoneItems;
    std::vector<ExceptionZoneBox> exceptionZoneBounds;
    std::vector<int> minExceptionSteps;
    std::vector<int> maxExceptionSteps;
    std::vector<int> goToExceptionSteps;

    template <class V> void Fields(V& v) {
        v.Field("exceptionZones", exceptionZones);
        v.Field("exceptionZoneItems", exceptionZoneItems);
        v.Field("exceptionZoneBounds", exceptionZoneBounds);
        v.Field("minExceptionSteps", minExceptionSteps);
        v.Field("maxExceptionSteps", maxExceptionSteps);
        v.Field("goToExceptionSteps", goToExceptionSteps);
    }
};

} // namespace game
